#pragma once

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/weapons/GunBase.h"

// The rotary gun: it fires a bullet every 0.1 s while the finger stays down, and counts each
// bullet as a shot of the rules itself.
class GatlingGun : public GunBase {
 public:
  static inline const char* const ShotSound = "Sound/GatlingGun";
  // The player controller knows this gun by its name (it counts its own shots).
  static inline const char* const Name = "Gatlin";

  // The recoil kick is running.
  bool doAnim = false;

  void Shoot() override;
  // Stops every stream of this gun, however many touches started one.
  void StopShoot() override;
  eng::Routine Shooting();

  static void reflect(eng::TypeBuilder<GatlingGun>& t);
};
