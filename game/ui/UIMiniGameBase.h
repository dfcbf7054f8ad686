#pragma once
// Base of canvases placed in the game world (UIDraw adds nothing). When first started it takes the
// canvas on its own object and gives every listed scaler the game's width/height match. World-space
// canvases are drawn through the main (game) camera. The pointer operations do nothing here.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UICanvas.h"

namespace game {

class UIMiniGameBase : public engine::Component, public engine::IPointerHandler {
 public:
  std::vector<engine::Ref<engine::CanvasScaler>> canvasScalers;
  engine::Ref<engine::UICanvas> canvas;

  void OnStart() override;

  void OnBeginDrag(const engine::PointerEventData&) override {}
  void OnDrag(const engine::PointerEventData&) override {}
  void OnEndDrag(const engine::PointerEventData&) override {}
  void OnPointerClick(const engine::PointerEventData&) override {}
  void OnPointerDown(const engine::PointerEventData&) override {}
  void OnPointerUp(const engine::PointerEventData&) override {}

  static void Reflect(engine::TypeBuilder<UIMiniGameBase>& t) { ReflectFields(t); }
  template <class D>
  static void ReflectFields(engine::TypeBuilder<D>& t) {
    t.Field("canvasScalers", &UIMiniGameBase::canvasScalers);
  }
};

class UIDraw : public UIMiniGameBase {
 public:
  static void Reflect(engine::TypeBuilder<UIDraw>& t) { ReflectFields(t); }
};

}  // namespace game
