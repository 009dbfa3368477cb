/*
 * Builds and tears down a scene node, works out whether it is active, and attaches and finds its
 * components. The activity answer is cached per object and stamped with a hierarchy version shared
 * by all objects, which setActive bumps before it tells the engine. An object without an engine
 * works the same, only without those notifications.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace eng {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
  // Components go first: their destructors may still look at the object.
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  if (activeVersion_ != hierarchyVersion_) {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->gameObject().activeInHierarchy());
    activeVersion_ = hierarchyVersion_;
  }
  return activeInHierarchy_;
}

void GameObject::setActive(bool active) {
  if (active == active_) return;
  // The old state has to be read before the flag changes, and the version bumped before the engine
  // is told, or activeInHierarchy would still give the cached answer.
  const bool wasActive = activeInHierarchy();
  active_ = active;
  hierarchyChanged();
  if (engine_) engine_->activationChanged(*this, wasActive);
}

Component* GameObject::attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              bool updates) {
  Component* raw = component.get();
  raw->owner_ = this;
  raw->type_ = type;
  raw->updates_ = updates;
  raw->classIndex_ = Component::classIndexOf(*raw);
  components_.push_back(std::move(component));
  // Told last, so the engine sees a component that already has its owner and type and is in the
  // list.
  if (engine_) engine_->componentAttached(*raw);
  return raw;
}

Component* GameObject::addComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return attach(type.create(), &type, type.updates);
}

Component* GameObject::getComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // A component queued for destruction stays in the list until it is removed, but is no longer
    // found.
    if (c->destroyQueued_) continue;
    if (c->type_ == &type || (type.isInstance && type.isInstance(*c))) return c.get();
  }
  return nullptr;
}

}  // namespace eng
