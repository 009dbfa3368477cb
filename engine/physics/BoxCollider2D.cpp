/*
 * Hands the base collider a box as four corners already mapped into the body's space, and records
 * its size so that a changed size gets the fixtures rebuilt.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace eng {

void BoxCollider2D::createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) {
  const glm::vec2 h = 0.5f * size;
  // Corners run counter-clockwise from the lower left: size (2, 1) gives (-1, -0.5) first.
  addQuad(body, def,
          {frame.apply(offset + glm::vec2(-h.x, -h.y)), frame.apply(offset + glm::vec2(h.x, -h.y)),
           frame.apply(offset + glm::vec2(h.x, h.y)), frame.apply(offset + glm::vec2(-h.x, h.y))});
}

void BoxCollider2D::appendGeometry(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
}

bool BoxCollider2D::sameGeometry(const float* built, std::size_t count) const {
  return count == 2 && built[0] == size.x && built[1] == size.y;
}

void BoxCollider2D::reflect(TypeBuilder<BoxCollider2D>& t) {
  t.base<Collider>().field("size", &BoxCollider2D::size);
}

}  // namespace eng
