#pragma once
// The one way the engine calls into game code: every hook, contact and pointer hook, UI handler,
// operation called by name, tween callback and routine step runs inside CallGuarded. Whatever it
// throws (a std::exception or anything else) is caught and logged as one error line naming the
// object, the component and the hook; the frame then goes on as if the hook had returned.
#include <string_view>
#include <utility>

namespace engine {

class Object;
class Component;

// Where a call into game code goes: a component's hook, or a callback owned by an object (a tween
// callback has an owner object but no component). Either pointer may be null.
struct HookSite {
  const Object* object = nullptr;
  const Component* component = nullptr;
  std::string_view hook;
  long serial = -1;                 // printed after the hook when >= 0 ("tween completion #12")
  const HookSite* outer = nullptr;  // the guarded call this one runs inside (Nested)
  HookSite(const Component* c, std::string_view hookName);
  HookSite(const Object* o, std::string_view hookName) : object(o), hook(hookName) {}
  // A call made from inside another guarded call (a UI event's listeners inside a button's click):
  // logged under the object, component and hook of the innermost running guarded call, if any
  // ("Canvas/Play: Button.OnPointerClick > UI event listener threw ...").
  static HookSite Nested(std::string_view hookName);
};

namespace detail {
// The innermost guarded call running now (null outside of any).
const HookSite*& CurrentHookSite();
}  // namespace detail

// Logs the exception being handled as "<object path>: <component type>.<hook> threw ...". Only
// call it inside a catch block (routines use it from their promise's unhandled_exception).
void LogHookException(const HookSite& site) noexcept;

// Runs `f`; returns false when it threw (the exception is logged and swallowed).
template <class F>
bool CallGuarded(const HookSite& site, F&& f) noexcept {
  const HookSite* outer = detail::CurrentHookSite();
  detail::CurrentHookSite() = &site;
  try {
    std::forward<F>(f)();
    detail::CurrentHookSite() = outer;
    return true;
  } catch (...) {
    detail::CurrentHookSite() = outer;
    LogHookException(site);
    return false;
  }
}

}  // namespace engine
