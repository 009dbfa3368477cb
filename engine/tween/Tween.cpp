/*
 * Moves tweens along their time lines and lets a sequence drive others. goTo() counts nested
 * passes around moveTo(), which turns a time into finished loops plus a position in the current
 * one and hands both to applyAt() through setLoopPosition(). A sequence's applyAt() calls goTo()
 * on its parts, so nested sequences follow the same path. Callbacks run in the middle of a pass
 * and may kill, complete or extend what is running, so the code checks interrupted() after them
 * and works on copies.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Accumulated frame times land a hair short of a loop's end; this much counts as there.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Tween::bind(GameObject& owner, const void* target, ObjectId guard) {
  owner_ = Ref<GameObject>(&owner);
  target_ = target ? target : &owner;
  guard_ = guard;
}

bool Tween::alive() const {
  if (!owner_) return false;
  return guard_.isNull() || Object::find(guard_) != nullptr;
}

// Loops below one count as one: delay 0.5, duration 2 and 3 loops give 6.5, and 0 loops give 2.5.
double Tween::fullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) +
         static_cast<double>(std::max(duration, 0.0f)) * static_cast<double>(std::max(loops, 1));
}

float Tween::easedFraction(double position) const {
  // Without a duration the value is at its end at once, and the division below is avoided.
  if (duration <= 0.0f) return 1.0f;
  return evaluateEase(ease, static_cast<float>(position / duration), overshoot);
}

void Tween::fire(const std::function<void()>& fn) {
  if (fn && alive()) Engine::guard("tween callback", fn);
}

void Tween::setLoopPosition(double p, int loopIndex, bool withCallbacks) {
  // Odd yoyo loops are mirrored: with duration 2, 0.5 seconds into loop 1 is applied at 1.5, and
  // that loop's end at 0.
  const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
  applyAt(backwards ? duration - p : p, loopIndex, withCallbacks);
}

void Tween::kill(bool complete) {
  // Must come before killed_ is set, since complete() does nothing on an inactive tween.
  if (complete) this->complete(true);
  killed_ = true;
}

void Tween::complete(bool withCallbacks) {
  if (!isActive()) return;
  if (passes_ > 0) {
    // A later quiet request does not take back one that wanted callbacks.
    if (withCallbacks || completeAsked_ == CompleteAsked::No) {
      completeAsked_ = withCallbacks ? CompleteAsked::WithCallbacks : CompleteAsked::Quietly;
    }
    return;
  }
  if (!alive()) {
    killed_ = true;
    return;
  }
  if (loops >= 0) {
    goTo(fullDuration(), withCallbacks);
    completed_ = true;
    return;
  }
  // Endless: finish the loop under way and stop there.
  if (!started_) {
    started_ = true;
    begin();
  }
  setLoopPosition(duration, completedLoops_, withCallbacks);
  completed_ = true;
  if (withCallbacks) {
    fire(onStepComplete);
    fire(onComplete);
  }
}

void Tween::goTo(double time, bool withCallbacks) {
  // A counter rather than a flag, because a callback may call goTo() on this same tween; only the
  // outermost pass carries out a postponed completion.
  ++passes_;
  moveTo(time, withCallbacks);
  --passes_;
  if (passes_ == 0 && completeAsked_ != CompleteAsked::No) {
    const bool callbacks = completeAsked_ == CompleteAsked::WithCallbacks;
    completeAsked_ = CompleteAsked::No;
    complete(callbacks);
  }
}

void Tween::moveTo(double time, bool withCallbacks) {
  if (killed_ || !alive()) return;
  // A finished tween ignores later times, but an earlier one goes through so that a sequence can
  // run it backwards.
  if (completed_ && time >= elapsed_) return;
  elapsed_ = time;
  if (time < 0.0) time = 0.0;
  if (time + kEpsilon < delay) {
    // Back inside the delay (a sequence rewinding): show the start again.
    if (started_) {
      // started_ stays true, so begin() does not run again and the captured start values are kept.
      completedLoops_ = 0;
      completed_ = false;
      setLoopPosition(0.0, 0, false);
    }
    return;
  }
  if (!started_) {
    started_ = true;
    begin();
    if (withCallbacks) fire(onStart);
    if (interrupted()) return;
  }

  const int total = loops < 0 ? -1 : std::max(loops, 1);
  const double local = std::max(0.0, time - delay);
  int reached = 0;
  double p = 0.0;
  if (duration <= 0.0f) {
    // With no duration a finite tween reaches all its loops at once; an endless one stays at its
    // count, or the loop below would have no end.
    reached = total < 0 ? completedLoops_ : total;
  } else {
    // With duration 2, a local time of 4.5 gives 2 finished loops and p = 0.5; 3.9999995 also
    // counts as 2, and p is held at 0 instead of going negative.
    reached = static_cast<int>(std::floor((local + kEpsilon) / duration));
    if (total >= 0 && reached >= total) {
      reached = total;
    } else {
      p = std::max(0.0, local - static_cast<double>(reached) * duration);
    }
  }

  if (reached < completedLoops_) {
    // Driven backwards by a sequence: loops are undone without callbacks.
    completedLoops_ = reached;
    completed_ = false;
  }
  // Each loop passed is put at its end and reported separately, so one long step over three loops
  // fires onStepComplete three times.
  while (completedLoops_ < reached) {
    setLoopPosition(duration, completedLoops_, withCallbacks);
    ++completedLoops_;
    if (withCallbacks) fire(onStepComplete);
    if (!isActive()) return;
    if (total >= 0 && completedLoops_ >= total) {
      completeAsked_ = CompleteAsked::No;  // the end it may have asked for is here
      completed_ = true;
      if (withCallbacks) fire(onComplete);
      // Returns before the position is applied below, where p is 0 and would put a restarting
      // tween back at its start.
      return;
    }
    if (interrupted()) return;
    if (loopType != LoopType::Yoyo) rewind(completedLoops_);
  }
  setLoopPosition(p, completedLoops_, withCallbacks);
  if (withCallbacks) fire(onUpdate);
}

// ---------------------------------------------------------------- sequences

void Sequence::add(double at, const std::shared_ptr<Tween>& tween) {
  if (!tween || tween.get() == this) return;
  tween->parent_ = this;
  // Inside a time line a tween must end.
  if (tween->loops < 0) tween->loops = 1;
  items_.push_back({at, tween});
  orderDirty_ = true;
  // Measured once, here: a part's delay, duration and loops need to be set before it is added. The
  // endless case is removed above because it would make this infinite.
  duration = std::max(duration, static_cast<float>(at + tween->fullDuration()));
}

void Sequence::append(const std::shared_ptr<Tween>& tween) {
  // Taken before add() lengthens the time line: after appending tweens of 2 and 3 seconds it is 2,
  // where join() then places the next one.
  lastStart_ = duration;
  add(duration, tween);
}

void Sequence::join(const std::shared_ptr<Tween>& tween) {
  add(lastStart_, tween);
}

void Sequence::insert(float at, const std::shared_ptr<Tween>& tween) {
  add(std::max(at, 0.0f), tween);
}

void Sequence::appendInterval(float seconds) {
  duration += std::max(seconds, 0.0f);
}

void Sequence::prependInterval(float seconds) {
  seconds = std::max(seconds, 0.0f);
  for (Item& i : items_) i.start += seconds;
  for (Callback& c : callbacks_) c.at += seconds;
  orderDirty_ = true;
  lastStart_ += seconds;
  duration += seconds;
}

void Sequence::appendCallback(std::function<void()> fn) {
  callbacks_.push_back({duration, std::move(fn)});
  orderDirty_ = true;
}

void Sequence::insertCallback(float at, std::function<void()> fn) {
  callbacks_.push_back({std::max(at, 0.0f), std::move(fn)});
  orderDirty_ = true;
  duration = std::max(duration, at);
}

// Entries hold indices rather than pointers, so they stay valid when the vectors grow. The stable
// sort keeps parts of the same kind and time in the order they were added.
const std::vector<Sequence::Entry>& Sequence::order() {
  if (!orderDirty_) return order_;
  order_.clear();
  for (std::size_t i = 0; i < callbacks_.size(); ++i) order_.push_back({callbacks_[i].at, true, i});
  for (std::size_t i = 0; i < items_.size(); ++i) order_.push_back({items_[i].start, false, i});
  std::stable_sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
    if (a.at != b.at) return a.at < b.at;
    return a.isCallback && !b.isCallback;
  });
  orderDirty_ = false;
  return order_;
}

void Sequence::applyAt(double pos, int, bool withCallbacks) {
  const double prev = cursor_;
  // Set before any callback runs, so a nested pass measures from here.
  cursor_ = pos;
  // A copy, since a callback may add to this sequence; kept from one pass to the next (and
  // taken, so that a nested pass makes its own).
  std::vector<Entry> entries = std::move(pass_);
  const std::vector<Entry>& current = order();
  entries.assign(current.begin(), current.end());
  applyEntries(entries, prev, pos, withCallbacks);
  pass_ = std::move(entries);
}

void Sequence::applyEntries(const std::vector<Entry>& entries, double prev, double pos,
                            bool withCallbacks) {
  if (pos >= prev) {
    for (const Entry& e : entries) {
      if (e.isCallback) {
        const double at = callbacks_[e.index].at;
        // The cursor starts at -1, which lets a callback at time 0 fire on the first pass.
        if (withCallbacks && at > prev && at <= pos + kEpsilon) {
          // A copy: the callback may add to this sequence, moving what it was stored in.
          const std::function<void()> fn = callbacks_[e.index].fn;
          fire(fn);
        }
      } else {
        // The copy shares ownership of the tween, so it outlives any growth of items_ during its
        // callbacks.
        const Item item = items_[e.index];
        if (pos + kEpsilon < item.start) continue;
        // A part already passed is sent to its own end: starting at 1 and lasting 2, it gets 2
        // when pos is 5.
        item.tween->goTo(std::min(pos - item.start, item.tween->fullDuration()), withCallbacks);
      }
      if (interrupted()) return;
    }
  } else {
    // Latest first, so where two tweens change the same value, the earlier one writes last and its
    // value stands.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (it->isCallback) {
        const double at = callbacks_[it->index].at;
        if (withCallbacks && at >= pos && at < prev) {
          const std::function<void()> fn = callbacks_[it->index].fn;
          fire(fn);
        }
      } else {
        const Item item = items_[it->index];
        // Parts not yet started are left alone, as goTo() could make them capture start values
        // now.
        if (item.tween->hasStarted()) item.tween->goTo(std::max(0.0, pos - item.start), false);
      }
      if (interrupted()) return;
    }
  }
}

void Sequence::rewind(int) {
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i].tween->hasStarted()) items_[i].tween->goTo(0.0, false);
  }
  // Lets callbacks at time 0 fire again in the next loop.
  cursor_ = -1.0;
}

}  // namespace eng
