#pragma once
// The level selector: a scrollable grid of three entries per row, one per level from 1 to the
// stage controller's LevelLimit, rebuilt on every Show and scrolled over 0.4 s to the row of the
// highest level reached. Opened and closed by the game UI (ShowLevelSelector / HideLevelSelector).
//
// The scroll target is 1 - row / (LevelLimit / 3) (1 = top), kept inside [0, 1] so a highest
// level past the last entry (levels cycle) scrolls to the bottom; with no levels nothing is built
// and nothing scrolls. Motion is in game seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "game/ui/UiCollaborators.h"

namespace game {

class LevelSelectorUI : public engine::Component, public ILevelSelectorUI {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Object> content;  // scales in and out
  engine::Ref<engine::Object> grid;     // parent of the entries
  std::string levelItemTemplate;        // template path of the entry (a LevelItem at its root)
  engine::Ref<engine::ScrollView> scroll;

  static constexpr int kPerRow = 3;
  static constexpr float kScrollSeconds = 0.4f;

  // Where the grid scrolls for the highest level reached: 1 = top, 0 = bottom.
  static float ScrollTarget(int levelIndex, int levelLimit);

  void Show() override;
  void Hide() override;
  void SetUp();

  static void Reflect(engine::TypeBuilder<LevelSelectorUI>& t);

 private:
  engine::Routine CoScroll(float target);
  engine::RoutineId scrollRoutine_;
};

}  // namespace game
