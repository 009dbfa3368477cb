/*
 * Fires one bullet per call from the base class's steps; nothing keeps running afterwards, so
 * StopShoot is empty.
 */
#include "game/weapons/HandGun.h"

#include <memory>

#include "game/weapons/Bullet.h"

void HandGun::Shoot() {
  PlaySound(ShotSound);
  Bullet& bullet = FireBullet(0.0f, false, 0, std::make_shared<Volley>());
  // A volley of one: the bullet decides its own miss.
  MarkLastBullet(bullet, {&bullet});
  PlayGunFire();
  Recoil(gun.get(), doAnim);
  // With the default BullForce of -5 the shell flies toward negative x.
  EjectShell({static_cast<float>(BullForce), RandomShellLift()});
}

void HandGun::StopShoot() {}

void HandGun::reflect(eng::TypeBuilder<HandGun>& t) {
  t.base<GunBase>().field("doAnim", &HandGun::doAnim).field("BullForce", &HandGun::BullForce);
}
