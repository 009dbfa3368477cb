/*
 * Lays an open line on a body as separate segment fixtures, one for each pair of neighbouring
 * points.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>

#include <glm/geometric.hpp>

namespace eng {

// One two-sided segment per side: Box2D's chain shape collides from one side only.
void EdgeCollider2D::createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) {
  // Starting at 1 means that an empty list or a single point makes no fixture.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const glm::vec2 a = frame.apply(offset + points[i - 1]);
    const glm::vec2 b = frame.apply(offset + points[i]);
    // Points that nearly coincide after scaling give no segment of their own.
    if (glm::length(b - a) <= b2_linearSlop) continue;
    b2EdgeShape shape;
    shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    def.shape = &shape;
    addFixture(body, def);
  }
}

void EdgeCollider2D::appendGeometry(std::vector<float>& key) const {
  for (glm::vec2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

bool EdgeCollider2D::sameGeometry(const float* built, std::size_t count) const {
  // The count is compared first so that the loop reads no further than the numbers stored in the
  // key.
  if (count != 2 * points.size()) return false;
  for (glm::vec2 p : points) {
    if (*built++ != p.x || *built++ != p.y) return false;
  }
  return true;
}

void EdgeCollider2D::reflect(TypeBuilder<EdgeCollider2D>& t) {
  t.base<Collider>().field("points", &EdgeCollider2D::points);
}

}  // namespace eng
