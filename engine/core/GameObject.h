#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Engine;
class TypeInfo;

// A named node of the scene graph with its components. Objects are owned by the engine; hold
// them through Ref<GameObject> across frames.
class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  bool compareTag(std::string_view t) const { return tag == t; }
  bool isDestroyQueued() const { return destroyQueued_; }
  bool dontDestroyOnLoad() const { return keepOnLoad_; }

  // Components.
  template <class T>
  T* addComponent();
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // Calls `visit(T&)` for each live component of type T, in order, without the list that
  // getComponents builds: for what runs every frame.
  template <class T, class F>
  void forEachComponent(F&& visit) const;
  // Self first, then descendants depth first. Inactive objects are skipped unless asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  // The same into a list the caller keeps.
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // Self first, then each ancestor.
  template <class T>
  T* getComponentInParent() const;
  Component* getComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine* engine() const { return engine_; }

  // Any object switched on or off, or given another parent: every answer of
  // activeInHierarchy kept so far is asked again.
  static void hierarchyChanged() { ++hierarchyVersion_; }
  static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  template <class T>
  void appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
  // `updates`: the component's class has an update hook of its own.
  Component* attach(std::unique_ptr<Component> component, const TypeInfo* type, bool updates);
  void collectComponentsInChildren(const TypeInfo* type, bool includeInactive,
                                   std::vector<Component*>& out, bool firstOnly) const;

  Transform transform_{*this};
  bool active_ = true;
  bool destroyQueued_ = false;
  bool keepOnLoad_ = false;
  bool instantiated_ = false;  // set once the engine has run the creation hooks
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // activeInHierarchy runs for every component each tick: its answer is kept until an object
  // is switched or moved in the hierarchy.
  static inline std::uint64_t hierarchyVersion_ = 1;
  mutable std::uint64_t activeVersion_ = 0;
  mutable bool activeInHierarchy_ = false;
};

}  // namespace eng

#include "engine/core/GameObject.inl"
