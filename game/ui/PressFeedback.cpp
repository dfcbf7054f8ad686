/*
 * Plays press and release motion on one image: callers finish the running motion, start the colour
 * tween and keep its id, then start the pose tweens.
 */
#include "game/ui/PressFeedback.h"

#include "engine/core/Tween.h"

namespace game::ui_detail {

void CompleteFeedback(engine::UIImage& image, int& colorTweenId) {
  engine::Tweens::Cancel(colorTweenId, true);
  colorTweenId = -1;
  engine::Tweens::Cancel(image.GetObject(), true);
}

int TweenImageColor(engine::UIImage& image, engine::Color to) {
  // The tween step holds a Ref and tests it, since the image may be gone before the 0.1 s are
  // over.
  engine::Ref<engine::UIImage> img(&image);
  const engine::Color from = image.color;
  return engine::Tweens::Value(image.GetObject(), 0, 1, kFeedbackSeconds,
                               [img, from, to](float t) {
                                 if (img) img->color = engine::Color::Lerp(from, to, t);
                               })
      .SetIgnoreTimeScale()
      .Id();
}

void TweenPose(engine::UIImage& image, float y, engine::Vec2 scale) {
  engine::Tweens::MoveLocalY(image.GetObject(), y, kFeedbackSeconds).SetIgnoreTimeScale();
  engine::Tweens::Scale(image.GetObject(), scale, kFeedbackSeconds).SetIgnoreTimeScale();
}

}  // namespace game::ui_detail
