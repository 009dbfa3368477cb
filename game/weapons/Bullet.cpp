#include "game/weapons/Bullet.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/core/events/GameEvents.h"
#include "game/core/events/MissEvent.h"

void Volley::Join(const std::shared_ptr<Volley>& volley, Bullet& bullet) {
  if (!volley) return;
  bullet.volley_ = volley;
  bullet.place_ = volley->notHit_.size();
  volley->notHit_.push_back(bullet.notHit);
}

void Volley::Hit(std::size_t place) {
  if (place < notHit_.size()) notHit_[place] = false;
}

bool Volley::AllMissed() const {
  return std::all_of(notHit_.begin(), notHit_.end(), [](bool missed) { return missed; });
}

bool Bullet::VolleyMissed() const {
  if (volley_) return volley_->AllMissed();
  for (const eng::Ref<Bullet>& b : bullets) {
    if (const Bullet* other = b.get(); other && !other->notHit) return false;
  }
  return true;
}

void Bullet::onCollisionEnter(const eng::Collision& collision) {
  eng::GameObject* other = collision.gameObject;
  if (other && other->compareTag("Destroyable")) {
    notHit = false;
    if (volley_) volley_->Hit(place_);
  }
  // Every contact of a last bullet checks again, bullet contacts included, once the step's
  // contacts are all in: one that meets the disc and a target in the same step hit, whichever
  // contact came first.
  if (isLast) {
    eng::engine().invoke(this, "MissCheck", 0.0f, [this] {
      if (VolleyMissed()) Events::GameEvents::DispatchEvent(Events::MissEvent());
    });
  }
  if (!other || !other->compareTag("Bullet")) eng::engine().destroy(&gameObject());
}

// Leaving the view ends only a bullet the view has seen: one fired from a muzzle off the
// screen, where no border stands either, would fly on for good and every shot that waits for
// the bullets in flight would wait with it. Past the view and a margin it ends the same way.
void Bullet::update() {
  eng::GameObject& own = gameObject();
  if (own.isDestroyQueued()) return;
  auto* render = eng::engine().system<eng::RenderSystem>();
  const eng::Camera* camera = render ? render->mainCamera() : nullptr;
  if (!camera) return;
  eng::Bounds playfield = camera->viewBounds();
  playfield.size += glm::vec3(2.0f * PlayfieldMargin, 2.0f * PlayfieldMargin, 0.0f);
  if (!playfield.contains2D(transform().position())) eng::engine().destroy(&own);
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
