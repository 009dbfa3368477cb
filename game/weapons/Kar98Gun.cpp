#include "game/weapons/Kar98Gun.h"

#include <vector>

#include "game/weapons/Bullet.h"

void Kar98Gun::Shoot() {
  PlaySound(ShotSound);
  BeginVolley();
  // The bullets start together from one point and fly together; each hit counts on its own.
  std::vector<Bullet*> fired;
  for (int i = 0; i < VolleySize; ++i) fired.push_back(&CreateBullet(0.0f));
  MarkLastBullet(*fired.back(), fired);
}

void Kar98Gun::StopShoot() {}

Bullet& Kar98Gun::CreateBullet(float rudis) {
  return RifleBullet(rudis, doAnim);
}

void Kar98Gun::reflect(eng::TypeBuilder<Kar98Gun>& t) {
  t.base<GunBase>().field("doAnim", &Kar98Gun::doAnim);
}
