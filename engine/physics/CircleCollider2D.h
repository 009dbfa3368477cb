#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CircleCollider2D : public Collider {
 public:
  float radius = 0.5f;  // scaled by the larger axis of the transform's scale

  static void reflect(TypeBuilder<CircleCollider2D>& t);

 protected:
  void createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) override;
  void appendGeometry(std::vector<float>& key) const override;
  bool sameGeometry(const float* built, std::size_t count) const override;
};

}  // namespace eng
