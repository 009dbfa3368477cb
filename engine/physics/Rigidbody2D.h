#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class b2Body;

namespace eng {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// In templates a body type is written by name ("Dynamic", "Kinematic", "Static") or number.
template <>
struct FieldTraits<RigidbodyType2D> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void read(RigidbodyType2D& v, const Json& j, const ReadContext&);
  static Json write(RigidbodyType2D v);
};

// A body in the physics world, placed at its object's world position and z rotation.
//
// Dynamic bodies move under forces and gravity; their pose is written back into the transform
// after every step, and a transform moved by game code teleports the body. Kinematic bodies
// move with their own velocity, or follow their transform: a kinematic body whose transform
// game code moved since the last step is given the velocity that reaches the new pose within
// the next step, so that Box2D sweeps it against fast bodies (a spinning wheel and its
// bullets). Static bodies stay where their transform puts them.
//
// The public fields are settings; a change reaches Box2D at the next step (or at once through
// the setters). Angles and angular velocities are in degrees.
class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  bool simulated = true;    // false takes the body out of the world (no contacts, no casts)
  bool useAutoMass = true;  // mass from the colliders' density and area
  float mass = 1.0f;        // used when useAutoMass is false
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  bool bullet = false;  // continuous collision against other dynamic bodies too
  bool allowSleep = true;

  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  void setKinematic(bool kinematic);
  void setBodyType(RigidbodyType2D type);

  glm::vec2 velocity() const;
  void setVelocity(glm::vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);
  glm::vec2 pointVelocity(glm::vec2 worldPoint) const;

  // A force acts over the next step; an impulse changes the velocity at once. Forces only
  // move dynamic bodies.
  void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addForceAtPosition(glm::vec2 force, glm::vec2 worldPoint,
                          ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // The body's own pose (which the transform follows after each step).
  glm::vec2 position() const;
  float rotation() const;
  // Mass and rotational inertia in use (from density, or `mass`).
  float currentMass() const;
  float inertia() const;
  glm::vec2 worldCenterOfMass() const;

  bool isAwake() const;
  void wakeUp();
  void sleep();

  // Box2D's own body while the component is enabled; for tools and tests.
  b2Body* body() const { return body_; }

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Rigidbody2D>& t);

 private:
  friend class PhysicsWorld;
  static constexpr std::size_t kNotRegistered = std::numeric_limits<std::size_t>::max();

  void applySettingsNow();

  // Settings as last handed to Box2D.
  struct Applied {
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    bool useAutoMass = true;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    bool freezeRotation = false;
    bool bullet = false;
    bool allowSleep = true;
  };

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  Applied applied_;
  // The transform's world pose as the world last saw or wrote it: a difference at the next
  // step means game code moved the object.
  glm::vec2 syncedPosition_{0.0f};
  float syncedRotation_ = 0.0f;
  // The transform's world scale, taken once for all its colliders as they are looked at.
  glm::vec2 checkScale_{1.0f};
  // The body's pose just before the step, to tell whether the step moved it.
  glm::vec2 stepStartPosition_{0.0f};
  float stepStartAngle_ = 0.0f;
  bool drivenThisStep_ = false;
  bool drivenLastStep_ = false;
  // A kinematic body's own velocity, restored when its transform stops driving it.
  glm::vec2 ownVelocity_{0.0f};
  float ownAngularVelocity_ = 0.0f;  // radians per second
  // Set while there is no body (component disabled or object inactive); applied at creation.
  glm::vec2 pendingVelocity_{0.0f};
  float pendingAngularVelocity_ = 0.0f;
  glm::vec2 pendingImpulse_{0.0f};
  float pendingAngularImpulse_ = 0.0f;
  std::size_t index_ = kNotRegistered;
};

}  // namespace eng
