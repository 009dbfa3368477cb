#pragma once

#include <cstdint>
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

  // Local pose. Rotation in degrees about z, counter-clockwise.
  const glm::vec3& localPosition() const { return localPosition_; }
  float localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    if (watch_ & kWatchPose) ++watchedWrites_;
  }
  void setLocalRotation(float degrees) {
    localRotation_ = degrees;
    if (watch_ & kWatchPose) ++watchedWrites_;
  }
  void setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    if (watch_ != 0) ++watchedWrites_;
  }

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
  void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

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

  // The physics world keeps the frame of each collider in its body and looks at it again only
  // when something it was made from may have changed. It marks the transforms it depends on:
  // those between a collider and its body (their whole local pose) and the body's own chain
  // up to the root (their scale). A write to a marked transform, or a new parent for one, is
  // counted; a count that stayed the same since the last step means no frame changed. Marks
  // are never taken back: a stale one costs a needless look, never a missed change.
  void watchPose() { watch_ |= kWatchPose; }
  void watchScale() { watch_ |= kWatchScale; }
  static std::uint64_t watchedWrites() { return watchedWrites_; }

 private:
  friend class GameObject;
  friend class Engine;
  void detachChild(Transform* child);

  static constexpr std::uint8_t kWatchPose = 1;
  static constexpr std::uint8_t kWatchScale = 2;
  static inline std::uint64_t watchedWrites_ = 0;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  float localRotation_ = 0.0f;
  glm::vec3 localScale_{1.0f};
  std::uint8_t watch_ = 0;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace eng
