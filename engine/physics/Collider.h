#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/ShapeFrame.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace eng {

class ContactTracker;
class PhysicsWorld;
class Rigidbody2D;

// Base of the collider components. A collider puts its shape on the body of the nearest
// Rigidbody2D at or above its object; with none anywhere above it, it sits on a static body
// of its own. Its fixtures exist while it is enabled and its object active.
//
// The fields are read when the fixtures are built; a change made by game code takes effect at
// the next physics step (the world rebuilds a collider whose settings or pose in its body
// changed).
class Collider : public Component {
 public:
  bool isTrigger = false;
  float density = 1.0f;
  PhysicsMaterial2D material;
  glm::vec2 offset{0.0f};  // in the object's own coordinates

  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // The body this collider rides on; null when it is on a static body of its own or has none.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // Whether Box2D currently holds this collider's shape.
  bool hasShape() const { return !fixtures_.empty(); }
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  bool overlapPoint(glm::vec2 worldPoint) const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Collider>& t);

 protected:
  // Adds this collider's fixtures to `body`: its shape coordinates (offset included) mapped
  // through `frame`. `def` carries everything but the shape.
  virtual void createFixtures(b2Body& body, const ShapeFrame& frame, b2FixtureDef& def) = 0;
  // The shape's own settings, appended as numbers: a change of any of them rebuilds it.
  virtual void appendGeometry(std::vector<float>& key) const = 0;

  // Helpers for the shapes. Degenerate input (too small, collinear) adds nothing.
  void addFixture(b2Body& body, b2FixtureDef& def);
  void addConvexPolygon(b2Body& body, b2FixtureDef& def, const std::vector<glm::vec2>& points);
  // Any simple polygon, split into convex pieces Box2D accepts.
  void addPolygon(b2Body& body, b2FixtureDef& def, std::vector<glm::vec2> points);

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  static constexpr std::size_t kNotRegistered = std::numeric_limits<std::size_t>::max();

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;            // the body holding the fixtures
  Rigidbody2D* rigidbody_ = nullptr;  // its component, null for an own static body
  b2Body* ownBody_ = nullptr;         // the static body when no Rigidbody2D is above
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> builtKey_;
  std::vector<float> scratchKey_;
  int builtLayer_ = 0;
  glm::vec2 ownBodyPosition_{0.0f};
  float ownBodyRotation_ = 0.0f;
  std::size_t index_ = kNotRegistered;
};

}  // namespace eng
