#pragma once
// Pointer handling shared by the game's own widgets: tells taps from drags and can hand drags on
// to a scroll view around the widget.
//
// Positions are screen pixels (as the UI routes them). A press stays a tap while the finger is less
// than maxPressThreshold from the press point on both axes; the check is redone on every movement,
// so moving back makes it a tap again. Past maxDragThreshold the release feedback (onFingerUp) is
// given at once, during the drag. A click fires onPress only when the press is still a tap and a
// one-time widget has not acted before; a one-time widget is used up by the click that acts, so
// a slide released on it leaves it ready.
//
// The widget is its own drag receiver, so a scroll view around it only scrolls when it is named
// in `draggableRoot`.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiEvent.h"

namespace game {

class UIBaseInteractive : public engine::Component, public engine::IPointerHandler {
 public:
  using PointerCallback = std::function<void(const engine::PointerEventData&)>;

  bool isDragged = false;
  bool currentDragFinished = false;
  float dragX = 0, dragY = 0;  // pixels from the press point
  engine::Ref<engine::ScrollView> draggableRoot;
  PointerCallback rootOnBeginDrag, rootOnEndDrag;
  bool IsOneTimeInteractable = false;
  engine::UiEvent onPress;
  engine::UiEvent onFingerDown, onFingerUp;
  bool isTapped = false;
  float maxPressThresholdX = 100, maxPressThresholdY = 100;  // pixels
  float maxDragThresholdX = 400, maxDragThresholdY = 400;    // pixels

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
  void OnPointerClick(const engine::PointerEventData& e) override;

  static void Reflect(engine::TypeBuilder<UIBaseInteractive>& t) { ReflectFields(t); }
  // The fields above, for the reflection of derived widgets.
  template <class D>
  static void ReflectFields(engine::TypeBuilder<D>& t) {
    t.Field("draggableRoot", &UIBaseInteractive::draggableRoot)
        .Field("IsOneTimeInteractable", &UIBaseInteractive::IsOneTimeInteractable)
        .Field("onPress", &UIBaseInteractive::onPress)
        .Field("onFingerDown", &UIBaseInteractive::onFingerDown)
        .Field("onFingerUp", &UIBaseInteractive::onFingerUp)
        .Field("maxPressThresholdX", &UIBaseInteractive::maxPressThresholdX)
        .Field("maxPressThresholdY", &UIBaseInteractive::maxPressThresholdY)
        .Field("maxDragThresholdX", &UIBaseInteractive::maxDragThresholdX)
        .Field("maxDragThresholdY", &UIBaseInteractive::maxDragThresholdY);
  }
};

}  // namespace game
