#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace eng {

// An axis-aligned box in world space: what a camera sees, what a renderer covers.
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, max - min};
  }

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - extents(); }
  glm::vec3 max() const { return center + extents(); }

  // Overlap in x and y only: the view of a 2D camera has no depth worth testing. Touching edges
  // count, so a sprite resting on the border of the view is still seen.
  bool intersects2D(const Bounds& o) const {
    const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
  }
  bool contains2D(const glm::vec3& p) const {
    const glm::vec3 a0 = min(), a1 = max();
    return p.x >= a0.x && p.x <= a1.x && p.y >= a0.y && p.y <= a1.y;
  }
  void encapsulate(const glm::vec3& p) {
    const glm::vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = fromMinMax(lo, hi);
  }
};

}  // namespace eng
