#include "game/weapons/Bullet.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/MissEvent.h"

void Bullet::update() {
  if (isLast) rememberHits();
}

void Bullet::rememberHits() {
  hitSeen_.resize(bullets.size(), false);
  for (std::size_t i = 0; i < bullets.size(); ++i) {
    if (const Bullet* b = bullets[i].get(); b && !b->notHit) hitSeen_[i] = true;
  }
}

bool Bullet::VolleyMissed() {
  rememberHits();
  for (bool hit : hitSeen_) {
    if (hit) return false;
  }
  return true;
}

void Bullet::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (other && other->compareTag("Destroyable")) notHit = false;
  // Every contact of a last bullet checks again, bullet contacts included.
  if (isLast && VolleyMissed()) Events::GameEvents::DispatchEvent(Events::MissEvent());
  if (!other || !other->compareTag("Bullet")) eng::engine().destroy(&gameObject());
}

void Bullet::onBecameInvisible() {
  eng::engine().destroy(&gameObject());
}

void Bullet::reflect(eng::TypeBuilder<Bullet>& t) {
  t.field("dissContinus", &Bullet::dissContinus)
      .field("isLast", &Bullet::isLast)
      .field("bullets", &Bullet::bullets)
      .field("notHit", &Bullet::notHit);
}
