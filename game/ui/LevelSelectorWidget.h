#pragma once
// The selector's number panel: type a level number, or step it with minus and plus, then play it.
// The chosen level is played without touching the saved progress (a lower number never lowers the
// highest level reached). The typed text is read as a decimal integer; anything else reads 0, and
// numbers saturate at kMaxLevel so later level arithmetic cannot overflow.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Widgets.h"

namespace game {

class LevelSelectorWidget : public engine::Component {
 public:
  engine::Ref<engine::InputField> inpLevel;
  int selectedLevel = 0;

  static constexpr int kMaxLevel = 99999;

  // The level number a typed text stands for: an optional sign and decimal digits, saturated to
  // [-kMaxLevel, kMaxLevel]; any other text gives 0.
  static int ParseLevel(std::string_view text);

  void OnLevelInput(const std::string& lv);  // the argument is ignored: the field's text counts
  void OnLevelAlter(int alterNum);
  void LoadSelectedLevel();

  void OnStart() override;
  static void Reflect(engine::TypeBuilder<LevelSelectorWidget>& t);

 private:
  void ShowSelected();
  int inputListener_ = 0;
};

}  // namespace game
