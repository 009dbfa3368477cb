#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Game time is a sum of ticks; a wait that lands exactly on a tick must not slip a frame.
constexpr double kEpsilon = 1e-9;
}  // namespace

Scheduler::~Scheduler() {
  clear();
}

void Scheduler::clear() {
  for (auto& r : routines_) {
    if (r.handle && !r.resuming) r.handle.destroy();
  }
  routines_.clear();
  calls_.clear();
}

void Scheduler::invoke(ObjectId owner, std::string name, double now, double delay,
                       std::function<void()> fn, double repeat) {
  calls_.push_back(Call{owner,
                        std::make_shared<const Action>(Action{std::move(name), std::move(fn)}),
                        now + std::max(0.0, delay), repeat, nextOrder_++});
}

void Scheduler::cancelInvoke(ObjectId owner, std::string_view name) {
  for (auto& c : calls_) {
    if (c.owner == owner && c.action->name == name) c.cancelled = true;
  }
}

void Scheduler::cancelInvokes(ObjectId owner) {
  for (auto& c : calls_) {
    if (c.owner == owner) c.cancelled = true;
  }
}

bool Scheduler::isInvoking(ObjectId owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && c.action->name == name;
  });
}

void Scheduler::startRoutine(ObjectId owner, std::string name, Routine routine, double now,
                             std::int64_t frame) {
  Routine::Handle h = routine.release();
  if (!h) return;
  routines_.push_back(
      Running{owner, std::make_shared<const std::string>(std::move(name)), h, now, frame});
  // Index, not reference: the routine may start others and grow the vector.
  const std::size_t index = routines_.size() - 1;
  Running copy = routines_[index];
  copy.resuming = true;
  routines_[index].resuming = true;
  const bool alive = resume(copy, now, frame);
  // Find it again by handle: the vector may have moved while it ran.
  for (auto& r : routines_) {
    if (r.handle == h) {
      r.resuming = false;
      r.wakeAt = copy.wakeAt;
      r.wakeFrame = copy.wakeFrame;
      if (!alive || r.stopped) {
        h.destroy();
        r.handle = {};
      }
      break;
    }
  }
  if (!running_) prune();
}

bool Scheduler::resume(Running& r, double now, std::int64_t frame) {
  r.handle.resume();
  auto& promise = r.handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      Log::error("routine \"" + *r.name + "\" failed: " + e.what());
    } catch (...) {
      Log::error("routine \"" + *r.name + "\" failed");
    }
    return false;
  }
  if (r.handle.done()) return false;
  if (promise.waitFrame) {
    r.wakeFrame = frame + 1;
    r.wakeAt = now;
  } else {
    r.wakeAt = now + promise.waitSeconds;
    r.wakeFrame = frame + 1;
  }
  return true;
}

void Scheduler::stopRoutine(ObjectId owner, std::string_view name) {
  for (auto& r : routines_) {
    if (r.owner == owner && *r.name == name) r.stopped = true;
  }
  if (!running_) prune();
}

void Scheduler::stopRoutines(ObjectId owner) {
  for (auto& r : routines_) {
    if (r.owner == owner) r.stopped = true;
  }
  if (!running_) prune();
}

bool Scheduler::isRunning(ObjectId owner, std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const Running& r) {
    return !r.stopped && r.handle && r.owner == owner && *r.name == name;
  });
}

void Scheduler::prune() {
  for (auto& r : routines_) {
    if (r.handle && !r.resuming && (r.stopped || !Object::find(r.owner))) {
      r.handle.destroy();
      r.handle = {};
    }
  }
  std::erase_if(routines_, [](const Running& r) { return !r.handle; });
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::run(double now, std::int64_t frame) {
  // Most ticks have nothing waiting at all.
  if (calls_.empty() && routines_.empty()) return;
  running_ = true;
  // Calls: those due now, in the order they fall due; calls made while these run wait for the
  // next tick even with no delay.
  std::vector<std::pair<double, std::uint64_t>> due = std::move(dueScratch_);
  due.clear();
  for (const auto& c : calls_) {
    if (!c.cancelled && c.due <= now + kEpsilon) due.emplace_back(c.due, c.order);
  }
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) {
    const std::uint64_t order = entry.second;
    auto it =
        std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    if (!Object::find(it->owner)) {
      it->cancelled = true;
      continue;
    }
    // Held here: the call may schedule others and move the list.
    const std::shared_ptr<const Action> action = it->action;
    if (it->repeat > 0.0) {
      it->due += it->repeat;
    } else {
      it->cancelled = true;
    }
    try {
      action->fn();
    } catch (const std::exception& e) {
      Log::error("delayed call \"" + action->name + "\" failed: " + e.what());
    } catch (...) {
      Log::error("delayed call \"" + action->name + "\" failed");
    }
  }
  dueScratch_ = std::move(due);

  // Routines: each one due is resumed once; routines started meanwhile first run at start.
  std::vector<Routine::Handle> handles = std::move(handleScratch_);
  handles.clear();
  for (const auto& r : routines_) {
    if (r.handle && !r.stopped) handles.push_back(r.handle);
  }
  for (Routine::Handle h : handles) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const Running& r) { return r.handle == h; });
    if (it == routines_.end() || it->stopped) continue;
    if (!Object::find(it->owner)) {
      it->stopped = true;
      continue;
    }
    if (frame < it->wakeFrame || now + kEpsilon < it->wakeAt) continue;
    Running copy = *it;
    it->resuming = true;
    const bool alive = resume(copy, now, frame);
    it = std::find_if(routines_.begin(), routines_.end(),
                      [&](const Running& r) { return r.handle == h; });
    it->resuming = false;
    it->wakeAt = copy.wakeAt;
    it->wakeFrame = copy.wakeFrame;
    if (!alive) it->stopped = true;
  }
  handleScratch_ = std::move(handles);
  running_ = false;
  prune();
}

}  // namespace eng
