#pragma once

// Template members of GameObject; included at the end of GameObject.h.

#include "engine/core/Reflect.h"

namespace eng {

// Whether a component is a T, as dynamic_cast<T*> answers, asked once per component class and
// kept: the lookups below run for every object many times a tick, and a dynamic_cast walks the
// class's bases comparing type names.
template <class T>
struct ComponentCast {
  enum Answer : std::uint8_t { kUnknown, kNo, kUpcast, kDynamic };

  static T* cast(Component* c) {
    const std::uint32_t k = c->classIndex_;
    const Answer a = k < known_.size() ? known_[k] : kUnknown;
    if (a == kNo) return nullptr;
    if constexpr (kStatic) {
      if (a == kUpcast) return static_cast<T*>(c);
    }
    if (a == kDynamic) return dynamic_cast<T*>(c);
    return learn(c);
  }

 private:
  // A plain downcast gives the same pointer as dynamic_cast wherever T is a non-virtual base.
  static constexpr bool kStatic = requires(Component * c) { static_cast<T*>(c); };

  static inline std::vector<Answer> known_;

  static T* learn(Component* c) {
    T* t = dynamic_cast<T*>(c);
    Answer a = kDynamic;
    if (!t) {
      a = kNo;
    } else if constexpr (kStatic) {
      if (static_cast<T*>(c) == t) a = kUpcast;
    }
    if (c->classIndex_ >= known_.size()) known_.resize(c->classIndex_ + 1, kUnknown);
    known_[c->classIndex_] = a;
    return t;
  }
};

template <class T>
T* componentOf(GameObject* object) {
  return object ? object->getComponent<T>() : nullptr;
}

template <class T>
T* GameObject::addComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(
      attach(std::make_unique<T>(), TypeRegistry::findByType<T>(), hasOwnUpdate<T>()));
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = ComponentCast<T>::cast(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = ComponentCast<T>::cast(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class F>
void GameObject::forEachComponent(F&& visit) const {
  for (const auto& c : components_) {
    if (c->destroyQueued_) continue;
    if (auto* t = ComponentCast<T>::cast(c.get())) visit(*t);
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
  getComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  appendComponentsInChildren(out, includeInactive);
}

template <class T>
void GameObject::appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  forEachComponent<T>([&](T& t) { out.push_back(&t); });
  for (Transform* child : transform_.children()) {
    child->gameObject().appendComponentsInChildren(out, includeInactive);
  }
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().getComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace eng
