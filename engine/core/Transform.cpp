#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/core/GameObject.h"

namespace eng {

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m = glm::rotate(m, glm::radians(localRotation_), glm::vec3(0, 0, 1));
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
  setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setLocalPose(const glm::vec3& p, float r, const glm::vec3& s) {
  setLocalPosition(p);
  setLocalRotation(r);
  setLocalScale(s);
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
  const float r = glm::radians(rotation());
  const float c = std::cos(r), s = std::sin(r);
  return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
  const float r = -glm::radians(rotation());
  const float c = std::cos(r), s = std::sin(r);
  return {c * world.x - s * world.y, s * world.x + c * world.y, world.z};
}

glm::vec3 Transform::up() const {
  return transformDirection({0, 1, 0});
}
glm::vec3 Transform::right() const {
  return transformDirection({1, 0, 0});
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Refuse cycles: an object cannot become a child of its own descendant.
  if (parent && parent->isChildOf(*this)) return;
  const glm::vec3 worldPos = position();
  const float worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  GameObject::hierarchyChanged();
  if (watch_ != 0) ++watchedWrites_;
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    setLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                            ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                            ps.z != 0 ? worldScale.z / ps.z : 0.0f));
  }
}

void Transform::detachChild(Transform* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  GameObject::hierarchyChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::find(c.begin(), c.end(), this));
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const Transform* next = nullptr;
    if (name == "..") {
      next = current->parent_;
    } else {
      for (const Transform* c : current->children_) {
        if (c->owner_.name == name) {
          next = c;
          break;
        }
      }
    }
    current = next;
  }
  return const_cast<Transform*>(current);
}

std::string Transform::pathFrom(const Transform& ancestor) const {
  std::string path;
  for (const Transform* t = this; t && t != &ancestor; t = t->parent_) {
    path = path.empty() ? t->owner_.name : t->owner_.name + "/" + path;
  }
  return path;
}

}  // namespace eng
