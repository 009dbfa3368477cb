#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace eng {

// Plays an animator controller on its object: keeps the bool parameters, the current state
// and its time; drives the properties of child objects from the state's clip, fires the
// clip's events and the state behaviours, and follows transitions. The animation system
// advances every enabled animator of an active object once per tick; a disabled one keeps
// its state and pose and waits.
class Animator : public Component {
 public:
  Animator() = default;
  // A copy shares the controller and speed and binds on its own.
  Animator(const Animator& other);
  ~Animator() override;

  // Resource path of the controller ("Animators/LevelUI"); bound on first use.
  std::string controller;
  // Multiplies the time of every state.
  float speed = 1.0f;

  // Binds `path` now, entering its default state. Throws ContentError on bad content.
  void setController(const std::string& path);
  // The bound controller, binding it first if needed; null when there is none or it failed
  // (the failure is logged once).
  const AnimatorController* controllerData();

  // Parameters. An unknown name is logged once per animator; reading it gives false.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  bool hasParameter(std::string_view name);

  // Jumps to `state` now, from its beginning, even when it is the current state: exit
  // callbacks of the old state, then the new state's pose at time 0 and its enter callbacks.
  // An unknown state is logged and changes nothing; the result says whether it jumped.
  bool play(std::string_view state);
  bool hasState(std::string_view state);

  // This animator's first behaviour of type T, from any state; null when there is none.
  template <class T>
  T* getBehaviour() {
    ensureBound();
    for (auto& rt : runtime_) {
      for (auto& b : rt.behaviours) {
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
      }
    }
    return nullptr;
  }

  // "" while no controller is bound.
  const std::string& currentStateName() const;
  // Seconds played in the current state (after speeds), and that over its cycle length:
  // 1 at the end of the first pass, 2.5 half-way through a looping clip's third pass.
  float stateTime() const { return static_cast<float>(time_); }
  float normalizedTime() const;

  // Advances by `dt` seconds of game time, whether enabled or not (tools, tests and a
  // zero-second refresh of the pose use it): the clip's pose, its events passed on the way,
  // then at most one transition.
  void update(float dt);
  using Component::update;

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller).field("speed", &Animator::speed);
  }

 private:
  struct BoundTrack {
    const AnimTrack* track = nullptr;
    AnimSetter setter;
  };
  struct StateRuntime {
    std::vector<BoundTrack> tracks;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };

  bool ensureBound();
  void bind(std::shared_ptr<const AnimatorController> data);
  void unbind();
  void enterState(int state);
  void sample();
  void fireEvents(double from, double to, bool includeStart, unsigned serial);
  void callEvent(const AnimEvent& event);
  struct Due {
    double time;
    const AnimEvent* event;
  };
  std::vector<Due> dueScratch_;
  std::vector<ObjectId> targetsScratch_;
  bool conditionsHold(const AnimTransition& t) const;
  bool exitTimeReached(const AnimTransition& t, double fromNorm, double toNorm,
                       bool includeStart) const;
  int pickTransition(double fromNorm, double toNorm, bool includeStart) const;
  int parameterIndex(std::string_view name);
  std::string describe() const;

  std::shared_ptr<const AnimatorController> data_;
  std::string boundPath_;   // what data_ was loaded from
  std::string failedPath_;  // last path that failed to bind, so it is reported once
  std::vector<bool> params_;
  std::vector<StateRuntime> runtime_;
  std::vector<StateRuntime> retired_;  // behaviours unbound while one of them was running
  int current_ = -1;
  double time_ = 0.0;
  bool fresh_ = false;   // no step since entering: events at time 0 are still due
  unsigned serial_ = 0;  // changes with every state entry, so callers notice a jump
  bool exiting_ = false;
  int depth_ = 0;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
