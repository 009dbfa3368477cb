#include "game/wheel/Throwbottle.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"

namespace {
Events::EventListener listenerOf(Throwbottle* thrower) {
  return Events::EventListener::make(thrower, &Throwbottle::isBreakOneBottle);
}
}  // namespace

void Throwbottle::start() {
  throwOne();
  Events::GameEvents::AddListener(Events::BottleBreakEvent::TYPE, listenerOf(this));
  listening_ = true;
}

// The bus would otherwise call a thrower that is gone at the next broken bottle.
void Throwbottle::onDestroy() {
  if (!listening_) return;
  Events::GameEvents::RemoveListener(Events::BottleBreakEvent::TYPE, listenerOf(this));
  listening_ = false;
}

void Throwbottle::isBreakOneBottle(Events::Event&) {
  // Its own bottles die with it; their last reports must not throw into a dying thrower.
  if (gameObject().isDestroyQueued()) return;
  throwOne();
}

void Throwbottle::Throw(eng::Transform& parent, const std::string& prefab,
                        const std::function<glm::vec2()>& impulse) {
  eng::Engine& engine = eng::engine();
  eng::Random& random = engine.random();
  const int side = random.range(0, 2);
  eng::GameObject* bottle = engine.instantiate(prefab, &parent);
  bottle->transform().setLocalPosition({-7.0f, 0.0f, 0.0f});
  bottle->setActive(true);
  const float x = side == 1 ? 7.0f : -7.0f;
  bottle->transform().setPosition({x, 0.0f, 0.0f});
  auto* body = bottle->addComponent<eng::Rigidbody2D>();
  bottle->transform().setRotation(static_cast<float>(random.range(30, 90)));
  const glm::vec2 push = impulse();
  body->addForce({side == 1 ? -push.x : push.x, push.y}, eng::ForceMode2D::Impulse);
  body->setAngularVelocity(300.0f);
}

void Throwbottle::throwOne() {
  Throw(transform(), "Prefab/Bottle/Bottle_center 1",
        [this] { return glm::vec2(leftpower, upPower); });
}

void Throwbottle::reflect(eng::TypeBuilder<Throwbottle>& t) {
  t.field("upPower", &Throwbottle::upPower).field("leftpower", &Throwbottle::leftpower);
}
