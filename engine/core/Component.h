#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class TypeInfo;
struct Collision;
class Collider;
template <class T>
struct ComponentCast;

// Base of every component. The engine calls the hooks below; an exception thrown from any of
// them is caught by the engine, logged as one error line, and the frame goes on.
//
// Order of the hooks for one component:
//   awake      once, when its object is first active in the hierarchy (at instantiation or at
//              a later activation), after every field of the template has been set
//   onEnable   after awake, and each time it becomes enabled and active again
//   start      once, at the first per-frame pass after it was enabled, before its first update
//   update     once per tick while enabled and active
//   onDisable  when disabled, deactivated or about to be destroyed
//   onDestroy  once, at the end-of-frame flush that removes it (only if awake ran)
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo* type() const { return type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Physics: delivered after the step, to the components of both objects.
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  // Camera view: a renderer of this object entered or left the main camera's view.
  virtual void onBecameVisible() {}
  virtual void onBecameInvisible() {}
  // The app lost or regained the player's attention (focus, minimised, sent to the
  // background); delivered to every enabled component, paused or not.
  virtual void onApplicationFocus(bool) {}
  // The back key (Escape, Android's back). Return true when handled: the newest component
  // hears it first and the first one that takes it ends the search.
  virtual bool onBackKey() { return false; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class TypeInfo;
  template <class T>
  friend struct ComponentCast;

  // A small number for the component's most derived class, given when it joins an object:
  // what the component lookups key their cached answers on.
  static std::uint32_t classIndexOf(const Component& component);

  GameObject* owner_ = nullptr;
  std::uint32_t classIndex_ = 0;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyQueued_ = false;
  bool updates_ = true;  // its class has an update of its own: the per-frame pass visits it
};

// Whether T has an update other than Component's do-nothing one (its own or a base's). When
// that cannot be told (an update that is not public, or overloaded), it is taken to have one.
template <class T>
constexpr bool hasOwnUpdate() {
  if constexpr (requires { &T::update; }) {
    return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  } else {
    return true;
  }
}

}  // namespace eng
