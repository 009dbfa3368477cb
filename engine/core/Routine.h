#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

// A timed routine: a C++20 coroutine that runs on the engine's main thread and waits in game
// time. Write one as a member function returning Routine, and start it with
// Engine::startRoutine, which ties it to its owner so it never resumes into a destroyed object.
//
//   eng::Routine Gun::burst() {
//     for (int i = 0; i < 3; ++i) {
//       fireOne();
//       co_await eng::WaitSeconds{0.1f};
//     }
//   }
class Routine {
 public:
  struct promise_type {
    double waitSeconds = 0.0;  // asked for by the last co_await
    bool waitFrame = false;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Waits the given seconds of game time (at least one tick).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = seconds;
    h.promise().waitFrame = false;
  }
  void await_resume() const noexcept {}
};

// Waits for the next tick.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitSeconds = 0.0;
    h.promise().waitFrame = true;
  }
  void await_resume() const noexcept {}
};

}  // namespace eng
