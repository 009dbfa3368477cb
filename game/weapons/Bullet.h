#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

// A bullet body. It ends on its first contact with anything that is not a bullet; the last
// bullet of a volley decides, on each of its contacts, whether the whole volley missed.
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

  void update() override;
  void onCollisionEnter(const eng::Collision& collision) override;
  void onBecameInvisible() override;

  // True when no bullet of the volley has touched a target so far.
  bool VolleyMissed();

  static void reflect(eng::TypeBuilder<Bullet>& t);

 private:
  // A volley's bullet that touched a target is destroyed at the end of that frame, and a
  // reference to it then reads null; its hit must still count. The last bullet remembers
  // every hit it has seen, entry by entry, at each of its contacts and frames (a contact is
  // always delivered before the frames' updates, so no hit goes unseen).
  void rememberHits();
  std::vector<bool> hitSeen_;
};
