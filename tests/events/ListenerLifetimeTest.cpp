#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/events/GunShootEvent.h"

namespace {

struct Listening : eng::Component {
  int* shots = nullptr;
  void OnShoot(Events::GunShootEvent&) { ++*shots; }
};

// A component that forgot to unsubscribe must not be called once it is destroyed: in C++ the
// call would land in freed memory.
TEST(ListenerLifetimeTest, DestroyedOwnerIsNeverCalled) {
  eng::Engine engine;
  Events::EventDispatcher bus;
  int shots = 0;
  auto* c = engine.createObject("target")->addComponent<Listening>();
  c->shots = &shots;
  bus.AddListener(Events::GunShootEvent::TYPE, Events::EventListener::make(c, &Listening::OnShoot));
  Events::GunShootEvent e;
  bus.DispatchEvent(e);
  engine.destroy(&c->gameObject());
  engine.tick();
  bus.DispatchEvent(e);
  EXPECT_EQ(shots, 1);
}

}  // namespace
