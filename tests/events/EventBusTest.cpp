#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/core/events/LifeEvent.h"
#include "game/core/events/MissEvent.h"
#include "game/core/events/PropEvent.h"

using namespace Events;

namespace {

std::vector<std::string> calls;

// A subscriber the way game components subscribe: an owner and one of its operations.
struct Subscriber {
  std::string name;
  EventDispatcher* bus = nullptr;
  bool removeSelf = false;
  bool addOther = false;
  bool nest = false;
  bool fail = false;
  Subscriber* other = nullptr;

  void OnHit(HitTargetEvent& e) {
    calls.push_back(name + ":" + std::to_string(e.score));
    if (removeSelf) bus->RemoveListener(HitTargetEvent::TYPE, listener());
    if (addOther) bus->AddListener(HitTargetEvent::TYPE, other->listener());
    if (nest) {
      MissEvent miss;
      bus->DispatchEvent(miss);
    }
    if (fail) throw std::runtime_error("listener failed");
  }
  void OnMiss(MissEvent&) { calls.push_back(name + ":miss"); }
  EventListener listener() { return EventListener::make(this, &Subscriber::OnHit); }
  EventListener missListener() { return EventListener::make(this, &Subscriber::OnMiss); }
};

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  void hit(int score) {
    HitTargetEvent e(score, 1);
    bus.DispatchEvent(e);
  }
  EventDispatcher bus;
};

TEST_F(EventBusTest, KindsNameTheirOwnClassAndCarryTheirPayload) {
  EXPECT_EQ(HitTargetEvent(2, 2).Type, "HitTargetEvent");
  EXPECT_EQ(BottleBreakEvent(true).SpeccialNum, 0);
  EXPECT_EQ(BottleBreakEvent(false, 7).SpeccialNum, 7);
  EXPECT_EQ(PropEvent(PropEvent::SLOW).type, 1);
  EXPECT_EQ(PropEvent::FAST, 0);
  const LifeEvent life(10, 6, 2, 3, {1, 2, 0});
  EXPECT_EQ(life.Type, LifeEvent::TYPE);
  EXPECT_FLOAT_EQ(life.havelife, 6);
  EXPECT_EQ(life.position.y, 2);
  EXPECT_TRUE(bus._typeToListeners.empty());
  bus.GetListeners("BoomEvent");
  EXPECT_EQ(bus._typeToListeners.count("BoomEvent"), 1u) << "an entry is made on first use";
}

TEST_F(EventBusTest, ListenersRunInSubscriptionOrder) {
  Subscriber wheel{"wheel", &bus}, player{"player", &bus};
  bus.AddListener(HitTargetEvent::TYPE, wheel.listener());
  bus.AddListener(HitTargetEvent::TYPE, player.listener());
  hit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"wheel:1", "player:1"}));
}

TEST_F(EventBusTest, SelfRemovalDuringDispatchTakesEffectFromTheNextEvent) {
  Subscriber a{"a", &bus}, b{"b", &bus};
  a.removeSelf = true;
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  bus.AddListener(HitTargetEvent::TYPE, b.listener());
  hit(1);
  hit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventBusTest, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
  Subscriber a{"a", &bus}, late{"late", &bus};
  a.addOther = true;
  a.other = &late;
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  hit(1);
  a.addOther = false;
  hit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST_F(EventBusTest, DoubleAddSingleRemoveAndEqualListenerMadeAgain) {
  Subscriber a{"a", &bus};
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  hit(1);
  EXPECT_EQ(calls.size(), 2u) << "no duplicate check";
  // A listener made anew from the same owner and operation is equal.
  bus.RemoveListener(HitTargetEvent::TYPE, a.listener());
  calls.clear();
  hit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  // Same owner, other operation; other owner, same operation: not equal.
  Subscriber b{"b", &bus};
  bus.RemoveListener(HitTargetEvent::TYPE, b.listener());
  bus.RemoveListener(HitTargetEvent::TYPE, a.missListener());
  EXPECT_EQ(bus.GetListeners(HitTargetEvent::TYPE).size(), 1u);
  bus.RemoveListener("NeverUsed", a.listener());
  EXPECT_TRUE(bus.GetListeners("NeverUsed").empty());
}

TEST_F(EventBusTest, NestedDispatchCompletesInPlace) {
  Subscriber a{"a", &bus}, b{"b", &bus}, m{"m", &bus};
  a.nest = true;
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  bus.AddListener(HitTargetEvent::TYPE, b.listener());
  bus.AddListener(MissEvent::TYPE, m.missListener());
  hit(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "m:miss", "b:1"}));
}

TEST_F(EventBusTest, ThrowingListenerStopsTheRestOfThatDispatchOnly) {
  Subscriber a{"a", &bus}, b{"b", &bus};
  a.fail = true;
  bus.AddListener(HitTargetEvent::TYPE, a.listener());
  bus.AddListener(HitTargetEvent::TYPE, b.listener());
  EXPECT_THROW(hit(1), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  a.fail = false;
  hit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:2", "b:2"}));
}

TEST_F(EventBusTest, GlobalBusIsOneDispatcherForTheWholeGame) {
  EXPECT_EQ(&GameEvents::Dispatcher(), &GameEvents::Dispatcher());
  Subscriber a{"a", &GameEvents::Dispatcher()};
  GameEvents::AddListener(HitTargetEvent::TYPE, a.listener());
  GameEvents::DispatchEvent(HitTargetEvent(5, 1));
  GameEvents::RemoveListener(HitTargetEvent::TYPE, a.listener());
  GameEvents::DispatchEvent(HitTargetEvent(6, 1));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));
}

}  // namespace
