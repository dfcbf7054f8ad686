/*
 * Plays a button's press and release look and its click sound. Prepare records the resting sprite,
 * colour and scale and hooks FingerDown and FingerUp to the inherited finger events; both then
 * work from those recorded values and share one colour tween id.
 */
#include "game/ui/UIButton.h"

#include "game/audio/SoundController.h"
#include "game/ui/PressFeedback.h"

namespace game {

void UIButton::OnStart() {
  Prepare();
}

void UIButton::Prepare() {
  // A second run would add the listeners again and could record a pressed look as the resting one.
  if (prepared_) return;
  prepared_ = true;
  if (!avatar) avatar.Reset(GetComponent<engine::UIImage>());
  if (engine::UIImage* img = avatar.Get()) {
    spriteNormal = img->sprite;
    StartColor = img->color;
    pressedY = img->transform().LocalPosition().y;
    const engine::Vec2 s = img->transform().LocalScale();
    startScale = {s.x, s.y, 1};
  }
  if (spritePressed.empty()) spritePressed = spriteNormal;
  engine::Ref<UIButton> self(this);
  onFingerDown.AddListener([self] {
    if (self) self->FingerDown();
  });
  onFingerUp.AddListener([self] {
    if (self) self->FingerUp();
  });
}

void UIButton::FingerDown() {
  if (engine::UIImage* img = avatar.Get()) {
    img->sprite = spritePressed;
    ui_detail::CompleteFeedback(*img, tweenColorID);
    // Read only after the old motion is completed. With a resting height of 20, a new press during
    // the release would otherwise read, say, 17 and the button would sink lower with each quick
    // tap.
    pressedY = img->transform().LocalPosition().y;
    tweenColorID = ui_detail::TweenImageColor(*img, pressedColor());
    ui_detail::TweenPose(*img, pressedY - ui_detail::kPressDepth,
                         engine::Vec2{startScale.x, startScale.y} * 0.98f);
  }
  if (!soundOn) return;
  if (SoundController* sound = SoundController::Instance.Get()) {
    const engine::AudioClipPtr& clip = sfxPress ? sfxPress : sound->SfxButton;
    if (clip) sound->PlaySingle(clip, 1, false, 1);
  }
}

void UIButton::FingerUp() {
  engine::UIImage* img = avatar.Get();
  if (!img) return;
  img->sprite = spriteNormal;
  // A quick release first ends the sinking, so the two motions never pull on the image together.
  ui_detail::CompleteFeedback(*img, tweenColorID);
  tweenColorID = ui_detail::TweenImageColor(*img, StartColor);
  ui_detail::TweenPose(*img, pressedY, {startScale.x, startScale.y});
}

void UIButton::Reflect(engine::TypeBuilder<UIButton>& t) {
  ReflectFields(t);
  t.Field("avatar", &UIButton::avatar)
      .Field("spritePressed", &UIButton::spritePressed)
      .Field("soundOn", &UIButton::soundOn)
      .Field("sfxPress", &UIButton::sfxPress);
}

SKYHOOK_REGISTER_COMPONENT(UIButton);

}  // namespace game
