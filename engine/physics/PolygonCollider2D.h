#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

// A simple polygon (convex or not, any number of corners, either winding). Box2D takes only
// convex pieces of up to eight corners, so other outlines are split into triangles.
class PolygonCollider2D : public Collider {
 public:
  std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  static void reflect(TypeBuilder<PolygonCollider2D>& t);

 protected:
  void createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) override;
  void appendGeometry(std::vector<float>& key) const override;
  bool sameGeometry(const float* built, std::size_t count) const override;
};

}  // namespace eng
