#include "game/wheel/Target.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/events/BottleBreakEvent.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/GunShootEvent.h"
#include "game/core/events/HitTargetEvent.h"
#include "game/core/events/PropEvent.h"
#include "game/core/events/ShowGiftEvent.h"
#include "game/services/Utility.h"
#include "game/wheel/HitGuard.h"
#include "game/wheel/Roulette.h"
#include "game/wheel/WheelSound.h"

namespace {

// The horizontal centre of what the main camera sees; without a camera (a tool, a test) the
// burst stays where it is rather than failing a hit half done.
float burstX(float own) {
  auto* render = eng::engine().system<eng::RenderSystem>();
  if (!render || !render->mainCamera()) return own;
  return Util::Utility::GetCameraBounds().center.x;
}

// Lets an effect outlive the target: it stays where it is on screen and ends on its own.
void detach(eng::ParticleSystem& burst) {
  burst.gameObject().transform().setParent(nullptr, true);
}

}  // namespace

void Target::awake() {
  findParts(gameObject());
  Events::GameEvents::AddListener(Events::GunShootEvent::TYPE,
                                  Events::EventListener::make(this, &Target::ResetTag));
}

void Target::start() {
  findWheel(gameObject());
}

void Target::onDestroy() {
  Events::GameEvents::RemoveListener(Events::GunShootEvent::TYPE,
                                     Events::EventListener::make(this, &Target::ResetTag));
  // A burst already detached by a crack would otherwise stay in the scene for good once the
  // wheel is cleared.
  if (eng::ParticleSystem* burst = _explode.get();
      burst && !explodeReleased_ && !burst->transform().isChildOf(transform())) {
    explodeReleased_ = true;
    eng::engine().destroy(&burst->gameObject(), burst->duration);
  }
}

void Target::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other || !other->compareTag("Bullet")) return;
  if (!HitGuard::Admit(isNotHitOn, *other)) return;
  HitOn();
  // Counted here, so no other target and not the disc count it again.
  other->tag = "Untagged";
}

void Target::HitOn() {
  // Check every piece this hit needs before changing anything, so that a broken template stops
  // the hit cleanly instead of removing a target whose break is never reported.
  const bool breaks = TargetType == 1;
  const std::int32_t layersBefore = breaks ? 0 : TargetType;
  const bool capBurst = firstBreak && layersBefore >= 2;
  if (capBurst && !cap_explode) {
    throw eng::ContentError("target \"" + gameObject().name +
                            "\": no cap burst (particle system of the second child)");
  }
  if (!capBurst && !_explode) {
    throw eng::ContentError("target \"" + gameObject().name +
                            "\": no break burst (particle system of the first child)");
  }
  const bool cracks = layersBefore >= 2 && layersBefore <= 5;
  if (cracks && static_cast<std::size_t>(layersBefore - 2) >= Breakbottles.size()) {
    throw eng::ContentError("target \"" + gameObject().name + "\": no cracked picture " +
                            std::to_string(layersBefore - 2) + " for TargetType " +
                            std::to_string(layersBefore));
  }
  if (cracks && !_spriteRenderer) {
    throw eng::ContentError("target \"" + gameObject().name + "\": no sprite renderer");
  }

  eng::Engine& engine = eng::engine();
  if (breaks) {
    TargetType = 0;
    CanAddSecord = true;
    isHit = true;
    engine.destroy(&gameObject());
    if (!explodeReleased_) {
      explodeReleased_ = true;
      engine.destroy(&_explode->gameObject(), _explode->duration);
    }
    if (isGift) {
      Events::GameEvents::DispatchEvent(Events::ShowGiftEvent());
    } else if (isFastSpeed) {
      Events::GameEvents::DispatchEvent(Events::PropEvent(Events::PropEvent::FAST));
    } else if (isSlowSpeed) {
      Events::GameEvents::DispatchEvent(Events::PropEvent(Events::PropEvent::SLOW));
    }
  }

  if (capBurst) {
    eng::ParticleSystem& cap = *cap_explode;
    cap.gameObject().setActive(true);
    detach(cap);
    cap.Play();
    engine.destroy(&cap.gameObject(), cap.duration);
    firstBreak = false;
  } else {
    WheelSound::PlayOneShot("Sound/endSmash_new");
    eng::ParticleSystem& burst = *_explode;
    burst.gameObject().setActive(true);
    detach(burst);
    eng::Transform& t = burst.transform();
    const glm::vec3 p = t.position();
    t.setPosition({burstX(p.x), p.y, p.z});
    burst.Play();
  }

  if (cracks) {
    _spriteRenderer->sprite = Breakbottles[static_cast<std::size_t>(TargetType - 2)];
    TargetType -= 1;
  }

  if (CanAddSecord) {
    CanAddSecord = false;
    // The score report goes first: the break report runs the rules' end check, and the score
    // that check saves and shows (or the special level it announces) must already hold this hit.
    Events::GameEvents::DispatchEvent(Events::HitTargetEvent(secord[ONESECORD], ONESECORD));
    Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(isHit));
  } else if (TargetType >= 1) {
    Events::GameEvents::DispatchEvent(Events::HitTargetEvent(secord[TWOSECORD], TWOSECORD));
  }
}

void Target::ResetTag(Events::GunShootEvent&) {
  isNotHitOn = true;
}

void Target::onBecameVisible() {
  isInCamera = true;
}

void Target::onBecameInvisible() {
  // Clearing the wheel also hides its targets; that is not a bottle flying off the screen.
  if (gameObject().isDestroyQueued() || !gameObject().activeInHierarchy() || !isInCamera) return;
  if (!roulette) {
    if (eng::GameObject* wheel = eng::engine().find("Roulette")) {
      roulette = wheel->getComponent<Roulette>();
    }
  }
  if (roulette && roulette->HappyLevel && !isHit) {
    Events::GameEvents::DispatchEvent(Events::BottleBreakEvent(false));
    gameObject().setActive(false);
  }
}

void Target::reflect(eng::TypeBuilder<Target>& t) {
  t.field("TargetType", &Target::TargetType)
      .field("TargetSoundType", &Target::TargetSoundType)
      .field("isGift", &Target::isGift)
      .field("isFastSpeed", &Target::isFastSpeed)
      .field("isSlowSpeed", &Target::isSlowSpeed)
      .field("bigPart", &Target::bigPart)
      .field("mediumPart", &Target::mediumPart)
      .field("smallPart", &Target::smallPart)
      .field("drop", &Target::drop)
      .field("bubble", &Target::bubble)
      .field("poof", &Target::poof)
      .field("splatter", &Target::splatter)
      .field("debug", &Target::debug)
      .field("targetData", &Target::targetData)
      .field("validInclinedAngle", &Target::validInclinedAngle)
      .field("firstBreak", &Target::firstBreak)
      .field("Breakbottles", &Target::Breakbottles)
      .field("isNotHitOn", &Target::isNotHitOn)
      .field("isHit", &Target::isHit)
      .field("isInCamera", &Target::isInCamera)
      .field("CanAddSecord", &Target::CanAddSecord)
      .op("HitOn", &Target::HitOn);
}
