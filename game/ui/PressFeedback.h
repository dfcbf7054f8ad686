#pragma once
// The press and release motion shared by the game's buttons and switches: colour, height and scale
// of one image, over 0.1 s, ignoring the game's time scale.
#include "engine/base/Math.h"
#include "engine/ui/Graphics.h"

namespace game::ui_detail {

constexpr float kFeedbackSeconds = 0.1f;
constexpr float kPressDepth = 5.0f;  // canvas units the image sinks while pressed

// Completes the running colour tween `colorTweenId` and every tween of the image's object, so a
// new press starts from the resting pose.
void CompleteFeedback(engine::UIImage& image, int& colorTweenId);
// Tweens the image's colour alone (not its children, not other graphics on the object) to `to`.
int TweenImageColor(engine::UIImage& image, engine::Color to);
// Tweens the image's local height to `y` and its scale to `scale`.
void TweenPose(engine::UIImage& image, float y, engine::Vec2 scale);

}  // namespace game::ui_detail
