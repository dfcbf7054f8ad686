/*
 * Lets a level be typed or stepped to, then jumps to it. Both ways meet in selectedLevel: typed
 * text is parsed into it unclamped at the low end, while stepping and loading bring it into 1 to
 * kMaxLevel and write it back to the field. That write sends no change event, so it doesn't
 * re-enter the input handler.
 */
#include "game/ui/LevelSelectorWidget.h"

#include <algorithm>

#include "game/app/StageController.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"

namespace game {

// Takes an optional sign followed by digits only: "+12" gives 12, while "12a", a lone "-" and
// empty text give 0.
int LevelSelectorWidget::ParseLevel(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    // Capping after each digit keeps the value from overflowing, however long the text is.
    value = std::min<long long>(value * 10 + (c - '0'), kMaxLevel);
  }
  return static_cast<int>(negative ? -value : value);
}

void LevelSelectorWidget::OnStart() {
  selectedLevel = DataController::Instance ? DataController::Instance->Data.LevelIndex : 1;
  ShowSelected();
  if (engine::InputField* field = inpLevel.Get()) {
    engine::Ref<LevelSelectorWidget> self(this);
    // Dropping the earlier listener first keeps a repeated start from handling each change twice.
    field->onValueChanged.RemoveListener(inputListener_);
    inputListener_ = field->onValueChanged.AddListener([self](const engine::OpArg&) {
      if (self) self->OnLevelInput({});
    });
  }
}

void LevelSelectorWidget::ShowSelected() {
  if (engine::InputField* field = inpLevel.Get()) field->SetTextWithoutNotify(std::to_string(selectedLevel));
}

void LevelSelectorWidget::OnLevelInput(const std::string&) {
  // A missing field gives 0, which LoadSelectedLevel turns into 1.
  selectedLevel = inpLevel ? ParseLevel(inpLevel->GetText()) : 0;
}

void LevelSelectorWidget::OnLevelAlter(int alterNum) {
  // The sum is widened so that it can't overflow before the clamp; -1 from level 1 stays at 1.
  const long long next = static_cast<long long>(selectedLevel) + alterNum;
  selectedLevel = static_cast<int>(std::clamp<long long>(next, 1, kMaxLevel));
  ShowSelected();
}

void LevelSelectorWidget::LoadSelectedLevel() {
  if (selectedLevel <= 0) selectedLevel = 1;
  selectedLevel = std::min(selectedLevel, kMaxLevel);
  ShowSelected();
  GlobalController::ReplayingLevel = 0;
  // The saved highest level stays as it is: only the level to play next changes.
  GlobalController::CurrentLevelIndex = selectedLevel;
  // With no live stage controller, nothing starts here and the choice stays in CurrentLevelIndex.
  if (StageController* stage = StageController::Instance.Get()) stage->NextLevel();
}

void LevelSelectorWidget::Reflect(engine::TypeBuilder<LevelSelectorWidget>& t) {
  t.Field("inpLevel", &LevelSelectorWidget::inpLevel)
      .Field("selectedLevel", &LevelSelectorWidget::selectedLevel);
  t.Op("OnLevelInput", &LevelSelectorWidget::OnLevelInput)
      .Op("OnLevelAlter", &LevelSelectorWidget::OnLevelAlter)
      .Op("LoadSelectedLevel", &LevelSelectorWidget::LoadSelectedLevel);
}

SKYHOOK_REGISTER_COMPONENT(LevelSelectorWidget);

}  // namespace game
