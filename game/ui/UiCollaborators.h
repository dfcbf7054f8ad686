#pragma once
// What the game UI needs from widgets built elsewhere: the skin-unlock progress widget (economy) and
// the level selector. The game UI holds their scene objects and calls the component on them that
// implements the interface; with none there, the call is skipped.
#include "engine/core/Object.h"

namespace game {

class ISkinUnlockProgress {
 public:
  virtual ~ISkinUnlockProgress() = default;
  // Considers offering a gift with the bar filled to `percent` (the game always passes 100).
  virtual void ShowSkinProgress(int percent) = 0;
};

class ILevelSelectorUI {
 public:
  virtual ~ILevelSelectorUI() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// The first component on `o` implementing I, or null (also for a null object).
template <class I>
I* FindOn(engine::Object* o) {
  if (!o) return nullptr;
  return o->GetComponent<I>();
}

}  // namespace game
