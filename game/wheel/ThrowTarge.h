#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/wheel/TargetLook.h"

namespace Events {
class GunShootEvent;
}

// The bottle of the stand-alone thrower: one hit removes it, and its end, by a hit or by
// leaving the screen, is what brings the next bottle.
class ThrowTarge : public eng::Component, public TargetLook {
 public:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameVisible() override;
  void onBecameInvisible() override;

  void HitOn();
  void ResetTag(Events::GunShootEvent& e);

  static void reflect(eng::TypeBuilder<ThrowTarge>& t);
};
