#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace eng {

class PreferenceStore;

// The one context through which game code reaches the engine's services: objects, scenes,
// time, timers, randomness, content and the systems (physics, rendering, ...). One engine
// lives at a time; Engine::current() is it.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Resources& resources() { return resources_; }
  Scheduler& scheduler() { return scheduler_; }

  // Systems, found by type.
  template <class S>
  S* system() const {
    auto it = systemsByType_.find(typeid(S));
    return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
  }
  template <class S>
  S& addSystem(std::unique_ptr<S> s) {
    S& ref = *s;
    systemsByType_[typeid(S)] = s.get();
    const Phases phases = ref.phases();
    for (int p = 0; p < kPhaseCount; ++p) {
      if (phases & phaseBit(static_cast<Phase>(p))) systemsIn_[p].push_back(&ref);
    }
    systems_.push_back(std::move(s));
    return ref;
  }

  // The preference store, when the app has opened one.
  PreferenceStore* prefs() const { return prefs_; }
  void setPrefs(PreferenceStore* store) { prefs_ = store; }

  // ---- objects ----
  // An empty active object; its creation hooks run at once.
  GameObject* createObject(const std::string& name, Transform* parent = nullptr);
  // A copy of the template at `resourcePath`. Throws ContentError on bad content.
  GameObject* instantiate(std::string_view resourcePath, Transform* parent = nullptr);
  GameObject* instantiate(std::string_view resourcePath, const glm::vec3& position, float rotation,
                          Transform* parent = nullptr);
  GameObject* instantiateJson(const Json& tree, Transform* parent = nullptr,
                              const std::string& origin = "<json>");
  // A copy of a live object and its children; references that point into the source's
  // subtree point into the copy's.
  GameObject* clone(GameObject& source, Transform* parent = nullptr);

  // Removed at the end of this tick (or after `delay` seconds); its children go with it.
  void destroy(GameObject* object, float delay = 0.0f);
  void destroy(Component* component);
  // Removes at once; for tools and tests, never from inside a hook.
  void destroyImmediate(GameObject* object);
  void setDontDestroyOnLoad(GameObject* object);

  // ---- finding ----
  // Active objects only, as a player would see them.
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
  // Every object, roots and children, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;

  // ---- scenes ----
  // Takes effect after the current tick.
  void loadScene(const std::string& name);
  // Loads at once (start-up and tests). An object of the scene that cannot be made is logged
  // and the others are made; the scene is then one the game cannot go on in: sceneFailure() says
  // why, and a scene change that meets it quits with exit code 2.
  void loadSceneNow(const std::string& name);
  const std::string& sceneFailure() const { return sceneFailure_; }
  const std::string& sceneName() const { return sceneName_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // ---- delayed calls and routines ----
  // Calls the named operation of `owner`'s type after `delay` seconds.
  void invoke(Component* owner, const std::string& operation, float delay);
  void invoke(Component* owner, const std::string& name, float delay, std::function<void()> fn);
  void invokeRepeating(Component* owner, const std::string& operation, float delay, float rate);
  void cancelInvoke(Component* owner, const std::string& name);
  void cancelInvoke(Component* owner);
  bool isInvoking(Component* owner, const std::string& name) const;
  void startRoutine(Component* owner, const std::string& name, Routine routine);
  void stopRoutine(Component* owner, const std::string& name);
  void stopAllRoutines(Component* owner);

  // Calls a registered operation by name. Logs and returns false when the type has no such
  // operation or the operation throws.
  bool callOperation(Component& target, std::string_view operation);

  // ---- the frame ----
  void setTargetFrameRate(int rate) { time_.setTargetFrameRate(rate); }
  void tick();
  void runTicks(int count);
  void requestQuit() { quit_ = true; }
  // Quits with the process exit code a tool run reports (0 by default).
  void requestQuit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
  }
  bool quitRequested() const { return quit_; }
  int exitCode() const { return exitCode_; }
  // Listeners for the app's pause and quit, such as saving preferences.
  void addShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }
  void runShutdownHooks();
  // Listeners for the app going to the background (a phone may kill it there without a quit).
  void addPauseHook(std::function<void()> hook) { pauseHooks_.push_back(std::move(hook)); }
  void runPauseHooks();

  // A paused game stands still: no physics, contacts, per-frame hooks, delayed calls,
  // routines, tweens, animators or particles, and game time does not advance. Input, the UI,
  // scripted input, the end-of-frame flush and scene changes still run, and the frame counter
  // still counts ticks, so a panel shown over the frozen game can be used and closed. A scene
  // change ends the pause.
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // The app lost (false) or regained (true) focus: every enabled component hears it, and a
  // loss then runs the pause hooks, so what the components saved reaches the disk before the
  // next tick. Repeated reports of the same state are ignored.
  void focusChanged(bool focused);
  bool focused() const { return focused_; }
  // Hears every change of focus, before the pause hooks of a loss.
  void addFocusListener(std::function<void(bool focused)> listener) {
    focusListeners_.push_back(std::move(listener));
  }
  // Inside tick(); false between ticks, where a window's events arrive.
  bool inTick() const { return inTick_; }

  // Offers the back key to the components, newest first; false when none took it.
  bool backPressed();

  // Runs `fn`, catching and logging anything it throws: the boundary between the engine and
  // game code. Returns false when it threw.
  template <class F>
  static bool guard(std::string_view what, F&& fn);
  static void logFailure(std::string_view what, const std::exception* e);
  // guard() for a component's hook. Hooks run for every component every frame, so the label
  // ("Type.hook") is only put together when there is a failure to report.
  template <class F>
  static bool guardHook(const Component& c, std::string_view hook, F&& fn);
  static void logHookFailure(const Component& c, std::string_view hook, const std::exception* e);

  // Lifecycle plumbing, used by GameObject and Component.
  void activationChanged(GameObject& object, bool wasActive);
  void componentAttached(Component& component);
  void enabledChanged(Component& component);

 private:
  struct PendingRead {
    Component* component;
    const Json* values;
    GameObject* contextRoot;
  };
  GameObject* buildTree(const Json& tree, Transform* parent, std::string_view origin);
  // `templateRoot` is the root of the template this node belongs to (null for a root).
  GameObject* build(const Json& node, Transform* parent, std::vector<PendingRead>& reads, int depth,
                    GameObject* templateRoot);
  void runCreationHooks(GameObject& root);
  void awakeComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void updateComponents();
  void flushDestroyed();
  void collectSubtree(GameObject& root, std::vector<GameObject*>& out);
  void releaseObjects(const std::vector<GameObject*>& batch);
  void changeScene();
  void stepSystems(Phase phase);
  GameObject* adopt(std::unique_ptr<GameObject> object);

  Time time_;
  Random random_;
  Resources resources_;
  Scheduler scheduler_;
  PreferenceStore* prefs_ = nullptr;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;
  std::array<std::vector<System*>, kPhaseCount> systemsIn_;  // in the order they were added

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every live component, in creation order
  // Those of them with an update hook of their own, in the same order: most components
  // (colliders, renderers, widgets) have none, and the per-frame pass need not look at them.
  std::vector<Component*> updating_;
  std::vector<ObjectId> destroyQueue_;
  struct DelayedDestroy {
    ObjectId object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> shutdownHooks_;
  std::vector<std::function<void()>> pauseHooks_;
  std::vector<std::function<void(bool)>> focusListeners_;
  std::string sceneName_;
  std::string sceneFailure_;
  std::string pendingScene_;
  std::vector<PendingRead> pendingReads_;    // scratch of buildTree
  std::vector<ObjectId> updateIds_;          // scratch of updateComponents
  std::vector<GameObject*> activationTree_;  // scratch of activationChanged
  std::vector<ObjectId> activationIds_;
  std::vector<ObjectId> unstarted_;  // components that have not started yet, in creation order
  // What the last look through unstarted_ saw: a waiting component can only start once one
  // joins, or some component or object is switched on or off or moved (most that wait sit in
  // hidden panels, and the look would otherwise cost two id look-ups each, every tick).
  bool unstartedJoined_ = true;
  std::uint64_t enableVersion_ = 0;
  std::uint64_t scannedHierarchy_ = 0;
  std::uint64_t scannedEnable_ = 0;
  std::vector<GameObject*> creationTree_;  // scratch of runCreationHooks
  std::vector<ObjectId> creationIds_;
  std::vector<ObjectId> flushQueue_;  // scratch of flushDestroyed
  std::vector<GameObject*> flushBatch_;
  std::vector<GameObject*> flushSubtree_;
  struct ReleaseScratch {
    std::vector<ObjectId> ids;
    std::vector<Component*> own;
    std::vector<const GameObject*> dying;  // sorted
    std::vector<const Component*> dyingComponents;
    std::vector<Transform*> children;
  };
  ReleaseScratch releaseScratch_;  // scratch of releaseObjects
  bool quit_ = false;
  int exitCode_ = 0;
  bool inTick_ = false;
  bool paused_ = false;
  bool focused_ = true;
};

// Shorthands for game code.
inline Engine& engine() {
  return Engine::current();
}
inline const Time& time() {
  return Engine::current().time();
}

template <class F>
bool Engine::guard(std::string_view what, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    logFailure(what, &e);
  } catch (...) {
    logFailure(what, nullptr);
  }
  return false;
}

template <class F>
bool Engine::guardHook(const Component& c, std::string_view hook, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    logHookFailure(c, hook, &e);
  } catch (...) {
    logHookFailure(c, hook, nullptr);
  }
  return false;
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
  for (const auto& o : objects_) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* c = o->getComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* c : o->getComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace eng
