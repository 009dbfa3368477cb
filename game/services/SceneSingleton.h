#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

// Base of scene components of which one instance serves the whole game: `Instance()` finds it
// in the scene or makes it. T is the deriving component itself.
template <class T>
class SceneSingleton : public eng::Component {
 public:
  static inline eng::Ref<T> s_Instance;
  static inline bool s_IsCreated = false;

  static T* Instance() {
    if (s_IsCreated) return s_Instance.get();
    if (T* live = s_Instance.get()) return live;
    T* found = eng::engine().findObjectOfType<T>();
    if (!found) {
      eng::GameObject* holder = eng::engine().createObject(typeName());
      eng::engine().setDontDestroyOnLoad(holder);
      found = holder->addComponent<T>();
    }
    s_Instance = eng::Ref<T>(found);
    s_IsCreated = true;
    return found;
  }

  // Any component of this kind going away takes the registered one with it, so the next
  // Instance() starts over.
  void onDestroy() override {
    if (T* registered = s_Instance.get()) eng::engine().destroy(registered);
    s_Instance.reset();
    s_IsCreated = false;
  }

 protected:
  SceneSingleton() = default;
  SceneSingleton(const SceneSingleton&) = default;

 private:
  static std::string typeName() {
    if (const eng::TypeInfo* info = eng::TypeRegistry::findByType<T>()) return info->name;
    return typeid(T).name();
  }
};
