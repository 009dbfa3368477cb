#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <limits>
#include <span>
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
class Transform;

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

  Collider() { reserveStorage(); }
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
  // Whether `count` numbers appended before are the shape's settings now.
  virtual bool sameGeometry(const float* built, std::size_t count) const = 0;

  // Helpers for the shapes. Degenerate input (too small, collinear) adds nothing.
  void addFixture(b2Body& body, b2FixtureDef& def);
  void addConvexPolygon(b2Body& body, b2FixtureDef& def, std::span<const glm::vec2> points);
  // Any simple polygon, split into convex pieces Box2D accepts.
  void addPolygon(b2Body& body, b2FixtureDef& def, std::vector<glm::vec2> points);
  // A box's four corners as the frame placed them; builds no list on the way.
  void addQuad(b2Body& body, b2FixtureDef& def, std::array<glm::vec2, 4> corners);

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  static constexpr std::size_t kNotRegistered = std::numeric_limits<std::size_t>::max();
  // Deeper colliders are looked at in full at every step.
  static constexpr int kMaxLinks = 4;

  // One transform between the collider and its body, as its local values were when the
  // fixtures were last checked.
  struct Link {
    const Transform* transform = nullptr;
    glm::vec2 position{0.0f};
    float rotation = 0.0f;
    glm::vec2 scale{1.0f};
  };

  static constexpr std::size_t kFrameKeySize = 6;
  static constexpr std::size_t kSettingsKeySize = 7;
  std::array<float, kSettingsKeySize> settingsKey() const;
  // Everything the fixtures depend on, as numbers: their frame in the body, then the settings
  // and the shape.
  void buildKey(const ShapeFrame& frame, std::vector<float>& key) const;
  // Sized when the collider is made, so the ticks that first attach it and check it again
  // allocate nothing (a polygon of many points may still grow them once).
  void reserveStorage();
  // Whether the fixtures were built with the settings and shape the collider has now (their
  // frame aside), `layer` being its object's. Asked of every collider at every step: it reads
  // the built key in place, in the order settingsKey() writes it.
  bool builtWithSettings(int layer) const {
    constexpr std::size_t kGeometryStart = kFrameKeySize + kSettingsKeySize;
    if (builtKey_.size() < kGeometryStart) return false;
    const float* k = builtKey_.data() + kFrameKeySize;
    const std::uint64_t changed =
        (bitsOf({k[0], k[1]}) ^ bitsOf(offset)) |
        (bitsOf({k[2], k[3]}) ^ bitsOf({isTrigger ? 1.0f : 0.0f, density})) |
        (bitsOf({k[4], k[5]}) ^ bitsOf({material.friction, material.bounciness})) |
        (bitsOf(k[6]) ^ bitsOf(static_cast<float>(layer)));
    return changed == 0 && sameGeometry(k + kSettingsKeySize, builtKey_.size() - kGeometryStart);
  }
  // A value's bits: the checks that run for every collider at every step ask whether anything
  // was written since a copy was taken, a word at a time. Stricter than comparing numbers
  // (0 and -0 differ), which only sends a collider to the full check.
  static std::uint64_t bitsOf(glm::vec2 v) { return std::bit_cast<std::uint64_t>(v); }
  static std::uint64_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;            // the body holding the fixtures
  Rigidbody2D* rigidbody_ = nullptr;  // its component, null for an own static body
  b2Body* ownBody_ = nullptr;         // the static body when no Rigidbody2D is above
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> builtKey_;
  std::vector<float> scratchKey_;
  // What the frame of the last check was made from: while the body, the transforms between
  // and their local values all stay the same, so does the frame, and a step need not look for
  // the body nor compose the frame again. Null when there is nothing to go by (no body, or
  // too deep below it); trusted only while it is `rigidbody_`, which removing the body clears,
  // and cleared when a body is added above the collider.
  Rigidbody2D* checkedBody_ = nullptr;
  int checkedLinks_ = 0;
  std::array<Link, kMaxLinks> checkedLink_;
  glm::vec2 checkedBodyScale_{1.0f};
  int builtLayer_ = 0;
  glm::vec2 ownBodyPosition_{0.0f};
  float ownBodyRotation_ = 0.0f;
  std::size_t index_ = kNotRegistered;
};

}  // namespace eng
