/*
 * Answers whether play input makes sense now; a missing stage controller counts as a level that is
 * not over.
 */
#include "game/gameplay/TouchController.h"

#include "game/app/LevelController.h"
#include "game/app/StageController.h"

namespace game {

bool TouchController::IsReady() {
  LevelController* lc = LevelController::Instance();
  if (!lc || !lc->Level) return false;
  return !(StageController::Instance && StageController::Instance->IsOver);
}

SKYHOOK_REGISTER_COMPONENT(TouchController);

}  // namespace game
