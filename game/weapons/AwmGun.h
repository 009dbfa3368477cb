#pragma once

#include "engine/core/Reflect.h"
#include "game/weapons/GunBase.h"

// The long sniper rifle: four bullets at once from one point, flying together.
class AwmGun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/Awm";
  static constexpr int VolleySize = 4;

  // The recoil kick is running.
  bool doAnim = false;

  void Shoot() override;
  void StopShoot() override;
  // One bullet of the shot at spread `rudis`, with its flash, kick and shell.
  Bullet& CreateBullet(float rudis);

  static void reflect(eng::TypeBuilder<AwmGun>& t);
};
