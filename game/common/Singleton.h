#pragma once
// Single-instance base component. T is the derived component. The class-wide reference survives
// scene loads; a second live copy destroys its whole object at creation.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/common/ClassWide.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  // The live instance: when the stored one is empty or destroyed, the loaded scenes are searched
  // for an active T (which may find nothing). Never creates one.
  static T* Instance() {
    (void)&mInstanceDefault_;  // a template's field is registered for the reset once it is used
    if (!mInstance) mInstance.Reset(engine::FindObjectOfType<T>());
    return mInstance.Get();
  }
  static void SetInstance(T* instance) { mInstance.Reset(instance); }
  // True when the stored reference is live; does not search.
  static bool HasInstance() { return static_cast<bool>(mInstance); }
  // Clears the class-wide reference when it is this object.
  void Destroy() {
    if (mInstance.Get() == static_cast<T*>(this)) mInstance.Reset();
  }

  // Creation hook: a duplicate deactivates and destroys its object (with all its components and
  // children) and does nothing else. Derived classes that override it call Singleton<T>::OnCreate()
  // first and stop when IsDuplicate().
  void OnCreate() override {
    (void)&mInstanceDefault_;
    if (mInstance && mInstance.Get() != static_cast<T*>(this)) {
      duplicate_ = true;
      object().SetActive(false);
      engine::Object::Destroy(GetObject());
      return;
    }
    mInstance.Reset(static_cast<T*>(this));
  }
  void OnDestroy() override { Destroy(); }
  bool IsDuplicate() const { return duplicate_; }

 private:
  GAME_CLASS_WIDE(engine::Ref<T>, mInstance);
  bool duplicate_ = false;
};

}  // namespace game
