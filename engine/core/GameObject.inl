#pragma once

// Template members of GameObject; included at the end of GameObject.h.

#include "engine/core/Reflect.h"

namespace eng {

template <class T>
T* componentOf(GameObject* object) {
  return object ? object->getComponent<T>() : nullptr;
}

template <class T>
T* GameObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(attach(std::make_unique<T>(), TypeRegistry::findByType<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class F>
void GameObject::forEachComponent(F&& visit) const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().getComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace eng
