#pragma once

#include "engine/core/Reflect.h"
#include "game/weapons/GunBase.h"

// The pump shotgun: a fan of three bullets, 7 degrees to the left, straight, 7 degrees to the
// right, with one flash for the whole shot.
class Shotgun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/ShotGun";
  // The part of the gun's body that kicks back.
  static inline const char* const SkinName = "gun_skin";
  static constexpr float Spread = 7.0f;

  // The recoil kick is running.
  bool doAnim = false;

  void Shoot() override;
  void StopShoot() override;
  // One bullet of the fan at `rudis` degrees, with the kick and a shell thrown up or down by
  // rudis / 10.
  Bullet& CreateBullet(float rudis);

  static void reflect(eng::TypeBuilder<Shotgun>& t);
};
