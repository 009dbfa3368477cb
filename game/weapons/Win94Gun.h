#pragma once

#include "engine/core/Reflect.h"
#include "game/weapons/GunBase.h"

// The lever rifle: two bullets at once from one point, flying together.
class Win94Gun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/win94";
  static constexpr int VolleySize = 2;

  // The recoil kick is running.
  bool doAnim = false;

  void Shoot() override;
  void StopShoot() override;
  // One bullet of the shot at spread `rudis`, with its flash, kick and shell.
  Bullet& CreateBullet(float rudis);

  static void reflect(eng::TypeBuilder<Win94Gun>& t);
};
