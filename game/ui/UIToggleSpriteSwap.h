#pragma once
// An on/off switch that shows `spriteOn` or `spriteOff`. A click runs the base click (the press
// action), flips the state and fires OnValueChange with the new state, also after a drag, when
// the press action did not fire. Setting IsOn from code shows the matching picture and fires
// nothing. Press motion as UIButton's, in grey (0.8) instead of half colour, and silent.
//
// Our flat-art switches have no pictures: a child image (`stateImage`) takes `colorOn` or
// `colorOff` and a label (`stateLabel`) reads "ON" or "OFF". Both are optional.
#include <string>

#include "engine/base/Math.h"
#include "engine/ui/Graphics.h"
#include "game/ui/UIBaseInteractive.h"

namespace game {

class UIToggleSpriteSwap : public UIBaseInteractive {
 public:
  engine::Ref<engine::UIImage> avatar;  // empty: the image on this object
  std::string spriteOn, spriteOff;
  bool isOn = true;
  float pressedY = 0;
  engine::UiEvent OnValueChange;  // argument: the new state (bool)
  int tweenColorID = -1;
  // Our own (see above).
  engine::Ref<engine::UIImage> stateImage;
  engine::Color colorOn = engine::Color::White(), colorOff = engine::Color::White();
  engine::Ref<engine::UIText> stateLabel;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void Toggle() { SetIsOn(!isOn); }

  void OnStart() override;
  void OnPointerClick(const engine::PointerEventData& e) override;
  void FingerDown();
  void FingerUp();

  static void Reflect(engine::TypeBuilder<UIToggleSpriteSwap>& t);

 private:
  void ShowState();
  bool prepared_ = false;
};

}  // namespace game
