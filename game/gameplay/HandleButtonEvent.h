#pragma once
// On an on-screen button: while the pointer is over it the line drawer ignores the pointer, so
// taps on buttons never draw. OverButtonsCount is a flag (1 or 0), not a counter. `isUp` mirrors it
// and is read by nothing. FingerUp may be bound to the button's release by a template.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"

namespace game {

class HandleButtonEvent : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerExitHandler {
 public:
  bool isUp = false;

  void OnPointerEnter(const engine::PointerEventData&) override;
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerExit(const engine::PointerEventData&) override;
  void FingerUp();

  static void Reflect(engine::TypeBuilder<HandleButtonEvent>& t);
};

}  // namespace game
