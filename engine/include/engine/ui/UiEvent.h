#pragma once
// Events of UI widgets (a button's onClick, a toggle's onValueChanged): a list of calls bound in
// scene data plus listeners added from code.
//
// Scene data: "onClick": [ {"target": {"ref": "GameUI"}, "component": "GameUIController",
//                           "operation": "ShowSetting"},
//                          {"target": {"ref": "Shop"}, "component": "Shop", "operation": "OnTabSelect",
//                           "argument": 1} ]
// "argument" is optional: a number, bool or text. A call without one passes the event's own value
// (the toggle's new state, the input field's text) when the event has one. A bound call whose
// target is gone, or whose component or operation is unknown, logs one error and is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

struct UiCallArgument {
  OpArg value;
};
template <>
struct FieldCodec<UiCallArgument> {
  static bool Read(const Json& j, UiCallArgument& v, LoadContext&, const std::string&);
  static void Write(const UiCallArgument& v, Json& out, SaveContext&);
};

struct UiCall {
  Ref<Object> target;
  std::string component;  // the type name of the component on the target
  std::string operation;
  UiCallArgument argument;
  static void Reflect(StructBuilder<UiCall>& s);
};

class UiEvent {
 public:
  std::vector<UiCall> calls;

  // Listeners run after the bound calls, in the order added. Returns an id for RemoveListener.
  int AddListener(std::function<void(const OpArg&)> listener);
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners();  // code listeners only; bound calls stay
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Runs the bound calls, then the listeners. `value` is the event's own value (may be empty).
  // Safe against listeners that destroy objects or change this event.
  void Invoke(const OpArg& value = {}) const;

 private:
  std::vector<std::pair<int, std::function<void(const OpArg&)>>> listeners_;
  int nextId_ = 1;
};

template <>
struct FieldCodec<UiEvent> {
  static bool Read(const Json& j, UiEvent& v, LoadContext& ctx, const std::string& path) {
    return FieldCodec<std::vector<UiCall>>::Read(j, v.calls, ctx, path);
  }
  static void Write(const UiEvent& v, Json& out, SaveContext& ctx) {
    FieldCodec<std::vector<UiCall>>::Write(v.calls, out, ctx);
  }
};

}  // namespace engine
