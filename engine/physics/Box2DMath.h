#pragma once

#include <box2d/b2_math.h>

#include <glm/vec2.hpp>

namespace eng {

// The one place where our vectors and Box2D's meet; both are plain pairs of floats in metres.
inline b2Vec2 toB2(glm::vec2 v) {
  return {v.x, v.y};
}
inline glm::vec2 toGlm(const b2Vec2& v) {
  return {v.x, v.y};
}

}  // namespace eng
