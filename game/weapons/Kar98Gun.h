#pragma once

#include "engine/core/Reflect.h"
#include "game/weapons/GunBase.h"

// The bolt rifle: three bullets at once from one point, flying together.
class Kar98Gun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/Kar98";
  static constexpr int VolleySize = 3;

  // The recoil kick is running.
  bool doAnim = false;

  void Shoot() override;
  void StopShoot() override;
  // One bullet of the shot at spread `rudis`, with its flash, kick and shell.
  Bullet& CreateBullet(float rudis);

  static void reflect(eng::TypeBuilder<Kar98Gun>& t);
};
