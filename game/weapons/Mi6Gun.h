#pragma once

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/weapons/GunBase.h"

// The assault rifle: each touch fires a burst of three bullets, 0.1 s apart.
class Mi6Gun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/M16";
  static constexpr int BurstSize = 3;

  // The recoil kick is running.
  bool doAnim = false;

  // Starts a burst of its own; its first bullet leaves at once.
  void Shoot() override;
  // A started burst always completes.
  void StopShoot() override;
  eng::Routine Shooting();

  static void reflect(eng::TypeBuilder<Mi6Gun>& t);
};
