/*
 * Turns an exception caught around a component hook into one log line: object path, component
 * name, chain of hooks and what was thrown. HookSite records form a linked list through their
 * outer pointers, and a nested site takes its object and component from the current one.
 */
#include "engine/core/Guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the owner must release it with free, not
  // delete.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

std::string ComponentName(const Component& c) {
  if (c.Type()) return c.Type()->name;
  return Demangle(typeid(c).name());
}

}  // namespace

namespace detail {
const HookSite*& CurrentHookSite() {
  static const HookSite* current = nullptr;
  return current;
}
}  // namespace detail

HookSite HookSite::Nested(std::string_view hookName) {
  // The cast selects the Object overload; a bare nullptr would fit the Component one too.
  HookSite site(static_cast<const Object*>(nullptr), hookName);
  site.outer = detail::CurrentHookSite();
  if (site.outer) {
    site.object = site.outer->object;
    site.component = site.outer->component;
  }
  return site;
}

HookSite::HookSite(const Component* c, std::string_view hookName)
    : object(c ? c->GetObject() : nullptr), component(c), hook(hookName) {}

void LogHookException(const HookSite& site) noexcept {
  try {
    std::string line = site.object ? site.object->Path() : std::string("(no object)");
    line += ": ";
    if (site.component) line += ComponentName(*site.component) + ".";
    std::string hooks;
    // Walks from the innermost site outwards and prepends, so "OnHit" with serial 2 inside
    // "Update" reads "Update > OnHit #2".
    for (const HookSite* s = &site; s; s = s->outer) {
      std::string one(s->hook);
      if (s->serial >= 0) one += " #" + std::to_string(s->serial);
      hooks = hooks.empty() ? one : one + " > " + hooks;
    }
    line += hooks;
    std::string what;
    try {
      // Rethrows the exception being handled to learn its type, so this function must be called
      // from within a catch block; with no active exception a bare throw ends the program.
      throw;
    } catch (const std::exception& e) {
      what = "threw " + Demangle(typeid(e).name()) + ": " + e.what();
    } catch (...) {
#ifdef __EMSCRIPTEN__
      std::type_info* t = nullptr;  // the browser runtime does not tell the type of a non-std exception
#else
      std::type_info* t = abi::__cxa_current_exception_type();
#endif
      what = "threw " + (t ? Demangle(t->name()) : std::string("an unknown exception"));
    }
    LogError(line + " " + what + "; the frame goes on");
  } catch (...) {
    // Out of memory while describing the failure: nothing better to do than go on.
  }
}

}  // namespace engine
