#pragma once

#include <array>
#include <glm/vec2.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody2D;

// What one side of a solid contact is told when the contact begins or ends. The pointers are
// valid for the duration of the hook only; keep a Ref to hold on to any of them.
struct Collision {
  Collider* collider = nullptr;       // the other side's collider
  Collider* otherCollider = nullptr;  // this side's own collider
  GameObject* gameObject = nullptr;   // the other collider's object
  Rigidbody2D* rigidbody = nullptr;   // the other side's body; null for a collider without one

  // World-space contact points as the contact began; an exit carries none. `point` is the
  // first of them.
  int contactCount = 0;
  std::array<glm::vec2, 2> points{};
  glm::vec2 point{0.0f};
  // Unit normal pointing from the other collider toward this one: the way this side is pushed.
  glm::vec2 normal{0.0f};
  // Velocity of the other side relative to this one at the contact point, when it began.
  glm::vec2 relativeVelocity{0.0f};
};

}  // namespace eng
