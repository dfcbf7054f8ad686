/*
 * Passes pointer events on a zone to the current drawer's isNotDrawnIn flag, and does nothing
 * while no drawer exists.
 */
#include "game/gameplay/HandleNotDraw.h"

#include "game/gameplay/DrawPhysicsLine.h"

namespace game {

void HandleNotDraw::OnPointerOverCollider() {
  if (DrawPhysicsLine* d = DrawPhysicsLine::instance.Get(); d && d->isDrawing) d->isNotDrawnIn = true;
}
// Unlike hovering, a press sets the flag even when no stroke is running.
void HandleNotDraw::OnPointerDownCollider() {
  if (DrawPhysicsLine* d = DrawPhysicsLine::instance.Get()) d->isNotDrawnIn = true;
}
void HandleNotDraw::OnPointerExitCollider() {
  if (DrawPhysicsLine* d = DrawPhysicsLine::instance.Get()) d->isNotDrawnIn = false;
}

SKYHOOK_REGISTER_COMPONENT(HandleNotDraw);

}  // namespace game
