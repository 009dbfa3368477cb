#pragma once

#include "engine/core/Reflect.h"

namespace eng {

// Surface response of a collider. Friction combines as the geometric mean of both sides and
// bounciness as the larger one, as Box2D mixes them.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;

  static void reflect(TypeBuilder<PhysicsMaterial2D>& t) {
    t.field("friction", &PhysicsMaterial2D::friction)
        .field("bounciness", &PhysicsMaterial2D::bounciness);
  }
  friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

}  // namespace eng
