/*
 * Turns pointer enter, press and exit on a button into the static flag shared with the line
 * drawer. The value is assigned and not added up, so an enter followed by a press needs just one
 * exit to clear it.
 */
#include "game/gameplay/HandleButtonEvent.h"

#include "game/gameplay/DrawPhysicsLine.h"

namespace game {

void HandleButtonEvent::OnPointerEnter(const engine::PointerEventData&) {
  DrawPhysicsLine::OverButtonsCount = 1;
  isUp = true;
}
void HandleButtonEvent::OnPointerDown(const engine::PointerEventData&) {
  DrawPhysicsLine::OverButtonsCount = 1;
  isUp = true;
}
void HandleButtonEvent::OnPointerExit(const engine::PointerEventData&) {
  DrawPhysicsLine::OverButtonsCount = 0;
  isUp = false;
}
// Clears only the shared flag; isUp keeps its value until the next pointer event.
void HandleButtonEvent::FingerUp() {
  DrawPhysicsLine::OverButtonsCount = 0;
}

void HandleButtonEvent::Reflect(engine::TypeBuilder<HandleButtonEvent>& t) {
  t.Field("isUp", &HandleButtonEvent::isUp);
  t.Op("FingerUp", &HandleButtonEvent::FingerUp);
}

SKYHOOK_REGISTER_COMPONENT(HandleButtonEvent);

}  // namespace game
