/*
 * Maps a list of corners into the body's frame for Box2D and flattens it to floats, so a changed
 * outline can be noticed without building it again.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

namespace eng {

void PolygonCollider2D::createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) {
  std::vector<glm::vec2> mapped;
  mapped.reserve(points.size());
  for (glm::vec2 p : points) mapped.push_back(frame.apply(offset + p));
  addPolygon(body, def, std::move(mapped));
}

void PolygonCollider2D::appendGeometry(std::vector<float>& key) const {
  for (glm::vec2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

bool PolygonCollider2D::sameGeometry(const float* built, std::size_t count) const {
  // Each point takes two floats; checking the count first keeps the loop from reading past
  // `built`.
  if (count != 2 * points.size()) return false;
  for (glm::vec2 p : points) {
    if (*built++ != p.x || *built++ != p.y) return false;
  }
  return true;
}

void PolygonCollider2D::reflect(TypeBuilder<PolygonCollider2D>& t) {
  t.base<Collider>().field("points", &PolygonCollider2D::points);
}

}  // namespace eng
