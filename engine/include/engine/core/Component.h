#pragma once
// The component base. Every hook is an empty virtual the engine calls; no override has to call
// its base. Hook contracts:
//   OnCreate     once, when the object first becomes active in a loaded scene. For a template copy,
//                only after the whole copy exists (references inside it resolve), in tree order.
//   OnEnable     after OnCreate and whenever the component becomes active-and-enabled again.
//   OnStart      once, before the first OnUpdate/OnFixedUpdate, after every object created in the
//                same batch has run OnCreate.
//   OnFixedUpdate  each physics step (0.02 s of game time), before the physics world steps.
//   OnUpdate     each frame; OnLateUpdate each frame after routines and tweens.
//   OnDisable    when the component stops being active-and-enabled (also just before destruction).
//   OnDestroy    once, at the end of the frame in which Destroy was called (or at scene unload).
// Contact and pointer hooks belong to the physics module (engine/physics/ContactHandler.h).
// A component whose OnFixedUpdate, OnUpdate or OnLateUpdate is the empty base one is called once
// and then left off that hook's list, so a frame costs only the components that do something in
// it (an override therefore never calls Component's own hook).
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

struct TypeInfo;

class Component;
namespace detail {
// Set by the base per-frame hooks: the engine drops a component whose hook turns out to be one.
inline const Component* baseFrameHookRan = nullptr;
}  // namespace detail

class Component : public RefTarget {
 public:
  Component() = default;
  ~Component() override;

  Object* GetObject() const { return object_; }
  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform; }
  const std::string& Name() const { return object_->name; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy, and not pending destruction.
  bool IsActiveAndEnabled() const;
  bool IsPendingDestroy() const { return pendingDestroy_; }

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // ---- hooks ----
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnUpdate() { detail::baseFrameHookRan = this; }
  virtual void OnFixedUpdate() { detail::baseFrameHookRan = this; }
  virtual void OnLateUpdate() { detail::baseFrameHookRan = this; }
  virtual void OnDestroy() {}

  // ---- routines ----
  // Runs the routine up to its first wait now; it then resumes once per frame. Ignored (with an
  // error line) when the component is not active-and-enabled, as a stopped owner cannot run one.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId& id);
  void StopAllRoutines();

  // ---- delayed calls by operation name (see Reflect.h) ----
  // Calls the named operation of this component after `delay` game seconds; with a repeat interval
  // > 0 it is called again every interval. Unknown names log an error and do nothing.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float delay, float interval);
  // Cancels every pending call of that name (or all when empty) on this component.
  void CancelInvoke(std::string_view operation = {});
  bool IsInvoking(std::string_view operation = {}) const;

  // The reflected type of this component, if it was registered.
  const TypeInfo* Type() const { return type_; }

 private:
  friend class Object;
  friend class Engine;
  friend struct ObjectAccess;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;           // OnCreate ran
  bool started_ = false;           // OnStart ran
  bool enabledHookState_ = false;  // OnEnable ran without a matching OnDisable
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  int liveIndex_ = -1;  // slot in the engine's live list
  int hookIndex_[3] = {-1, -1, -1};  // slots in the engine's fixed, update and late hook lists
};

// Finds an active component of type T among the loaded scenes (the active scene and the objects
// that survive scene loads), or null.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {
// The answer is cached until the engine's lookup generation changes, so asking every frame (also
// for something that does not exist) costs nothing while the scene stays as it is.
template <class T>
T* FindObjectOfType() {
  static unsigned long cachedGeneration = 0;
  static Ref<Component> cachedComponent;
  static T* cached = nullptr;
  if (cachedGeneration == Engine::LookupGeneration() && (!cached || cachedComponent)) return cached;
  T* found = nullptr;
  Component* foundComponent = nullptr;
  Engine::Get().ForEachLiveComponent([&](Component* c) {
    if (found) return;
    if (auto* t = dynamic_cast<T*>(c); t && c->GetObject()->ActiveInHierarchy()) {
      found = t;
      foundComponent = c;
    }
  });
  cachedGeneration = Engine::LookupGeneration();
  cachedComponent.Reset(foundComponent);
  cached = found;
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  Engine::Get().ForEachLiveComponent([&](Component* c) {
    if (auto* t = dynamic_cast<T*>(c); t && c->GetObject()->ActiveInHierarchy()) out.push_back(t);
  });
  return out;
}
}  // namespace engine
