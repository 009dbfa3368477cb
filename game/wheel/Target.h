#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/wheel/TargetLook.h"

namespace Events {
class GunShootEvent;
}

// A breakable target on the wheel or thrown across the screen. `TargetType` counts its hit
// layers; every hit is reported on the event bus for the rules and the player controller.
class Target : public eng::Component, public TargetLook {
 public:
  std::int32_t TargetSoundType = 0;
  bool isFastSpeed = false;
  bool isSlowSpeed = false;

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  // One hit: from a bullet's contact, or from the bomb on every target at once.
  void HitOn();
  void ResetTag(Events::GunShootEvent& e);

  static void reflect(eng::TypeBuilder<Target>& t);

 private:
  bool explodeReleased_ = false;  // the break burst has been handed its own end
};
