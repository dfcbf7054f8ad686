#pragma once
// A plain progress bar: a filled image and star objects, without text or completion.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphics.h"

namespace game {

class UILevelProgress : public engine::Component {
 public:
  engine::Ref<engine::UIImage> fill;
  std::vector<engine::Ref<engine::Object>> starsPass;

  // With duration > 0 tweens the fill amount to `amount` (0..1) over `duration` game seconds, else
  // sets it at once; then shows the first `starPass` stars and hides the others.
  void SetProgress(float amount, int starPass, float duration);

  static void Reflect(engine::TypeBuilder<UILevelProgress>& t);

 private:
  int tweenId_ = -1;
};

// Shows a UIProgress on the same object: copies its fill amount into the `fill` object's image and
// its percent text into the `txtPercent` object's text, every frame after the tweens have run.
class UIProgressDisplay : public engine::Component {
 public:
  void OnLateUpdate() override;
  static void Reflect(engine::TypeBuilder<UIProgressDisplay>&) {}
};

}  // namespace game
