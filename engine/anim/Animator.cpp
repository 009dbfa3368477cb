/*
 * Binds a parsed controller to its object and plays it. Binding resolves each track to a setter,
 * creates the state behaviours and enters the default state; update() then moves the time, sets
 * the pose, fires the events passed and follows at most one transition. Callbacks and event
 * handlers may jump, rebind or remove the animator in the middle of this, so serial_ is raised by
 * state entries and by unbind(), and code that has called out compares it with its own copy before
 * going on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Nested state changes from enter and exit callbacks that keep jumping would never end.
constexpr int kMaxNestedStateChanges = 16;
// One step fires an event at most this often, however long the step and short the loop.
constexpr int kMaxOccurrencesPerStep = 1000;

const std::string kNoState;

// Calls `fn` for every time `at + k * period` (k = 0, 1, ...) in (from, to], or [from, to]
// when `includeStart`; a period of 0 means the time happens once.
template <class F>
void forEachOccurrence(double at, double period, double from, double to, bool includeStart,
                       F&& fn) {
  if (period <= 0.0) {
    if ((at > from || (includeStart && at == from)) && at <= to) fn(at);
    return;
  }
  // Starts at the first occurrence not before `from` instead of counting up from k = 0. With at
  // 0.25, period 1 and the range (0.5, 2.5], k starts at ceil(0.25) = 1, giving 1.25 and 2.25;
  // 3.25 ends the loop.
  double k = std::max(0.0, std::ceil((from - at) / period));
  for (int n = 0; n < kMaxOccurrencesPerStep; ++n, k += 1.0) {
    const double t = at + k * period;
    if (t > to) break;
    // An occurrence exactly on `from` belonged to the previous step, whose range included its end.
    if (t < from || (t == from && !includeStart)) continue;
    fn(t);
  }
}

}  // namespace

// Setters and behaviours belong to the original's objects, so the copy starts unbound and in no
// state.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), speed(other.speed) {}

Animator::~Animator() = default;

void Animator::setController(const std::string& path) {
  controller = path;
  // Lets a path that failed before be tried again.
  failedPath_.clear();
  bind(AnimationSystem::load(path));
}

const AnimatorController* Animator::controllerData() {
  return ensureBound() ? data_.get() : nullptr;
}

std::string Animator::describe() const {
  std::string out = "Animator on \"" + gameObject().name + "\"";
  if (data_) out += " (" + data_->origin() + ")";
  return out;
}

// Compares paths on each use, so writing the public controller field is enough to rebind: the next
// call that needs the data binds the new path, and an empty path unbinds. A path that failed is
// not loaded again until setController() clears failedPath_ or another failing path takes its
// place there.
bool Animator::ensureBound() {
  if (data_ && boundPath_ == controller) return true;
  if (controller.empty()) {
    if (data_) unbind();
    return false;
  }
  if (failedPath_ == controller) return false;
  try {
    bind(AnimationSystem::load(controller));
    return true;
  } catch (const ContentError& e) {
    failedPath_ = controller;
    // bind() may have thrown half-way through creating behaviours, so whatever it set up is
    // dropped.
    unbind();
    Log::error(describe() + ": controller \"" + controller + "\": " + e.what());
    return false;
  }
}

// Goes back to no state without running exit callbacks. Raising serial_ tells an enterState(),
// fireEvents() or update() in progress that its state is gone.
void Animator::unbind() {
  data_.reset();
  boundPath_.clear();
  // A behaviour may rebind the animator from its own callback: it must outlive that call.
  if (depth_ > 0) {
    for (auto& rt : runtime_) retired_.push_back(std::move(rt));
  }
  runtime_.clear();
  params_.clear();
  current_ = -1;
  time_ = 0.0;
  ++serial_;
}

// Builds runtime_ in the order of the controller's states, so one index serves both, and copies
// parameter defaults in the order findParameter() counts. Bound tracks point into the clip, which
// data_ keeps alive.
void Animator::bind(std::shared_ptr<const AnimatorController> data) {
  unbind();
  data_ = std::move(data);
  // Set before enterState(), whose callbacks may call back in: with the paths equal, ensureBound()
  // sees a finished binding and does not bind again.
  boundPath_ = controller;
  for (const auto& [name, value] : data_->parameters()) params_.push_back(value);
  runtime_.resize(data_->states().size());
  for (std::size_t i = 0; i < runtime_.size(); ++i) {
    const AnimState& state = data_->states()[i];
    StateRuntime& rt = runtime_[i];
    for (const AnimBehaviourSpec& entry : state.behaviours) rt.behaviours.push_back(entry.create());
    if (!state.clip) continue;
    for (const AnimTrack& track : state.clip->tracks) {
      // A broken track is reported once here and left out; the rest of the clip still plays.
      Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
      if (!t) {
        Log::error(describe() + ": state \"" + state.name + "\": no object at \"" + track.path +
                   "\" for its \"" + track.property + "\" track");
        continue;
      }
      AnimSetter setter = AnimProperties::bind(track.property, t->gameObject());
      if (!setter) {
        Log::error(describe() + ": state \"" + state.name + "\": \"" + t->gameObject().name +
                   "\" has nothing that takes \"" + track.property + "\"");
        continue;
      }
      rt.tracks.push_back({&track, std::move(setter)});
    }
  }
  enterState(data_->defaultState());
}

void Animator::awake() {
  ensureBound();
}

// Without an animation system, only direct update() calls advance the animator.
void Animator::onEnable() {
  if (auto* system = engine().system<AnimationSystem>()) system->animatorEnabled(*this);
}

void Animator::onDisable() {
  if (auto* system = engine().system<AnimationSystem>()) system->animatorDisabled(*this);
}

// Gives an index into params_, or -1 with one warning per name, whichever way the lookup fails. It
// may bind the controller first, and so enter its default state.
int Animator::parameterIndex(std::string_view name) {
  if (!ensureBound()) {
    if (warned_.insert(std::string(name)).second) {
      Log::warning(describe() + ": no controller for parameter \"" + std::string(name) + "\"");
    }
    return -1;
  }
  const int index = data_->findParameter(name);
  if (index < 0 && warned_.insert(std::string(name)).second) {
    Log::warning(describe() + ": no parameter \"" + std::string(name) + "\"");
  }
  return index;
}

void Animator::setBool(std::string_view name, bool value) {
  const int index = parameterIndex(name);
  if (index >= 0) params_[static_cast<std::size_t>(index)] = value;
}

bool Animator::getBool(std::string_view name) {
  const int index = parameterIndex(name);
  return index >= 0 && params_[static_cast<std::size_t>(index)];
}

bool Animator::hasParameter(std::string_view name) {
  return ensureBound() && data_->findParameter(name) >= 0;
}

bool Animator::hasState(std::string_view state) {
  return ensureBound() && data_->findState(state) >= 0;
}

bool Animator::play(std::string_view state) {
  if (!ensureBound()) {
    Log::error(describe() + ": cannot play \"" + std::string(state) + "\" without a controller");
    return false;
  }
  const int index = data_->findState(state);
  if (index < 0) {
    Log::error(describe() + ": no state \"" + std::string(state) + "\"");
    return false;
  }
  enterState(index);
  return true;
}

const std::string& Animator::currentStateName() const {
  if (!data_ || current_ < 0) return kNoState;
  return data_->states()[static_cast<std::size_t>(current_)].name;
}

// cycleLength() is above 0, so the division holds: 3 seconds into a 2-second clip gives 1.5.
float Animator::normalizedTime() const {
  if (!data_ || current_ < 0) return 0.0f;
  const AnimState& state = data_->states()[static_cast<std::size_t>(current_)];
  return static_cast<float>(time_ / state.cycleLength());
}

// Runs the old state's exit callbacks, switches, poses the new state at time 0, then runs its
// enter callbacks. A callback may itself call play(): the inner entry raises serial_, the outer
// one sees that and stops, so the last jump wins.
void Animator::enterState(int state) {
  if (depth_ >= kMaxNestedStateChanges) {
    Log::error(describe() + ": state changes from state callbacks nest too deeply; staying in \"" +
               currentStateName() + "\"");
    return;
  }
  ++depth_;
  // Hold the controller: a callback may rebind or unbind this animator.
  const auto data = data_;
  unsigned serial = ++serial_;
  // A jump from inside an exit callback skips this block, so the old state is not exited twice.
  if (current_ >= 0 && !exiting_) {
    exiting_ = true;
    for (auto& b : runtime_[static_cast<std::size_t>(current_)].behaviours) {
      Engine::guard("StateMachineBehaviour.onStateExit", [&] { b->onStateExit(*this); });
      if (serial_ != serial) break;
    }
    exiting_ = false;
    if (serial_ != serial) {  // an exit callback jumped elsewhere; its jump stands
      // retired_ can go only when the outermost entry ends, since an outer loop may still be
      // inside one of those behaviours.
      if (--depth_ == 0) retired_.clear();
      return;
    }
  }
  current_ = state;
  time_ = 0.0;
  fresh_ = true;
  serial = ++serial_;
  sample();
  for (auto& b : runtime_[static_cast<std::size_t>(state)].behaviours) {
    Engine::guard("StateMachineBehaviour.onStateEnter", [&] { b->onStateEnter(*this); });
    if (serial_ != serial) break;
  }
  if (--depth_ == 0) retired_.clear();
}

// A looping clip wraps the time: 5 seconds into a 2-second clip samples at 1. Otherwise the last
// pose holds. time_ itself keeps growing, because normalizedTime() and the exit times count
// passes.
void Animator::sample() {
  if (!data_ || current_ < 0) return;
  const AnimState& state = data_->states()[static_cast<std::size_t>(current_)];
  if (!state.clip) return;
  double t = time_;
  if (state.clip->loop && state.clip->length > 0.0f) {
    t = std::fmod(t, static_cast<double>(state.clip->length));
  } else {
    t = std::min(t, static_cast<double>(state.clip->length));
  }
  for (const BoundTrack& bt : runtime_[static_cast<std::size_t>(current_)].tracks) {
    bt.setter(bt.track->sample(static_cast<float>(t)));
  }
}

// With a component type named, only its first instance on the object is a target; otherwise each
// component whose type has the operation is. Targets are collected as ids and looked up again one
// by one, since a handler may remove components.
void Animator::callEvent(const AnimEvent& event) {
  // The list keeps its storage from event to event; taken while the handlers run, so a nested
  // event makes one of its own.
  std::vector<ObjectId> targets = std::move(targetsScratch_);
  targets.clear();
  const ObjectId self = id();
  const TypeInfo* wanted = event.component.empty() ? nullptr : TypeRegistry::find(event.component);
  for (const auto& c : gameObject().components()) {
    if (wanted) {
      if (wanted->isInstance(*c)) {
        targets.push_back(c->id());
        break;
      }
      continue;
    }
    const TypeInfo* type = TypeRegistry::typeOf(*c);
    if (type && type->operation(event.operation)) targets.push_back(c->id());
  }
  if (targets.empty()) {
    Log::error(describe() + ": event \"" + event.operation + "\" in state \"" + currentStateName() +
               "\": " +
               (wanted ? "no " + event.component + " on the object"
                       : "no component of the object has that operation"));
    return;
  }
  for (ObjectId target : targets) {
    if (auto* c = static_cast<Component*>(Object::find(target))) {
      engine().callOperation(*c, event.operation);
    }
  }
  // A handler may have removed this animator, so no member is touched before the id is found
  // again.
  if (Object::find(self) == this) targetsScratch_ = std::move(targets);
}

void Animator::fireEvents(double from, double to, bool includeStart, unsigned serial) {
  const AnimState& state = data_->states()[static_cast<std::size_t>(current_)];
  if (!state.clip || state.clip->events.empty()) return;
  const auto clip = state.clip;  // the events outlive a rebind from inside a handler
  // In a 2-second loop an event at 0.5 is due at 0.5, 2.5 and 4.5; without looping it is due once.
  const double period = clip->loop ? static_cast<double>(clip->length) : 0.0;
  // Occurrences in time order across events, so a long step keeps the clip's order. The list
  // keeps its storage from step to step, taken while the handlers run.
  std::vector<Due> due = std::move(dueScratch_);
  due.clear();
  for (const AnimEvent& e : clip->events) {
    forEachOccurrence(e.time, period, from, to, includeStart, [&](double t) {
      due.push_back({t, &e});
    });
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.time < b.time; });
  const ObjectId self = id();
  for (const Due& d : due) {
    callEvent(*d.event);
    // A handler that removed this animator ends the step, and so does one that jumped to
    // another state.
    if (Object::find(self) != this) return;
    if (serial_ != serial) break;
  }
  dueScratch_ = std::move(due);
}

// An empty list holds, leaving the decision to the exit time.
bool Animator::conditionsHold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    const int index = data_->findParameter(c.parameter);
    if (index < 0 || params_[static_cast<std::size_t>(index)] != c.equals) return false;
  }
  return true;
}

// Times here count in cycles. For exitTime 0.75 on a looping clip, a step from 1.5 to 1.8 crosses
// 1.75 and counts, while one from 1.8 to 2.5 does not. With exitTime 1.5, a step ending at 1.5 or
// later counts.
bool Animator::exitTimeReached(const AnimTransition& t, double fromNorm, double toNorm,
                               bool includeStart) const {
  if (!t.hasExitTime) return true;
  const AnimState& state = data_->states()[static_cast<std::size_t>(current_)];
  // An exit time inside a looping clip's cycle comes round again on every pass; otherwise
  // once it is reached it stays reached.
  if (state.loops() && t.exitTime < 1.0f) {
    bool crossed = false;
    forEachOccurrence(t.exitTime, 1.0, fromNorm, toNorm, includeStart,
                      [&](double) { crossed = true; });
    return crossed;
  }
  return toNorm >= t.exitTime;
}

// The first match wins, any-state transitions before the state's own, each in list order.
int Animator::pickTransition(double fromNorm, double toNorm, bool includeStart) const {
  for (const AnimTransition& t : data_->anyStateTransitions()) {
    if (t.target == current_ && !t.canTransitionToSelf) continue;
    if (conditionsHold(t) && exitTimeReached(t, fromNorm, toNorm, includeStart)) return t.target;
  }
  for (const AnimTransition& t : data_->states()[static_cast<std::size_t>(current_)].transitions) {
    if (conditionsHold(t) && exitTimeReached(t, fromNorm, toNorm, includeStart)) return t.target;
  }
  return -1;
}

void Animator::update(float dt) {
  if (!ensureBound() || current_ < 0) return;
  const AnimState& state = data_->states()[static_cast<std::size_t>(current_)];
  // Negative dt or speed counts as 0, so time does not run backwards. With dt 0.5, speed 2 and a
  // state speed of 0.5, the step is 0.5 seconds.
  const double step = static_cast<double>(std::max(0.0f, dt)) *
                      static_cast<double>(std::max(0.0f, speed)) * state.speed;
  const double from = time_;
  // Read and cleared before events fire, because a handler that jumps sets fresh_ again for the
  // new state.
  const bool includeStart = fresh_;
  fresh_ = false;
  time_ += step;
  const unsigned serial = serial_;
  sample();
  const ObjectId self = id();
  fireEvents(from, time_, includeStart, serial);
  // `state` may refer to freed data once the handlers have run, so a removed, jumped or rebound
  // animator stops here. The id test comes first because the others read members.
  if (Object::find(self) != this || serial_ != serial || !data_) return;
  const double length = state.cycleLength();
  const int next = pickTransition(from / length, time_ / length, includeStart);
  // Time left over past the exit point is dropped: the new state starts at 0.
  if (next >= 0) enterState(next);
}

}  // namespace eng
