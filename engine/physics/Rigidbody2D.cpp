/*
 * Gives a game object a Box2D body whose settings are plain fields. Enabling the component has
 * PhysicsWorld create the body; disabling or destroying it has the body removed. While there is no
 * body, velocities and impulses collect in pending fields that addBody() later applies. Changed
 * fields reach Box2D at the next step, or sooner through applySettingsNow(), which the motion
 * setters call first. Angles are degrees for callers and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Takes an integer from 0 to 2, cast straight to the enum, or an exact, case-sensitive name. A
// number such as 1.0 is not an integer here and reaches the last throw. On failure v keeps its
// value.
void FieldTraits<RigidbodyType2D>::read(RigidbodyType2D& v, const Json& j, const ReadContext&) {
  if (j.is_number_integer()) {
    const int n = j.get<int>();
    if (n < 0 || n > 2) throw ContentError("body type must be 0, 1 or 2, got " + j.dump());
    v = static_cast<RigidbodyType2D>(n);
    return;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "Dynamic") {
      v = RigidbodyType2D::Dynamic;
      return;
    }
    if (s == "Kinematic") {
      v = RigidbodyType2D::Kinematic;
      return;
    }
    if (s == "Static") {
      v = RigidbodyType2D::Static;
      return;
    }
  }
  throw ContentError("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + j.dump());
}

Json FieldTraits<RigidbodyType2D>::write(RigidbodyType2D v) {
  switch (v) {
    case RigidbodyType2D::Kinematic:
      return "Kinematic";
    case RigidbodyType2D::Static:
      return "Static";
    case RigidbodyType2D::Dynamic:
      break;
  }
  return "Dynamic";
}

// A copy carries the settings only; its body is made when it is enabled.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      bodyType(other.bodyType),
      simulated(other.simulated),
      useAutoMass(other.useAutoMass),
      mass(other.mass),
      gravityScale(other.gravityScale),
      linearDrag(other.linearDrag),
      angularDrag(other.angularDrag),
      freezeRotation(other.freezeRotation),
      bullet(other.bullet),
      allowSleep(other.allowSleep) {}

Rigidbody2D::~Rigidbody2D() {
  // world_ is null while no body is registered, and also when the world was destroyed first.
  if (world_) world_->removeBody(*this);
}

void Rigidbody2D::onEnable() {
  Engine* engine = gameObject().engine();
  PhysicsWorld* world = engine ? engine->system<PhysicsWorld>() : nullptr;
  // Without an engine or a physics world no body is made, and motion calls keep filling the
  // pending fields.
  if (world) world->addBody(*this);
}

void Rigidbody2D::onDisable() {
  if (world_) world_->removeBody(*this);
}

void Rigidbody2D::setKinematic(bool kinematic) {
  // Passing false gives Dynamic even if the body was Static before.
  setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  bodyType = type;
  applySettingsNow();
}

// Fields set since the last step (a body type, a mass) count for what is done with the body
// now, not only from the next step.
void Rigidbody2D::applySettingsNow() {
  if (world_ && body_) world_->applySettings(*this);
}

glm::vec2 Rigidbody2D::velocity() const {
  return body_ ? toGlm(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::setVelocity(glm::vec2 v) {
  // Box2D ignores velocities on static bodies, so a type just changed from Static must be applied
  // before the velocity is set.
  applySettingsNow();
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  // Remembered so that a kinematic body can return to it after following its transform.
  ownVelocity_ = v;
  body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? glm::degrees(body_->GetAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  applySettingsNow();
  if (!body_) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  ownAngularVelocity_ = glm::radians(degreesPerSecond);
  body_->SetAngularVelocity(ownAngularVelocity_);
}

glm::vec2 Rigidbody2D::pointVelocity(glm::vec2 worldPoint) const {
  // Adds the effect of spin: a point 2 units right of the center of mass, on a body turning at 3
  // radians per second, gains 6 upward.
  return body_ ? toGlm(body_->GetLinearVelocityFromWorldPoint(toB2(worldPoint))) : velocity();
}

void Rigidbody2D::addForce(glm::vec2 force, ForceMode2D mode) {
  applySettingsNow();
  if (!body_) {
    // An impulse is a single change and can wait for the body. A continuous force acts only over a
    // step, so without a body it is dropped.
    if (mode == ForceMode2D::Impulse) pendingImpulse_ += force;
    return;
  }
  if (mode == ForceMode2D::Impulse) {
    // The last argument wakes a sleeping body, which would otherwise ignore the push.
    body_->ApplyLinearImpulseToCenter(toB2(force), true);
  } else {
    body_->ApplyForceToCenter(toB2(force), true);
  }
}

void Rigidbody2D::addForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
  applySettingsNow();
  if (!body_) {
    // Only the sum is kept, so addBody() applies it at the center of mass.
    if (mode == ForceMode2D::Impulse) pendingImpulse_ += force;
    return;
  }
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyLinearImpulse(toB2(force), toB2(worldPoint), true);
  } else {
    body_->ApplyForce(toB2(force), toB2(worldPoint), true);
  }
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  applySettingsNow();
  if (!body_) {
    if (mode == ForceMode2D::Impulse) pendingAngularImpulse_ += torque;
    return;
  }
  if (mode == ForceMode2D::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

glm::vec2 Rigidbody2D::position() const {
  // This is Box2D's pose: a transform moved by game code shows up here only after the next step
  // has taken it over.
  if (body_) return toGlm(body_->GetPosition());
  return glm::vec2(transform().position());
}

float Rigidbody2D::rotation() const {
  if (body_) return glm::degrees(body_->GetAngle());
  return transform().rotation();
}

float Rigidbody2D::currentMass() const {
  // Static and kinematic bodies also report 0, as Box2D gives mass only to dynamic ones.
  return body_ ? body_->GetMass() : 0.0f;
}

float Rigidbody2D::inertia() const {
  // Box2D measures this about the body's origin, not its center of mass.
  return body_ ? body_->GetInertia() : 0.0f;
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? toGlm(body_->GetWorldCenter()) : position();
}

bool Rigidbody2D::isAwake() const {
  return body_ && body_->IsAwake();
}

void Rigidbody2D::wakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::sleep() {
  // Putting a body to sleep also zeroes its velocities and clears its pending forces.
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::reflect(TypeBuilder<Rigidbody2D>& t) {
  // Only settings are registered; velocities and pending impulses are not.
  t.field("bodyType", &Rigidbody2D::bodyType)
      .field("simulated", &Rigidbody2D::simulated)
      .field("useAutoMass", &Rigidbody2D::useAutoMass)
      .field("mass", &Rigidbody2D::mass)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("linearDrag", &Rigidbody2D::linearDrag)
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .field("freezeRotation", &Rigidbody2D::freezeRotation)
      .field("bullet", &Rigidbody2D::bullet)
      .field("allowSleep", &Rigidbody2D::allowSleep);
}

}  // namespace eng
