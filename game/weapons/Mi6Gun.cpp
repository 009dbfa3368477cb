/*
 * Starts the base class's burst as an engine routine for each shot.
 */
#include "game/weapons/Mi6Gun.h"

#include "engine/core/Engine.h"

void Mi6Gun::Shoot() {
  eng::engine().startRoutine(this, ShootingRoutine, Shooting());
}

void Mi6Gun::StopShoot() {}

eng::Routine Mi6Gun::Shooting() {
  // doAnim is passed by reference and used after each wait.
  return Burst(BurstSize, ShotSound, doAnim);
}

void Mi6Gun::reflect(eng::TypeBuilder<Mi6Gun>& t) {
  t.base<GunBase>().field("doAnim", &Mi6Gun::doAnim);
}
