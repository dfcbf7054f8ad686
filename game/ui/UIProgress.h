#pragma once
// A progress bar: a fill amount 0..1, an optional percent text and star objects.
// The bar keeps its fill amount (fillAmount) and writes it to the image on `fill` (drawn as a
// filled image) at every change; the percent text is kept in `percentText` and written to the text
// on `txtPercent`.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

namespace game {

class UIProgress : public engine::Component {
 public:
  engine::Ref<engine::Object> fill;        // the image drawn with fillAmount
  engine::Ref<engine::Object> txtPercent;  // optional
  std::vector<engine::Ref<engine::Object>> starsPass;

  float fillAmount = 0;     // 0..1
  std::string percentText;  // "0%" .. "100%", written only while a timed fill runs with txtPercent

  // With duration > 0: tweens from the current fill to `amount` over `duration` game seconds,
  // writing the percent text each step, and calls `callback` at the end. Otherwise sets the fill at
  // once and leaves the text and the callback alone. Then shows the first `starPass` stars.
  void SetProgress(float amount, int starPass, float duration, std::function<void()> callback);

  static void Reflect(engine::TypeBuilder<UIProgress>& t);

 private:
  void Show();
  int tweenId_ = -1;
};

}  // namespace game
