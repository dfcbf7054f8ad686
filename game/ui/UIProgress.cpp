/*
 * Moves a bar's stored fill to a new amount, at once or by a tween, and has Show copy the stored
 * values to the scene's image and text. The stars switch immediately, without waiting for a timed
 * fill to end.
 */
#include "game/ui/UIProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Tween.h"
#include "engine/ui/Graphics.h"

namespace game {

void UIProgress::SetProgress(float amount, int starPass, float duration, std::function<void()> callback) {
  if (duration > 0) {
    engine::Tweens::Cancel(tweenId_);
    engine::Ref<UIProgress> self(this);
    tweenId_ =
        engine::Tweens::Value(GetObject(), fillAmount, amount, duration,
                              [self](float v) {
                                if (!self) return;
                                self->fillAmount = v;
                                // The small addition keeps a value just under a whole percent,
                                // such as 28.99999, from being floored to 28. A fill of 0.505
                                // reads "50%".
                                if (self->txtPercent)
                                  self->percentText =
                                      std::to_string(static_cast<int>(std::floor(v * 100 + 1e-4f))) + "%";
                                self->Show();
                              })
            .SetOnComplete([self, callback] {
              // The callback is held by the tween and is dropped if the bar is gone by then.
              if (self && callback) callback();
            })
            .Id();
  } else {
    fillAmount = amount;
    Show();
  }
  for (size_t i = 0; i < starsPass.size(); ++i)
    if (auto* star = starsPass[i].Get()) star->SetActive(static_cast<int>(i) < starPass);
}

void UIProgress::Show() {
  // Only the drawn value is clamped: a stored 1.2 stays 1.2 and is drawn as 1.
  if (engine::UIImage* image = fill ? fill->GetComponent<engine::UIImage>() : nullptr) {
    image->type = engine::ImageType::Filled;
    image->fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  }
  if (engine::UIText* text = txtPercent ? txtPercent->GetComponent<engine::UIText>() : nullptr)
    if (!percentText.empty()) text->text = percentText;
}

void UIProgress::Reflect(engine::TypeBuilder<UIProgress>& t) {
  t.Field("fill", &UIProgress::fill)
      .Field("txtPercent", &UIProgress::txtPercent)
      .Field("starsPass", &UIProgress::starsPass)
      .Field("fillAmount", &UIProgress::fillAmount);
}

SKYHOOK_REGISTER_COMPONENT(UIProgress);

}  // namespace game
