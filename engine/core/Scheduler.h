#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

// Delayed calls and timed routines, both owned by a component: when the owner is destroyed
// they are dropped without running, so nothing ever calls back into a dead object.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Runs `fn` after `delay` seconds of game time (at the earliest on the next tick); with
  // `repeat` > 0 it runs again every `repeat` seconds until cancelled.
  void invoke(ObjectId owner, std::string name, double now, double delay, std::function<void()> fn,
              double repeat = 0.0);
  void cancelInvoke(ObjectId owner, std::string_view name);
  void cancelInvokes(ObjectId owner);
  bool isInvoking(ObjectId owner, std::string_view name) const;

  // Runs the routine now until its first wait.
  void startRoutine(ObjectId owner, std::string name, Routine routine, double now,
                    std::int64_t frame);
  void stopRoutine(ObjectId owner, std::string_view name);
  void stopRoutines(ObjectId owner);
  bool isRunning(ObjectId owner, std::string_view name) const;
  std::size_t routineCount() const { return routines_.size(); }

  // Runs the calls that are due and resumes the routines whose wait is over.
  void run(double now, std::int64_t frame);
  void clear();

 private:
  // What a call does, shared so that running it takes no copy of the function or its name.
  struct Action {
    std::string name;
    std::function<void()> fn;
  };
  struct Call {
    ObjectId owner;
    std::shared_ptr<const Action> action;
    double due;
    double repeat;
    std::uint64_t order;
    bool cancelled = false;
  };
  struct Running {
    ObjectId owner;
    std::shared_ptr<const std::string> name;  // shared: a routine is copied at every resume
    Routine::Handle handle;
    double wakeAt = 0.0;
    std::int64_t wakeFrame = 0;
    bool stopped = false;
    bool resuming = false;
  };

  // Resumes one routine; returns false once it has finished (or failed).
  bool resume(Running& r, double now, std::int64_t frame);
  void prune();

  std::vector<Call> calls_;
  std::vector<Running> routines_;
  // Scratch of run(), kept from tick to tick.
  std::vector<std::pair<double, std::uint64_t>> dueScratch_;
  std::vector<Routine::Handle> handleScratch_;
  std::uint64_t nextOrder_ = 0;
  bool running_ = false;
};

}  // namespace eng
