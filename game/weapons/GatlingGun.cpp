#include "game/weapons/GatlingGun.h"

#include <memory>

#include "engine/core/Engine.h"
#include "game/core/GameRule.h"
#include "game/weapons/Bullet.h"

void GatlingGun::Shoot() {
  eng::engine().startRoutine(this, ShootingRoutine, Shooting());
}

void GatlingGun::StopShoot() {
  eng::engine().stopRoutine(this, ShootingRoutine);
}

eng::Routine GatlingGun::Shooting() {
  for (;;) {
    GameRule* gameRule = rules.get();
    // A held stream that has spent the level's last bullet stops: it would fire on for free.
    if (gameRule && !gameRule->HasBullets()) co_return;
    PlaySound(ShotSound);
    Bullet& bullet = FireBullet(0.0f, false, 0, std::make_shared<Volley>());
    if (gameRule) gameRule->Shoot();
    MarkLastBullet(bullet, {&bullet});
    PlayGunFire();
    Recoil(gun.get(), doAnim);
    EjectShell({-5.0f, RandomShellLift()});
    co_await eng::WaitSeconds{0.1};
  }
}

void GatlingGun::reflect(eng::TypeBuilder<GatlingGun>& t) {
  t.base<GunBase>().field("doAnim", &GatlingGun::doAnim);
}
