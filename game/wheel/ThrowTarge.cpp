#include "game/wheel/ThrowTarge.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GunShootEvent.h"
#include "game/wheel/HitGuard.h"
#include "game/wheel/Roulette.h"

void ThrowTarge::awake() {
  findParts(gameObject());
  Events::GameEvents::AddListener(Events::GunShootEvent::TYPE,
                                  Events::EventListener::make(this, &ThrowTarge::ResetTag));
}

void ThrowTarge::start() {
  findWheel(gameObject());
}

void ThrowTarge::onDestroy() {
  Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(isHit));
  Events::GameEvents::RemoveListener(Events::GunShootEvent::TYPE,
                                     Events::EventListener::make(this, &ThrowTarge::ResetTag));
}

void ThrowTarge::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Bullet")) return;
  if (!HitGuard::Admit(isNotHitOn, *other)) return;
  HitOn();
  other->tag = "Untagged";
}

void ThrowTarge::HitOn() {
  isHit = true;
  eng::engine().destroy(&gameObject());
}

void ThrowTarge::ResetTag(Events::GunShootEvent&) {
  isNotHitOn = true;
}

void ThrowTarge::onBecameVisible() {
  isInCamera = true;
}

void ThrowTarge::onBecameInvisible() {
  if (gameObject().isDestroyQueued() || !isInCamera) return;
  eng::engine().destroy(&gameObject());
}

void ThrowTarge::reflect(eng::TypeBuilder<ThrowTarge>& t) {
  t.field("TargetType", &ThrowTarge::TargetType)
      .field("isGift", &ThrowTarge::isGift)
      .field("debug", &ThrowTarge::debug)
      .field("targetData", &ThrowTarge::targetData)
      .field("validInclinedAngle", &ThrowTarge::validInclinedAngle)
      .field("firstBreak", &ThrowTarge::firstBreak)
      .field("Breakbottles", &ThrowTarge::Breakbottles)
      .field("isNotHitOn", &ThrowTarge::isNotHitOn)
      .field("isHit", &ThrowTarge::isHit)
      .field("isInCamera", &ThrowTarge::isInCamera)
      .op("HitOn", &ThrowTarge::HitOn);
}
