#pragma once

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

namespace eng {

class Transform;

// A 2D affine map: where a collider's own shape coordinates land in its body's frame. It
// carries the rotation, scale and offset of every transform between the two.
struct ShapeFrame {
  glm::mat2 linear{1.0f};
  glm::vec2 translation{0.0f};

  glm::vec2 apply(glm::vec2 p) const { return linear * p + translation; }
  // The largest stretch of the map, used for radii.
  float maxScale() const;
  bool mirrors() const { return linear[0][0] * linear[1][1] - linear[1][0] * linear[0][1] < 0; }

  static ShapeFrame scale(glm::vec2 s);
  // Local position, rotation and scale of one transform relative to its parent.
  static ShapeFrame local(const Transform& t);
  // `outer` after `inner`: inner's coordinates mapped through both.
  static ShapeFrame compose(const ShapeFrame& outer, const ShapeFrame& inner);
};

}  // namespace eng
