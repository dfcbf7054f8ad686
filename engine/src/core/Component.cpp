/*
 * Gives components their enable switch, routines and delayed calls by name. Routines and delayed
 * calls are handed to schedulers owned by the Engine, which drop them when the component is
 * destroyed.
 */
#include "engine/core/Component.h"

#include "Schedulers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Reflect.h"

namespace engine {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before OnCreate only the flag changes; Engine::ActivateTree calls OnEnable later if it is due.
  if (!created_ || destroyed_) return;
  bool shouldRun = IsActiveAndEnabled();
  if (shouldRun && !enabledHookState_) {
    // Set before the hook, so a SetEnabled call from inside it sees the new state. The flag also
    // keeps OnEnable and OnDisable strictly alternating.
    enabledHookState_ = true;
    CallGuarded(HookSite(this, "OnEnable"), [&] { OnEnable(); });
  } else if (!shouldRun && enabledHookState_) {
    enabledHookState_ = false;
    CallGuarded(HookSite(this, "OnDisable"), [&] { OnDisable(); });
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!object_ || destroyed_ || !object_->ActiveInHierarchy()) {
    LogError("StartRoutine on '" + (object_ ? object_->name : std::string("?")) +
             "': its object is inactive, the routine does not run");
    return {};
  }
  return Engine::Get().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId& id) {
  Engine::Get().Routines().Stop(id.state_.lock());
  id = RoutineId{};
}

void Component::StopAllRoutines() {
  // Unlike Get, Exists does not assert, so this may be called when no Engine is left.
  if (Engine::Exists()) Engine::Get().Routines().StopAll(this);
}

void Component::Invoke(std::string_view operation, float delay) {
  InvokeRepeating(operation, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delay, float interval) {
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op) {
    LogError("Invoke: '" + std::string(operation) + "' is not an operation of " +
             (type_ ? type_->name : std::string("an unregistered component")) + " on '" + object_->name +
             "'");
    return;
  }
  Engine& e = Engine::Get();
  // The due time is on the scaled clock: at time 10 a delay of 2 means 12, and a time scale of 0
  // holds the call back.
  e.Invokes().Add(*this, std::string(operation), e.GetClock().time + delay, interval);
}

void Component::CancelInvoke(std::string_view operation) {
  Engine::Get().Invokes().Cancel(this, operation);
}

bool Component::IsInvoking(std::string_view operation) const {
  return Engine::Get().Invokes().Has(this, operation);
}

}  // namespace engine
