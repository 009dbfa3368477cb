#include "engine/physics/ShapeFrame.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"

namespace eng {

float ShapeFrame::maxScale() const {
  return std::max(glm::length(linear[0]), glm::length(linear[1]));
}

ShapeFrame ShapeFrame::scale(glm::vec2 s) {
  ShapeFrame f;
  f.linear = glm::mat2(s.x, 0.0f, 0.0f, s.y);
  return f;
}

ShapeFrame ShapeFrame::local(const Transform& t) {
  const float r = glm::radians(t.localRotation());
  const float c = std::cos(r), s = std::sin(r);
  ShapeFrame f;
  f.linear = glm::mat2(c, s, -s, c) * glm::mat2(t.localScale().x, 0.0f, 0.0f, t.localScale().y);
  f.translation = glm::vec2(t.localPosition());
  return f;
}

ShapeFrame ShapeFrame::compose(const ShapeFrame& outer, const ShapeFrame& inner) {
  ShapeFrame f;
  f.linear = outer.linear * inner.linear;
  f.translation = outer.linear * inner.translation + outer.translation;
  return f;
}

}  // namespace eng
