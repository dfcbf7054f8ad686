/*
 * Turns raw pointer events into the press, release and tap events that derived widgets listen to.
 * A press clears the drag flags, each movement updates them, and the click reads them to decide
 * whether onPress fires.
 */
#include "game/ui/UIBaseInteractive.h"

#include <cmath>

namespace game {

void UIBaseInteractive::OnPointerDown(const engine::PointerEventData&) {
  isDragged = false;
  currentDragFinished = false;
  onFingerDown.Invoke();
}

void UIBaseInteractive::OnPointerUp(const engine::PointerEventData&) {
  onFingerUp.Invoke();
}

void UIBaseInteractive::OnDrag(const engine::PointerEventData& e) {
  dragX = std::fabs(e.pressPosition.x - e.position.x);
  dragY = std::fabs(e.pressPosition.y - e.position.y);
  // At the default 100, a move of 99 pixels is still a tap and one of exactly 100 is a drag.
  isDragged = dragX >= maxPressThresholdX || dragY >= maxPressThresholdY;
  // The flag limits this early release to one per press; OnPointerUp still fires onFingerUp, so
  // listeners must bear hearing it twice.
  if (!currentDragFinished && (dragX > maxDragThresholdX || dragY > maxDragThresholdY)) {
    currentDragFinished = true;
    onFingerUp.Invoke();
  }
  if (auto* root = draggableRoot.Get()) root->OnDrag(e);
}

void UIBaseInteractive::OnBeginDrag(const engine::PointerEventData& e) {
  if (auto* root = draggableRoot.Get()) root->OnBeginDrag(e);
  if (rootOnBeginDrag) rootOnBeginDrag(e);
}

void UIBaseInteractive::OnEndDrag(const engine::PointerEventData& e) {
  if (auto* root = draggableRoot.Get()) root->OnEndDrag(e);
  if (rootOnEndDrag) rootOnEndDrag(e);
}

void UIBaseInteractive::OnPointerClick(const engine::PointerEventData&) {
  if (isTapped || isDragged) return;
  // A one-time widget is used up only by a press that acts (a slide released on it is not one).
  if (IsOneTimeInteractable) isTapped = true;
  onPress.Invoke();
}

SKYHOOK_REGISTER_COMPONENT(UIBaseInteractive);

}  // namespace game
