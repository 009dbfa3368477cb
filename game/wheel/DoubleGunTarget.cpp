#include "game/wheel/DoubleGunTarget.h"

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/LifeEvent.h"
#include "game/services/GameSound.h"

void DoubleGunTarget::awake() {
  if (!rigidbody2D) rigidbody2D = gameObject().getComponent<eng::Rigidbody2D>();
  if (!sprite) sprite = gameObject().getComponent<eng::SpriteRenderer>();
}

void DoubleGunTarget::start() {
  const eng::Ref<DoubleGunTarget> self(this);
  eng::tween::moveY(transform(), 5.0f, 1.0f).onComplete([self] {
    DoubleGunTarget* target = self.get();
    if (!target) return;
    if (eng::Rigidbody2D* body = target->rigidbody2D.get()) body->setVelocity({0.0f, 0.0f});
  });
  Events::GameEvents::DispatchEvent(Events::LifeEvent(
      static_cast<float>(life), static_cast<float>(hitTimes), 0.0f, 0, glm::vec3(0.0f)));
}

void DoubleGunTarget::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!isVisable || !other || !other->compareTag("Bullet")) return;
  eng::Engine& engine = eng::engine();
  if (transform().position().y <= kPushHeight) {
    if (eng::Rigidbody2D* body = rigidbody2D.get()) body->setVelocity({0.0f, upSpeed});
  }
  --hitTimes;
  if (hitTimes == 0) {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlayOneShot("Sound/SpecialThingBoom");
    float lasts = 0.0f;
    if (eng::ParticleSystem* burst = particle.get()) {
      eng::GameObject& effect = burst->gameObject();
      effect.transform().setParent(nullptr);
      effect.transform().setRotation(0.0f);
      effect.setActive(true);
      burst->Play();
      lasts = burst->duration;
      engine.destroy(&effect, lasts);
    }
    if (eng::SpriteRenderer* picture = sprite.get()) picture->sprite.clear();
    engine.destroy(&gameObject(), lasts);
  }
  if (hitTimes >= 0) {
    if (!sparkPrefab.empty()) {
      eng::GameObject* spark =
          engine.instantiate(sparkPrefab, {collision.point.x, collision.point.y, 0.0f}, 0.0f);
      const auto* effect = spark->getComponentInChildren<eng::ParticleSystem>();
      engine.destroy(spark, effect ? effect->duration : 0.0f);
    }
    Events::GameEvents::DispatchEvent(Events::LifeEvent(
        static_cast<float>(life), static_cast<float>(hitTimes), static_cast<float>(hitLife),
        SpecialScord, glm::vec3(collision.point.x, collision.point.y, 0.0f)));
  }
  engine.destroy(other);
}

void DoubleGunTarget::onBecameVisible() {
  isVisable = true;
}

void DoubleGunTarget::onBecameInvisible() {
  if (!isVisable || gameObject().isDestroyQueued()) return;
  eng::engine().destroy(&gameObject());
}

void DoubleGunTarget::onDestroy() {
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(true, SpecialScord));
}

void DoubleGunTarget::reflect(eng::TypeBuilder<DoubleGunTarget>& t) {
  t.field("rigidbody2D", &DoubleGunTarget::rigidbody2D)
      .field("particle", &DoubleGunTarget::particle)
      .field("sprite", &DoubleGunTarget::sprite)
      .field("upSpeed", &DoubleGunTarget::upSpeed)
      .field("hitTimes", &DoubleGunTarget::hitTimes)
      .field("life", &DoubleGunTarget::life)
      .field("hitLife", &DoubleGunTarget::hitLife)
      .field("SpecialScord", &DoubleGunTarget::SpecialScord)
      .field("sparkPrefab", &DoubleGunTarget::sparkPrefab)
      .field("isVisable", &DoubleGunTarget::isVisable)
      .op("MoveToTop", &DoubleGunTarget::MoveToTop);
}
