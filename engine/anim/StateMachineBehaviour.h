#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace eng {

class Animator;

// Code attached to a state of an animator controller. The controller names behaviours by
// their registered type; every animator makes its own instances, so a behaviour may keep
// per-animator state in its fields.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // Right after the animator entered the state (also the default state at start-up).
  virtual void onStateEnter(Animator&) {}
  // Right before the animator leaves the state for another one (or restarts it).
  virtual void onStateExit(Animator&) {}

  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  // Makes a behaviour type known to controllers under `name`. A reflectable behaviour also
  // joins the type registry, so that controller data can set its fields.
  template <class T>
  static void registerType(const std::string& name) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
    const TypeInfo* fields = nullptr;
    if constexpr (Reflectable<T>) fields = &TypeRegistry::registerType<T>(name);
    add(
        name, [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); }, fields);
  }

  struct Registration {
    Factory create;
    const TypeInfo* fields = nullptr;  // null when the type has no reflected fields
  };
  static const Registration* find(std::string_view name);

 private:
  static void add(const std::string& name, Factory create, const TypeInfo* fields);
};

}  // namespace eng
