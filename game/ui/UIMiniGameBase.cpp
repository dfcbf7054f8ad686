/*
 * Prepares a world canvas at start: match 0 scales by width, 1 by height; empty scaler entries are
 * skipped.
 */
#include "game/ui/UIMiniGameBase.h"

#include "game/ui/GameUIController.h"

namespace game {

void UIMiniGameBase::OnStart() {
  canvas.Reset(GetComponent<engine::UICanvas>());
  const float match = GameUIController::IsUIMatchWidth() ? 0.0f : 1.0f;
  for (auto& s : canvasScalers)
    if (s) s->matchWidthOrHeight = match;
}

SKYHOOK_REGISTER_COMPONENT(UIMiniGameBase);
SKYHOOK_REGISTER_COMPONENT(UIDraw);

}  // namespace game
