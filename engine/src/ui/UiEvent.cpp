// Widget events: bound calls from scene data, then code listeners.
#include "engine/ui/UiEvent.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Guard.h"

namespace engine {

// Null means no fixed argument, and Invoke then passes on the event's own value. Arrays and
// objects are refused and leave v unchanged.
bool FieldCodec<UiCallArgument>::Read(const Json& j, UiCallArgument& v, LoadContext&, const std::string&) {
  if (j.is_null()) {
    v.value = std::monostate{};
    return true;
  }
  if (!j.is_number() && !j.is_boolean() && !j.is_string()) return false;
  v.value = OpArgFromJson(j);
  return true;
}

void FieldCodec<UiCallArgument>::Write(const UiCallArgument& v, Json& out, SaveContext&) {
  // The empty state is written as null, which Read turns back into the empty state.
  out = std::visit(
      [](const auto& a) -> Json {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
          return nullptr;
        else
          return a;
      },
      v.value);
}

void UiCall::Reflect(StructBuilder<UiCall>& s) {
  s.Field("target", &UiCall::target)
      .Field("component", &UiCall::component)
      .Field("operation", &UiCall::operation)
      .Field("argument", &UiCall::argument);
}

// Returns the id that RemoveListener needs. Ids count upward and aren't given out again after a
// removal.
int UiEvent::AddListener(std::function<void(const OpArg&)> listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

int UiEvent::AddListener(std::function<void()> listener) {
  // The wrapper takes an OpArg, so this call picks the other overload and doesn't recurse.
  return AddListener([l = std::move(listener)](const OpArg&) { l(); });
}

void UiEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void UiEvent::RemoveAllListeners() {
  listeners_.clear();
}

namespace {

// A named component is looked up by type alone. Without a name, the first component whose type
// offers the operation wins, so component order matters.
Component* FindTargetComponent(Object& o, const UiCall& call) {
  if (!call.component.empty()) return detail::FindComponentByTypeName(&o, call.component);
  for (auto& c : o.Components())
    if (c->Type() && c->Type()->FindOperation(call.operation)) return c.get();
  return nullptr;
}

}  // namespace

void UiEvent::Invoke(const OpArg& value) const {
  // Copies: a call may destroy the widget that owns this event or change its listeners.
  std::vector<UiCall> boundCalls = calls;
  // A listener removed during the dispatch still runs this time, and one added waits for the next
  // Invoke.
  auto listeners = listeners_;
  for (const UiCall& call : boundCalls) {
    Object* target = call.target.Get();
    // A lost target skips only its own call; later calls and the listeners still run.
    if (!target || target->IsPendingDestroy()) {
      LogError("UI event: the target of '" + call.operation + "' is missing; call skipped");
      continue;
    }
    Component* c = FindTargetComponent(*target, call);
    if (!c) {
      LogError(
          "UI event: object '" + target->name + "' has no component " +
          (call.component.empty() ? "with operation '" + call.operation + "'" : "'" + call.component + "'") +
          "; call skipped");
      continue;
    }
    // An argument fixed in the data wins over the value the widget sends, so a toggle's call can
    // pass the same value for both states.
    const OpArg& arg =
        std::holds_alternative<std::monostate>(call.argument.value) ? value : call.argument.value;
    CallOperation(*c, call.operation, arg);
  }
  for (auto& [id, l] : listeners)
    CallGuarded(HookSite::Nested("UI event listener"), [&fn = l, &value] { fn(value); });
}

}  // namespace engine
