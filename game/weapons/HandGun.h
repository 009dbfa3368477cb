#pragma once

#include <cstdint>

#include "engine/core/Reflect.h"
#include "game/weapons/GunBase.h"

// The ordinary gun of every level: one bullet per touch, straight along its up axis.
class HandGun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/handgun";

  // The recoil kick is running.
  bool doAnim = false;
  // Sideways part of the impulse given to each shell.
  std::int32_t BullForce = -5;

  void Shoot() override;
  void StopShoot() override;

  static void reflect(eng::TypeBuilder<HandGun>& t);
};
