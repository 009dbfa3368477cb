#include "game/wheel/HitGuard.h"

#include "engine/core/GameObject.h"
#include "game/weapons/Bullet.h"

namespace HitGuard {

std::int32_t BulletType(const eng::GameObject& bullet) {
  const Bullet* component = bullet.getComponent<Bullet>();
  return component ? component->type : 0;
}

bool Admit(bool& isNotHitOn, const eng::GameObject& bullet) {
  const bool rifle = BulletType(bullet) == 1;
  const Bullet* component = bullet.getComponent<Bullet>();
  // Each bullet of a burst opens the guard again, as a shot of its own would.
  const bool burst = component && component->volley() && component->volley()->oneByOne;
  if (rifle || burst) isNotHitOn = true;
  if (!isNotHitOn) return false;
  if (!rifle) isNotHitOn = false;
  return true;
}

}  // namespace HitGuard
