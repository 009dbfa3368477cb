#include "game/weapons/AwmGun.h"

#include <vector>

#include "game/weapons/Bullet.h"

void AwmGun::Shoot() {
  PlaySound(ShotSound);
  BeginVolley();
  // The bullets start together from one point and fly together; each hit counts on its own.
  std::vector<Bullet*> fired;
  for (int i = 0; i < VolleySize; ++i) fired.push_back(&CreateBullet(0.0f));
  MarkLastBullet(*fired.back(), fired);
}

void AwmGun::StopShoot() {}

Bullet& AwmGun::CreateBullet(float rudis) {
  return RifleBullet(rudis, doAnim);
}

void AwmGun::reflect(eng::TypeBuilder<AwmGun>& t) {
  t.base<GunBase>().field("doAnim", &AwmGun::doAnim);
}
