#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

// One hit of a ray cast. Holds its collider by Ref, so a hit kept across frames reads as
// empty once that collider is destroyed.
struct RaycastHit2D {
  Ref<Collider> collider;
  Ref<Rigidbody2D> rigidbody;
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  glm::vec2 centroid{0.0f};  // where the cast shape sits at the hit; the point for a ray
  float distance = 0.0f;
  float fraction = 0.0f;  // distance / the cast's length

  explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace eng
