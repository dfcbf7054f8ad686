/*
 * Keeps a switch's state and its look in step. State changes go through SetIsOn, which redraws by
 * ShowState, and a click also reports the new state. The finger events inherited from the base
 * move the image separately and never touch the state.
 */
#include "game/ui/UIToggleSpriteSwap.h"

#include "game/ui/PressFeedback.h"

namespace game {

void UIToggleSpriteSwap::OnStart() {
  if (prepared_) return;
  prepared_ = true;
  if (!avatar) avatar.Reset(GetComponent<engine::UIImage>());
  // Shows the isOn value the switch starts with, before any click.
  ShowState();
  engine::Ref<UIToggleSpriteSwap> self(this);
  onFingerDown.AddListener([self] {
    if (self) self->FingerDown();
  });
  onFingerUp.AddListener([self] {
    if (self) self->FingerUp();
  });
}

void UIToggleSpriteSwap::SetIsOn(bool on) {
  isOn = on;
  ShowState();
}

void UIToggleSpriteSwap::ShowState() {
  // With both sprite names empty the image keeps the picture it has, which suits switches that
  // show their state by colour and label.
  if (engine::UIImage* img = avatar.Get(); img && (!spriteOn.empty() || !spriteOff.empty()))
    img->sprite = isOn ? spriteOn : spriteOff;
  if (engine::UIImage* state = stateImage.Get()) state->color = isOn ? colorOn : colorOff;
  if (engine::UIText* label = stateLabel.Get()) label->text = isOn ? "ON" : "OFF";
}

void UIToggleSpriteSwap::OnPointerClick(const engine::PointerEventData& e) {
  // The base click comes before the flip, so onPress listeners still see the old state, while
  // OnValueChange listeners see the new one.
  UIBaseInteractive::OnPointerClick(e);
  SetIsOn(!isOn);
  OnValueChange.Invoke(engine::OpArg{isOn});
}

void UIToggleSpriteSwap::FingerDown() {
  engine::UIImage* img = avatar.Get();
  if (!img) return;
  // Ending the old motion first makes the height read next the resting one: from 20 the image
  // sinks to 15 and returns to 20.
  ui_detail::CompleteFeedback(*img, tweenColorID);
  pressedY = img->transform().LocalPosition().y;
  tweenColorID = ui_detail::TweenImageColor(*img, {0.8f, 0.8f, 0.8f, 1});
  ui_detail::TweenPose(*img, pressedY - ui_detail::kPressDepth, {0.98f, 0.98f});
}

void UIToggleSpriteSwap::FingerUp() {
  engine::UIImage* img = avatar.Get();
  if (!img) return;
  ui_detail::CompleteFeedback(*img, tweenColorID);
  // The release returns to fixed values, white and scale 1, where UIButton returns to those it
  // read at start.
  tweenColorID = ui_detail::TweenImageColor(*img, engine::Color::White());
  ui_detail::TweenPose(*img, pressedY, {1, 1});
}

void UIToggleSpriteSwap::Reflect(engine::TypeBuilder<UIToggleSpriteSwap>& t) {
  ReflectFields(t);
  t.Field("avatar", &UIToggleSpriteSwap::avatar)
      .Field("spriteOn", &UIToggleSpriteSwap::spriteOn)
      .Field("spriteOff", &UIToggleSpriteSwap::spriteOff)
      .Field("isOn", &UIToggleSpriteSwap::isOn)
      .Field("OnValueChange", &UIToggleSpriteSwap::OnValueChange)
      .Field("stateImage", &UIToggleSpriteSwap::stateImage)
      .Field("colorOn", &UIToggleSpriteSwap::colorOn)
      .Field("colorOff", &UIToggleSpriteSwap::colorOff)
      .Field("stateLabel", &UIToggleSpriteSwap::stateLabel);
  // Toggle flips through SetIsOn, so a scene event bound to it changes the look without firing
  // OnValueChange.
  t.Op("Toggle", &UIToggleSpriteSwap::Toggle);
}

SKYHOOK_REGISTER_COMPONENT(UIToggleSpriteSwap);

}  // namespace game
