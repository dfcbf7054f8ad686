#include "engine/core/Routine.h"

#include <algorithm>

#include "Schedulers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace detail {
RoutineState*& CurrentRoutine() {
  static RoutineState* current = nullptr;
  return current;
}
}  // namespace detail

Routine Routine::promise_type::get_return_object() {
  return Routine(Handle::from_promise(*this));
}

void Routine::promise_type::unhandled_exception() noexcept {
  LogHookException(HookSite(link ? link->owner : nullptr, "routine"));
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    // Back to the awaiting routine: the resume loop continues with the new innermost one.
    if (p.link) {
      if (!p.link->stack.empty()) p.link->stack.pop_back();
      p.link->transfer = true;
    } else {
      p.continuation.resume();
    }
    return;
  }
  if (p.link) p.link->done = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(std::coroutine_handle<> awaiting) {
  detail::RoutineState* s = detail::CurrentRoutine();
  auto& p = handle_.promise();
  p.continuation = awaiting;
  p.link = s;
  if (s) {
    s->stack.push_back(handle_);
    s->transfer = true;  // the resume loop starts the child next
  } else {
    handle_.resume();  // not scheduled (no routine running): run the child right here
  }
}

bool RoutineId::Running() const {
  auto s = state_.lock();
  return s && !s->done && !s->killed;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) {
  detail::RoutineState* s = detail::CurrentRoutine();
  if (!s) return;
  auto& clock = Engine::Get().GetClock();
  s->kind = kind;
  s->waitFrame = clock.frameCount;
  s->until = std::move(until);
  switch (kind) {
    case Kind::GameTime:
      s->deadline = clock.time + seconds;
      break;
    case Kind::RealTime:
      s->deadline = clock.realtime + seconds;
      break;
    default:
      s->deadline = 0;
      break;
  }
}

// ---- scheduler ----
RoutineScheduler::~RoutineScheduler() {
  Clear();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  RoutineId id;
  Routine::Handle h = routine.Release();
  if (!h) return id;
  auto s = std::make_shared<detail::RoutineState>();
  s->root = h;
  s->stack.push_back(h);
  s->owner = &owner;
  s->ownerToken = owner.Token();
  h.promise().link = s.get();
  states_.push_back(s);
  id.state_ = s;
  Resume(s);
  return id;
}

void RoutineScheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
  if (s->done || s->killed || s->running) return;
  detail::RoutineState* previous = detail::CurrentRoutine();
  detail::CurrentRoutine() = s.get();
  s->running = true;
  // Resume the innermost awaited routine. Awaiting a child pushes it and asks for a transfer; a
  // finishing child pops itself off the stack in its final awaiter (through its `link`) and asks
  // for a transfer back to the routine that awaited it. Either way the loop goes on with the new
  // innermost routine, until one suspends on a wait or the whole routine ends.
  do {
    s->transfer = false;
    s->stack.back().resume();
  } while (s->transfer && !s->killed && !s->done && !s->stack.empty());
  s->running = false;
  detail::CurrentRoutine() = previous;
  if (s->killed || s->done) Kill(*s);
}

void RoutineScheduler::Kill(detail::RoutineState& s) {
  ended_ = true;
  if (s.running) {
    s.killed = true;  // destroyed once it suspends
    return;
  }
  s.killed = true;
  if (s.root) {
    s.root.destroy();  // destroys awaited children through the Routine temporaries they live in
    s.root = nullptr;
  }
  s.stack.clear();
  s.until = nullptr;
}

void RoutineScheduler::Stop(const std::shared_ptr<detail::RoutineState>& s) {
  if (s) Kill(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : states_)
    if (s->owner == owner && !s->killed) Kill(*s);
}

void RoutineScheduler::ResumeFrame() {
  auto& clock = Engine::Get().GetClock();
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = states_[i].get();  // a share is taken only to resume it
    if (s->done || s->killed) continue;
    if (!s->ownerToken->alive) {
      Kill(*s);
      continue;
    }
    if (s->waitFrame >= clock.frameCount) continue;  // waits begun this frame resume next frame
    bool ready = false;
    constexpr double kEps = 1e-6;
    switch (s->kind) {
      case WaitAwaiter::Kind::GameTime:
        ready = clock.time + kEps >= s->deadline;
        break;
      case WaitAwaiter::Kind::RealTime:
        ready = clock.realtime + kEps >= s->deadline;
        break;
      case WaitAwaiter::Kind::Until: {
        ready = true;  // a condition that throws ends the wait
        CallGuarded(HookSite(s->owner, "WaitUntil condition"), [&] { ready = !s->until || s->until(); });
        break;
      }
      case WaitAwaiter::Kind::Fixed:
        ready = false;
        break;
    }
    if (ready) Resume(std::shared_ptr<detail::RoutineState>(states_[i]));
  }
  Compact();
}

void RoutineScheduler::ResumeFixed() {
  size_t n = states_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = states_[i].get();
    if (s->done || s->killed || s->kind != WaitAwaiter::Kind::Fixed) continue;
    if (!s->ownerToken->alive) {
      Kill(*s);
      continue;
    }
    Resume(std::shared_ptr<detail::RoutineState>(states_[i]));
  }
}

void RoutineScheduler::Compact() {
  if (!ended_) return;  // no routine ended since the last pass: the list is as it was
  ended_ = false;
  states_.erase(std::remove_if(states_.begin(), states_.end(),
                               [this](const auto& s) {
                                 if (s->done && s->root) {
                                   s->root.destroy();
                                   s->root = nullptr;
                                 }
                                 const bool ended = s->done || s->killed;
                                 if (ended && s->running) ended_ = true;  // goes at a later pass
                                 return ended && !s->running;
                               }),
                states_.end());
}

void RoutineScheduler::Clear() {
  for (auto& s : states_) {
    s->running = false;
    Kill(*s);
  }
  states_.clear();
}

// ---- delayed calls ----
void InvokeScheduler::Add(Component& owner, std::string name, double due, float interval) {
  calls_.push_back({&owner, owner.Token(), std::move(name), due, interval});
}

void InvokeScheduler::Cancel(const Component* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
}

bool InvokeScheduler::Has(const Component* owner, std::string_view name) const {
  for (auto& c : calls_)
    if (!c.cancelled && c.token->alive && c.owner == owner && (name.empty() || c.name == name)) return true;
  return false;
}

void InvokeScheduler::Run() {
  double now = Engine::Get().GetClock().time;
  size_t n = calls_.size();
  for (size_t i = 0; i < n; ++i) {
    if (calls_[i].cancelled || !calls_[i].token->alive) {
      calls_[i].cancelled = true;
      continue;
    }
    if (now + 1e-6 < calls_[i].due) continue;
    Component* owner = calls_[i].owner;
    std::string name = calls_[i].name;
    if (calls_[i].interval > 0)
      calls_[i].due += calls_[i].interval;
    else
      calls_[i].cancelled = true;
    CallOperation(*owner, name);  // may add calls: `calls_` may reallocate, so index again
  }
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
               calls_.end());
}

}  // namespace engine
