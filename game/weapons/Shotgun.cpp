#include "game/weapons/Shotgun.h"

#include <iterator>
#include <vector>

#include "game/weapons/Bullet.h"

void Shotgun::Shoot() {
  PlaySound(ShotSound);
  PlayGunFire();
  BeginVolley();
  std::vector<Bullet*> fired;
  const float spreads[] = {Spread, 0.0f, -Spread};
  fired.reserve(std::size(spreads));
  // Positive angles turn counter-clockwise: the first bullet flies left of the up axis.
  for (float rudis : spreads) fired.push_back(&CreateBullet(rudis));
  MarkLastBullet(*fired.back(), fired);
}

void Shotgun::StopShoot() {}

Bullet& Shotgun::CreateBullet(float rudis) {
  Bullet& bullet = FireBullet(rudis, true, 0, shot_);
  eng::GameObject* skin = nullptr;
  if (eng::GameObject* body = gun.get()) {
    if (eng::Transform* child = body->transform().find(SkinName)) skin = &child->gameObject();
  }
  Recoil(skin, doAnim);
  EjectShell({-5.0f, rudis / 10.0f}, &rudis);
  return bullet;
}

void Shotgun::reflect(eng::TypeBuilder<Shotgun>& t) {
  t.base<GunBase>().field("doAnim", &Shotgun::doAnim);
}
