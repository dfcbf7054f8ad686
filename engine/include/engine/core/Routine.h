#pragma once
// Routines: C++20 coroutines owned by a component and stepped by the engine once per frame.
//
//   Routine CoEnd() { co_await Wait(2.0f); ...; co_await WaitUntil([&] { return done; }); }
//   StartRoutine(CoEnd());
//
// A routine runs synchronously up to its first co_await when started. Waits:
//   Wait(s)          game seconds (scaled). The wait counts from the game time of the frame in which
//                    it began and resumes in the routine phase of the first frame whose game time is
//                    at least that plus s (so a chain of waits drifts by up to a frame each, as a
//                    frame-stepped game clock must). Wait(0) resumes on the next frame.
//   WaitRealtime(s)  unscaled real seconds since start, same rule.
//   WaitFixed()      resumes right after the next physics step (inside the fixed phase).
//   WaitUntil(f)     checked in each frame's routine phase, starting with the next frame.
//   co_await Other() runs the other routine to its end first (resuming the caller in the routine
//                    phase of the frame where it ended or the next one).
// A routine dies with its owner: when the owner is destroyed, its object is deactivated, or
// StopRoutine/StopAllRoutines is called. Dying destroys the coroutine frame (locals' destructors run).
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* link = nullptr;  // the scheduled routine this frame runs inside
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine inside another runs it to completion first. Control passes between a
  // routine and the one it awaits through the scheduler's resume loop, not by returning a handle
  // from await_suspend: the browser build's compiler cannot make that a tail call, so a long chain
  // would grow the stack there.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

// Identifies a started routine for StopRoutine; empty when the routine has ended.
class RoutineId {
 public:
  RoutineId() = default;
  bool Running() const;
  explicit operator bool() const { return Running(); }

 private:
  friend class RoutineScheduler;
  friend class Component;
  std::weak_ptr<detail::RoutineState> state_;
};

struct WaitAwaiter {
  enum class Kind { GameTime, RealTime, Fixed, Until };
  Kind kind;
  float seconds = 0;
  std::function<bool()> until;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) {
  return {WaitAwaiter::Kind::GameTime, seconds, {}};
}
inline WaitAwaiter WaitRealtime(float seconds) {
  return {WaitAwaiter::Kind::RealTime, seconds, {}};
}
inline WaitAwaiter WaitFixed() {
  return {WaitAwaiter::Kind::Fixed, 0, {}};
}
inline WaitAwaiter WaitUntil(std::function<bool()> f) {
  return {WaitAwaiter::Kind::Until, 0, std::move(f)};
}

}  // namespace engine
