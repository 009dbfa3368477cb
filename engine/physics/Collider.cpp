#include "engine/physics/Collider.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Box2D refuses (asserts on) polygons whose area vanishes; anything this small is no target.
constexpr float kMinArea = 1e-5f;
// Box2D welds polygon corners closer than this.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;

float cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float signedArea(std::span<const glm::vec2> p) {
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) area += cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * area;
}

// Drops corners that coincide with the previous one, so the outline has no zero-length sides.
void weld(std::vector<glm::vec2>& p) {
  std::vector<glm::vec2> out;
  out.reserve(p.size());
  for (glm::vec2 v : p) {
    if (out.empty() || glm::length(v - out.back()) > kWeldDistance) out.push_back(v);
  }
  while (out.size() > 1 && glm::length(out.front() - out.back()) <= kWeldDistance) out.pop_back();
  p.swap(out);
}

bool isConvexCcw(const std::vector<glm::vec2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if (cross(b - a, c - b) < 0.0f) return false;
  }
  return true;
}

bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon. Stops early on a self-intersecting
// outline, keeping the triangles found so far.
std::vector<std::array<glm::vec2, 3>> triangulate(std::vector<glm::vec2> p) {
  std::vector<std::array<glm::vec2, 3>> out;
  while (p.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::size_t ia = (i + p.size() - 1) % p.size(), ic = (i + 1) % p.size();
      const glm::vec2 a = p[ia], b = p[i], c = p[ic];
      if (cross(b - a, c - b) <= 0.0f) continue;  // reflex or flat corner
      bool empty = true;
      for (std::size_t j = 0; j < p.size() && empty; ++j) {
        if (j == ia || j == i || j == ic) continue;
        if (insideTriangle(p[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) return out;
  }
  if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
  return out;
}

}  // namespace

// A copy is a new collider with the same settings; it has no shape until it is enabled.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      density(other.density),
      material(other.material),
      offset(other.offset) {
  reserveStorage();
}

void Collider::reserveStorage() {
  // The frame, the settings and a box's or a circle's geometry, with room to spare.
  constexpr std::size_t kKeyReserve = 24;
  builtKey_.reserve(kKeyReserve);
  scratchKey_.reserve(kKeyReserve);
  fixtures_.reserve(1);
}

Collider::~Collider() {
  if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() {
  Engine* engine = gameObject().engine();
  PhysicsWorld* world = engine ? engine->system<PhysicsWorld>() : nullptr;
  if (world) world->addCollider(*this);
}

void Collider::onDisable() {
  if (world_) world_->removeCollider(*this);
}

// builtWithSettings() reads these back in this order.
std::array<float, Collider::kSettingsKeySize> Collider::settingsKey() const {
  return {offset.x,
          offset.y,
          isTrigger ? 1.0f : 0.0f,
          density,
          material.friction,
          material.bounciness,
          static_cast<float>(gameObject().layer)};
}

void Collider::buildKey(const ShapeFrame& frame, std::vector<float>& key) const {
  key.clear();
  key.insert(key.end(), {frame.linear[0][0], frame.linear[0][1], frame.linear[1][0],
                         frame.linear[1][1], frame.translation.x, frame.translation.y});
  const std::array<float, kSettingsKeySize> settings = settingsKey();
  key.insert(key.end(), settings.begin(), settings.end());
  appendGeometry(key);
}

bool Collider::overlapPoint(glm::vec2 p) const {
  for (const b2Fixture* f : fixtures_) {
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  }
  return false;
}

void Collider::addFixture(b2Body& body, b2FixtureDef& def) {
  fixtures_.push_back(body.CreateFixture(&def));
}

void Collider::addConvexPolygon(b2Body& body, b2FixtureDef& def,
                                std::span<const glm::vec2> points) {
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return;
  if (std::abs(signedArea(points)) < kMinArea) return;
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < points.size(); ++i) v[i].Set(points[i].x, points[i].y);
  b2PolygonShape shape;
  shape.Set(v, static_cast<int32>(points.size()));
  def.shape = &shape;
  addFixture(body, def);
}

void Collider::addPolygon(b2Body& body, b2FixtureDef& def, std::vector<glm::vec2> points) {
  weld(points);
  if (points.size() < 3) return;
  if (signedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
  if (points.size() <= b2_maxPolygonVertices && isConvexCcw(points)) {
    addConvexPolygon(body, def, points);
    return;
  }
  for (const auto& tri : triangulate(std::move(points))) addConvexPolygon(body, def, tri);
}

void Collider::addQuad(b2Body& body, b2FixtureDef& def, std::array<glm::vec2, 4> corners) {
  // Four corners of a box under any frame make a parallelogram: convex, so it needs no split,
  // and a mirrored one only runs the other way. One with a side too short to keep goes the
  // general way, which welds it.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (glm::length(corners[(i + 1) % corners.size()] - corners[i]) <= kWeldDistance) {
      addPolygon(body, def, {corners.begin(), corners.end()});
      return;
    }
  }
  if (signedArea(corners) < 0.0f) std::reverse(corners.begin(), corners.end());
  addConvexPolygon(body, def, corners);
}

void Collider::reflect(TypeBuilder<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger)
      .field("density", &Collider::density)
      .field("material", &Collider::material)
      .field("offset", &Collider::offset);
}

}  // namespace eng
