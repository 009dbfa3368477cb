#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimProperty.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"

namespace eng {

struct AnimKey {
  float time = 0.0f;
  AnimValue value{0.0f};
};

// Keyframes of one property of one object below the animator.
struct AnimTrack {
  std::string path;      // child path from the animator's object ("" is the object itself)
  std::string property;  // a registered AnimProperties name
  bool stepped = false;
  std::vector<AnimKey> keys;  // sorted by time, at least one

  // Linear between keys (or held, for stepped properties); the end keys hold outside them.
  AnimValue sample(float time) const;
};

// Calls a named operation of a component on the animator's object when the clip passes
// `time`. Without a component type, every component of the object that has the operation
// is called.
struct AnimEvent {
  float time = 0.0f;
  std::string operation;
  std::string component;
};

struct AnimClip {
  float length = 0.0f;  // seconds; 0 for a pose
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // sorted by time
};

struct AnimCondition {
  std::string parameter;
  bool equals = true;
};

struct AnimTransition {
  int target = -1;                        // state index
  std::vector<AnimCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalised time of the state being left
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimBehaviourSpec {
  std::string type;
  const StateMachineBehaviour::Registration* registration = nullptr;
  Json values;  // field values for a reflected behaviour

  std::unique_ptr<StateMachineBehaviour> create() const;
};

struct AnimState {
  std::string name;
  float speed = 1.0f;
  std::shared_ptr<const AnimClip> clip;  // null for an empty state
  std::vector<AnimTransition> transitions;
  std::vector<AnimBehaviourSpec> behaviours;

  // What normalised time divides by: the clip's length, or one second for an empty state or
  // a pose, so that exit times still mean something there.
  float cycleLength() const;
  bool loops() const { return clip && clip->loop; }
};

// An animator controller as data: bool parameters, states with clips and behaviours, and
// transitions between them. Shared by every animator that uses it; never changed once read.
class AnimatorController {
 public:
  // Reads controller JSON; `origin` names it in errors. Clips given as a resource path are
  // read through `resources`. Throws ContentError naming the state, track or key at fault.
  static std::shared_ptr<const AnimatorController> parse(const Json& data,
                                                         const std::string& origin,
                                                         Resources& resources);

  const std::string& origin() const { return origin_; }
  const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& anyStateTransitions() const { return anyState_; }
  int defaultState() const { return defaultState_; }
  // Index of the state called `name`, or -1.
  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;

 private:
  std::string origin_;
  std::vector<std::pair<std::string, bool>> parameters_;
  std::vector<AnimState> states_;
  std::vector<AnimTransition> anyState_;
  int defaultState_ = 0;
};

}  // namespace eng
