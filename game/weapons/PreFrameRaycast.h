#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>

namespace eng {
class PhysicsWorld;
}

// The laser sight's eye: every frame a ray from this object along its up axis, with no length
// limit, into the physics world; the first hit is kept for the sight line to draw to. The ray
// sees what a bullet fired now would meet, so bullets already in flight never stop it.
class PreFrameRaycast : public eng::Component {
 public:
  // The hit of the latest cast; empty when the ray met nothing.
  eng::RaycastHit2D hitInfo;
  // Where the ray starts and which way it points: this object, taken when it is created.
  eng::Ref<eng::GameObject> tr;

  void awake() override;
  void update() override;

  eng::RaycastHit2D GetHitInfo() const { return hitInfo; }
  // One cast now, as the frame does.
  void Cast();
  // The layers a bullet collides with, as the ray's mask.
  static std::uint32_t BulletLayers(const eng::PhysicsWorld& physics);

  static void reflect(eng::TypeBuilder<PreFrameRaycast>& t);
};
