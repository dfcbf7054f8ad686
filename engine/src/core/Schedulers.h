#pragma once
// Internal: the routine and delayed-call schedulers driven by the engine's frame.
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
namespace detail {

struct RoutineState {
  Routine::Handle root;
  std::vector<std::coroutine_handle<>> stack;  // root first, innermost awaiting child last
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  WaitAwaiter::Kind kind = WaitAwaiter::Kind::GameTime;
  double deadline = 0;
  long waitFrame = 0;
  std::function<bool()> until;
  bool done = false;
  bool running = false;
  bool killed = false;
  bool transfer = false;  // control passes to the (new) innermost routine on the stack
};

// The routine being resumed right now (awaiters attach their wait to it).
RoutineState*& CurrentRoutine();

}  // namespace detail

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineId Start(Component& owner, Routine routine);
  void Stop(const std::shared_ptr<detail::RoutineState>& s);
  void StopAll(const Component* owner);
  // Resumes every routine whose frame wait is over (routine phase).
  void ResumeFrame();
  // Resumes every routine waiting for a physics step (after each step).
  void ResumeFixed();
  void Clear();
  size_t Count() const { return states_.size(); }

 private:
  void Resume(const std::shared_ptr<detail::RoutineState>& s);
  void Kill(detail::RoutineState& s);
  void Compact();  // drops ended routines; nothing to do unless one ended
  std::vector<std::shared_ptr<detail::RoutineState>> states_;
  bool ended_ = false;  // a routine ended (or was stopped) since the last compaction
};

class InvokeScheduler {
 public:
  void Add(Component& owner, std::string name, double due, float interval);
  void Cancel(const Component* owner, std::string_view name);
  bool Has(const Component* owner, std::string_view name) const;
  void Run();
  void Clear() { calls_.clear(); }

 private:
  struct Call {
    Component* owner;
    std::shared_ptr<LifeToken> token;
    std::string name;
    double due;
    float interval;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
};

}  // namespace engine
