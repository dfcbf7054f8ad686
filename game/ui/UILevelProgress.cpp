/*
 * Drives two kinds of bar. UILevelProgress tweens or sets its own image's fill and switches its
 * stars, while UIProgressDisplay keeps no state and copies what the UIProgress beside it holds.
 */
#include "game/ui/UILevelProgress.h"

#include "engine/core/Tween.h"
#include "game/ui/UIProgress.h"

namespace game {

void UILevelProgress::SetProgress(float amount, int starPass, float duration) {
  // Done for both branches, so an older tween cannot overwrite an amount that is set at once.
  engine::Tweens::Cancel(tweenId_);
  tweenId_ = -1;
  if (duration > 0 && fill) {
    engine::Ref<engine::UIImage> img = fill;
    tweenId_ = engine::Tweens::Value(GetObject(), fill->fillAmount, amount, duration, [img](float v) {
                 if (img) img->fillAmount = v;
               }).Id();
  } else if (fill) {
    fill->fillAmount = amount;
  }
  // With starPass 2 and three stars, indexes 0 and 1 are shown and 2 is hidden; 0 hides them all.
  for (size_t i = 0; i < starsPass.size(); ++i)
    if (engine::Object* star = starsPass[i].Get()) star->SetActive(static_cast<int>(i) < starPass);
}

void UILevelProgress::Reflect(engine::TypeBuilder<UILevelProgress>& t) {
  t.Field("fill", &UILevelProgress::fill).Field("starsPass", &UILevelProgress::starsPass);
}

void UIProgressDisplay::OnLateUpdate() {
  const UIProgress* bar = GetComponent<UIProgress>();
  if (!bar) return;
  if (engine::Object* f = bar->fill.Get())
    if (auto* img = f->GetComponent<engine::UIImage>()) img->fillAmount = bar->fillAmount;
  // An empty percent text leaves the label as it is.
  if (engine::Object* t = bar->txtPercent.Get())
    if (auto* text = t->GetComponent<engine::UIText>(); text && !bar->percentText.empty())
      text->text = bar->percentText;
}

SKYHOOK_REGISTER_COMPONENT(UILevelProgress);
SKYHOOK_REGISTER_COMPONENT(UIProgressDisplay);

}  // namespace game
