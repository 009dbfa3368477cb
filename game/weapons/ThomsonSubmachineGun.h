#pragma once

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/weapons/GunBase.h"

// The drum submachine gun: each touch fires a burst of two bullets, 0.1 s apart; touches faster
// than a burst overlap, each burst with its own bullets.
class ThomsonSubmachineGun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/Thomsonsubmachinegun";
  static constexpr int BurstSize = 2;

  // The recoil kick is running.
  bool doAnim = false;

  // Starts a burst of its own; its first bullet leaves at once.
  void Shoot() override;
  // A started burst always completes.
  void StopShoot() override;
  eng::Routine Shooting();

  static void reflect(eng::TypeBuilder<ThomsonSubmachineGun>& t);
};
