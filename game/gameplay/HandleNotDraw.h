#pragma once
// On a no-draw zone (tag "NotDraw", a collider the pointer-over-collider hooks can hit). While the
// pointer is over the zone during a stroke, or when it is pressed on the zone, the drawer samples no
// points (`isNotDrawnIn`); leaving the zone clears that.
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/physics/ContactHandler.h"

namespace game {

class HandleNotDraw : public engine::Component, public engine::PointerHandler {
 public:
  void OnPointerOverCollider() override;
  void OnPointerDownCollider() override;
  void OnPointerExitCollider() override;
  static void Reflect(engine::TypeBuilder<HandleNotDraw>&) {}
};

}  // namespace game
