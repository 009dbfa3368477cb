#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// An open line through `points`, solid from both sides (a border that stops stray bullets).
// It has no area, hence no mass.
class EdgeCollider2D : public Collider {
 public:
  std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

  static void reflect(TypeBuilder<EdgeCollider2D>& t);

 protected:
  void createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) override;
  void appendGeometry(std::vector<float>& key) const override;
  bool sameGeometry(const float* built, std::size_t count) const override;
};

}  // namespace eng
