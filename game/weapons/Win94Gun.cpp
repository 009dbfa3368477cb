#include "game/weapons/Win94Gun.h"

#include <vector>

#include "game/weapons/Bullet.h"

void Win94Gun::Shoot() {
  PlaySound(ShotSound);
  BeginVolley();
  // The bullets start together from one point and fly together; each hit counts on its own.
  std::vector<Bullet*> fired;
  for (int i = 0; i < VolleySize; ++i) fired.push_back(&CreateBullet(0.0f));
  MarkLastBullet(*fired.back(), fired);
}

void Win94Gun::StopShoot() {}

Bullet& Win94Gun::CreateBullet(float rudis) {
  return RifleBullet(rudis, doAnim);
}

void Win94Gun::reflect(eng::TypeBuilder<Win94Gun>& t) {
  t.base<GunBase>().field("doAnim", &Win94Gun::doAnim);
}
