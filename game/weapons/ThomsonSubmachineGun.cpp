#include "game/weapons/ThomsonSubmachineGun.h"

#include "engine/core/Engine.h"

void ThomsonSubmachineGun::Shoot() {
  eng::engine().startRoutine(this, ShootingRoutine, Shooting());
}

void ThomsonSubmachineGun::StopShoot() {}

eng::Routine ThomsonSubmachineGun::Shooting() {
  return Burst(BurstSize, ShotSound, doAnim);
}

void ThomsonSubmachineGun::reflect(eng::TypeBuilder<ThomsonSubmachineGun>& t) {
  t.base<GunBase>().field("doAnim", &ThomsonSubmachineGun::doAnim);
}
