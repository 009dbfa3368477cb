/*
 * Builds a single circle fixture, its centre mapped through the frame; the shape stays round even
 * when the frame's scale is uneven.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

namespace eng {

void CircleCollider2D::createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) {
  const float r = radius * frame.maxScale();
  // Written as a negation so that a NaN radius is turned away along with one too small.
  if (!(r > b2_linearSlop)) return;
  b2CircleShape shape;
  const glm::vec2 c = frame.apply(offset);
  shape.m_p.Set(c.x, c.y);
  shape.m_radius = r;
  def.shape = &shape;
  addFixture(body, def);
}

void CircleCollider2D::appendGeometry(std::vector<float>& key) const {
  key.push_back(radius);
}

bool CircleCollider2D::sameGeometry(const float* built, std::size_t count) const {
  return count == 1 && built[0] == radius;
}

void CircleCollider2D::reflect(TypeBuilder<CircleCollider2D>& t) {
  t.base<Collider>().field("radius", &CircleCollider2D::radius);
}

}  // namespace eng
