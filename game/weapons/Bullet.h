#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class Bullet;

// What the miss rule reads of one volley: whether each of its bullets touched a target, by
// place in firing order. Every bullet of the volley holds it, so it lives as long as the
// volley's last bullet: a burst's first bullet may hit and be gone before the last one is
// even fired, and its hit still counts.
class Volley {
 public:
  // Adds `bullet` as the volley's next bullet.
  static void Join(const std::shared_ptr<Volley>& volley, Bullet& bullet);

  void Hit(std::size_t place);
  // True while no bullet of the volley has touched a target.
  bool AllMissed() const;
  std::size_t size() const { return notHit_.size(); }

  // A burst: its bullets leave one after another, and to a target each is a shot's bullet of
  // its own. A volley fired at once (the shotgun's fan) counts once on each target.
  bool oneByOne = false;

 private:
  std::vector<bool> notHit_;
};

// A bullet body. It ends on its first contact with anything that is not a bullet; the last
// bullet of a volley decides, after each of its contacts' steps, whether the whole volley
// missed.
class Bullet : public eng::Component {
 public:
  // 1 for the rifles' bullets, which the targets' per-shot hit guard tells apart. The guns set
  // it in code: a template cannot name a field "type", which is the component's own key.
  std::int32_t type = 0;
  bool dissContinus = false;
  bool isLast = false;
  // On the last bullet only: every bullet of the volley, itself included, in firing order.
  std::vector<eng::Ref<Bullet>> bullets;
  bool notHit = true;

  // How far past the camera's view a bullet may fly before it ends, in world units.
  static constexpr float PlayfieldMargin = 2.0f;

  void update() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameInvisible() override;

  // True when no bullet of the volley has touched a target so far. A bullet that joined no
  // volley record reads its list, where a bullet already gone counts as not hit.
  bool VolleyMissed() const;

  const std::shared_ptr<Volley>& volley() const { return volley_; }

  static void reflect(eng::TypeBuilder<Bullet>& t);

 private:
  friend class Volley;
  std::shared_ptr<Volley> volley_;
  std::size_t place_ = 0;
};
