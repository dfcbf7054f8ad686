#pragma once
// Small shared rules of the game's screens.
#include "engine/ui/UICanvas.h"

namespace game {

// "Accepts input": the group's subtree takes presses and catches the pointer. A group that does
// not accept input lets the pointer through to what lies below (a faded-out panel never eats a
// touch).
inline void SetAcceptsInput(engine::CanvasGroup& g, bool accepts) {
  g.interactable = accepts;
  g.blocksRaycasts = accepts;
}

}  // namespace game
