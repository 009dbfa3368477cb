/*
 * A collider in the shape of a box, `size` giving its full width and height around `offset` before
 * the frame scales it.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider2D : public Collider {
 public:
  glm::vec2 size{1.0f, 1.0f};

  static void reflect(TypeBuilder<BoxCollider2D>& t);

 protected:
  void createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) override;
  void appendGeometry(std::vector<float>& key) const override;
  bool sameGeometry(const float* built, std::size_t count) const override;
};

}  // namespace eng
