#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;

// Position, z rotation in degrees and scale of an object, relative to its parent. World values
// are derived on request; a 2D game with a few hundred objects does not need a cache.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local pose.
  glm::vec3 localPosition{0.0f};
  float localRotation = 0.0f;  // degrees about z, counter-clockwise
  glm::vec3 localScale{1.0f};

  // World pose.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& world);
  float rotation() const;  // degrees, summed up the chain
  void setRotation(float worldDegrees);
  glm::vec3 lossyScale() const;
  void setLocalPose(const glm::vec3& position, float rotationDegrees, const glm::vec3& scale);

  glm::mat4 localMatrix() const;
  glm::mat4 worldMatrix() const;

  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
  // The local +y axis in world space: the way a gun or bullet points.
  glm::vec3 up() const;
  glm::vec3 right() const;

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  void rotate(float degrees) { localRotation += degrees; }

  // Hierarchy. With keepWorldPose the object stays where it is on screen; without, its local
  // values are kept and it moves with the new parent.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& ancestor) const;  // true for itself too
  Transform* root();
  // Finds a descendant by a "/"-separated path of names relative to this transform.
  Transform* find(std::string_view path) const;
  // The path of names from `ancestor` down to this transform ("" for the ancestor itself).
  std::string pathFrom(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Engine;
  void detachChild(Transform* child);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
