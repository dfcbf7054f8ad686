#include "game/ui/UIProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Tween.h"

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
                                if (self->txtPercent)
                                  self->percentText =
                                      std::to_string(static_cast<int>(std::floor(v * 100 + 1e-4f))) + "%";
                              })
            .SetOnComplete([self, callback] {
              if (self && callback) callback();
            })
            .Id();
  } else {
    fillAmount = amount;
  }
  for (size_t i = 0; i < starsPass.size(); ++i)
    if (auto* star = starsPass[i].Get()) star->SetActive(static_cast<int>(i) < starPass);
}

void UIProgress::Reflect(engine::TypeBuilder<UIProgress>& t) {
  t.Field("fill", &UIProgress::fill)
      .Field("txtPercent", &UIProgress::txtPercent)
      .Field("starsPass", &UIProgress::starsPass)
      .Field("fillAmount", &UIProgress::fillAmount);
}

SKYHOOK_REGISTER_COMPONENT(UIProgress);

}  // namespace game
