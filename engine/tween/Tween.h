#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType {
  Restart,      // every loop runs from the start value again
  Yoyo,         // every other loop runs backwards, so an even count ends where it began
  Incremental,  // every loop continues from where the last one ended
};

class Sequence;

// One animation over time, bound to the object it animates: when that object (or the
// component it animates) is destroyed, the tween is gone without another call, callbacks
// included. Tweens advance in Phase::Tweens by the tick's deltaTime.
//
// Time line of a tween: `delay`, then `duration` seconds `loops` times (-1: forever). Values
// are captured when the delay is over, so a tween started on a moving object starts from where
// the object is then.
class Tween {
 public:
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // ---- settings ----
  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  float overshoot = kDefaultOvershoot;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  // The end value is added to the start value (where the tween kind allows it).
  bool relative = false;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;  // after each loop
  std::function<void()> onComplete;      // after the last loop

  // What the tween is bound to. `target` identifies it for killing and completing by target
  // (the transform, sprite or widget it changes).
  void bind(GameObject& owner, const void* target, ObjectId guard = {});
  GameObject* owner() const { return owner_.get(); }
  const void* target() const { return target_; }
  // The owner (and the guarded component, if any) still exist.
  bool alive() const;

  // ---- state ----
  bool isActive() const { return !killed_ && !completed_; }
  bool isComplete() const { return completed_; }
  bool isPaused() const { return paused_; }
  bool hasStarted() const { return started_; }
  int completedLoops() const { return completedLoops_; }
  double elapsed() const { return elapsed_; }
  // Delay plus every loop; infinite for endless loops.
  double fullDuration() const;
  bool inSequence() const { return parent_ != nullptr; }

  // ---- control ----
  void pause() { paused_ = true; }
  void play() { paused_ = false; }
  // Stops where it is; with `complete`, jumps to the end first (running the callbacks).
  void kill(bool complete = false);
  // Jumps to the end of the last loop (the end of the current one when it loops forever) and
  // stops, with or without its step and completion callbacks.
  void complete(bool withCallbacks = true);
  // Moves to `time` seconds from the start of the time line.
  void goTo(double time, bool withCallbacks = true);
  void advance(double dt) { goTo(elapsed_ + dt, true); }

 protected:
  // Called once, when the delay is over: capture start values.
  virtual void begin() {}
  // Puts the animated values where they are at `position` seconds into loop `loopIndex` (the
  // direction of a yoyo loop is already applied).
  virtual void applyAt(double position, int loopIndex, bool withCallbacks) = 0;
  // A restarting loop begins again.
  virtual void rewind(int) {}
  float easedFraction(double position) const;
  void fire(const std::function<void()>& fn);

 private:
  friend class Sequence;
  void setLoopPosition(double p, int loopIndex, bool withCallbacks);
  void moveTo(double time, bool withCallbacks);
  // A callback stopped the pass: the tween was killed, completed, or asked to complete.
  bool interrupted() const { return !isActive() || completeAsked_ != CompleteAsked::No; }

  // complete() asked from one of this tween's own callbacks waits until the pass that called
  // the callback has returned, so the tween finishes once, from one place.
  enum class CompleteAsked { No, Quietly, WithCallbacks };
  int passes_ = 0;
  CompleteAsked completeAsked_ = CompleteAsked::No;

  Ref<GameObject> owner_;
  ObjectId guard_;
  const void* target_ = nullptr;
  Sequence* parent_ = nullptr;
  double elapsed_ = 0.0;
  int completedLoops_ = 0;
  bool started_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool paused_ = false;
};

// A tween of one value of type T through a getter and a setter.
template <class T>
class Tweener : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  Tweener(Getter getter, Setter setter, T end)
      : get_(std::move(getter)), set_(std::move(setter)), to_(end) {}

  // Starts from `value` rather than from the current value.
  void setFrom(const T& value) {
    from_ = value;
    fromSet_ = true;
  }
  const T& startValue() const { return from_; }
  const T& endValue() const { return to_; }

 protected:
  void begin() override {
    if (!fromSet_) from_ = get_();
    if (relative) to_ = from_ + to_;
  }
  void applyAt(double position, int loopIndex, bool) override {
    const float f = easedFraction(position);
    if (loopType == LoopType::Incremental) {
      set_(lerp(from_, to_, f + static_cast<float>(loopIndex)));
    } else {
      set_(lerp(from_, to_, f));
    }
  }
  static T lerp(const T& a, const T& b, float f) { return a + (b - a) * f; }

 private:
  Getter get_;
  Setter set_;
  T from_{};
  T to_;
  bool fromSet_ = false;
};

template <>
inline Color Tweener<Color>::lerp(const Color& a, const Color& b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

template <>
inline void Tweener<Color>::begin() {
  if (!fromSet_) from_ = get_();
  if (relative) to_ = {from_.r + to_.r, from_.g + to_.g, from_.b + to_.b, from_.a + to_.a};
}

// A time line of tweens and callbacks, itself a tween (it loops, delays and completes the
// same way). Tweens put into a sequence are driven by it and no longer run on their own.
class Sequence : public Tween {
 public:
  Sequence() { ease = Ease::Linear; }

  // At the end of the time line.
  void append(const std::shared_ptr<Tween>& tween);
  // At the start of the last appended or joined tween.
  void join(const std::shared_ptr<Tween>& tween);
  void insert(float at, const std::shared_ptr<Tween>& tween);
  void appendInterval(float seconds);
  // Shifts everything already in the sequence later by `seconds`.
  void prependInterval(float seconds);
  void appendCallback(std::function<void()> fn);
  void insertCallback(float at, std::function<void()> fn);
  float length() const { return duration; }

 protected:
  void applyAt(double position, int loopIndex, bool withCallbacks) override;
  void rewind(int loopIndex) override;

 private:
  struct Item {
    double start;
    std::shared_ptr<Tween> tween;
  };
  struct Callback {
    double at;
    std::function<void()> fn;
  };
  void add(double at, const std::shared_ptr<Tween>& tween);
  // Parts in time order; at equal times a callback comes before a tween that starts there, so
  // "interval, callback, tween" runs in the order it was written.
  struct Entry {
    double at;
    bool isCallback;
    std::size_t index;
  };
  const std::vector<Entry>& order();
  void applyEntries(const std::vector<Entry>& entries, double prev, double pos, bool withCallbacks);

  std::vector<Item> items_;
  std::vector<Callback> callbacks_;
  std::vector<Entry> order_;
  std::vector<Entry> pass_;  // scratch of applyAt
  bool orderDirty_ = true;
  double lastStart_ = 0.0;
  double cursor_ = -1.0;  // time-line position of the last apply; -1 before the first
};

}  // namespace eng
