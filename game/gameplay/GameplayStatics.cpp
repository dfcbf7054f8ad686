/*
 * Clears the class-wide state of eight gameplay classes by calling each one's own ResetStatics.
 * For MoveOnLine and PlayerController that empties the shared instance reference, so code reading
 * it gets null until a new component is created.
 */
#include "game/gameplay/GameplayStatics.h"

#include "game/characters/RepositoryController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TouchController.h"
#include "game/hazards/CheckEnvironment.h"

namespace game {

void ResetGameplayStatics() {
  DrawPhysicsLine::ResetStatics();
  GamePlayController::ResetStatics();
  MoveOnLine::ResetStatics();
  PlayerController::ResetStatics();
  Finish::ResetStatics();
  RepositoryController::ResetStatics();
  TouchController::ResetStatics();
  CheckEnvironment::ResetStatics();
}

}  // namespace game
