/*
 * Fills one entry of the level grid from the saved highest level and starts that level when
 * pressed. SetUp stores the number OnPlay later starts and sets the button state OnPlay checks
 * again, so an entry whose level is still 0 starts nothing.
 */
#include "game/ui/LevelItem.h"

#include <string>

#include "game/app/StageController.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"
#include "game/ui/UIButton.h"

namespace game {

namespace {
void Show(engine::Ref<engine::Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void LevelItem::SetUp(int id) {
  level = id;
  if (txtLevel) txtLevel->text = std::to_string(id);
  bool playable;
  if (GlobalController::Instance && GlobalController::Instance->ForTesting) {
    Show(lockMark, false);
    Show(currentMark, false);
    Show(checkMark, true);
    playable = true;
  } else {
    // Without saved data the highest level counts as 1. With reached = 5, entry 4 gets the check,
    // 5 the current mark and 6 the lock: the three comparisons exclude each other, so one mark
    // shows at a time.
    const int reached = DataController::Instance ? DataController::Instance->Data.LevelIndex : 1;
    Show(currentMark, id == reached);
    Show(checkMark, id < reached);
    Show(lockMark, id > reached);
    playable = id <= reached;
  }
  if (buttonScript) buttonScript->SetEnabled(playable);
  // Hides the text's object and keeps its string, so a later SetUp can show it again.
  if (txtLevel) txtLevel->GetObject()->SetActive(playable);
}

void LevelItem::OnPlay() {
  // A locked entry's button is switched off; a call that still arrives plays nothing.
  if (level <= 0 || (buttonScript && !buttonScript->Enabled())) return;
  if (StageController* stage = StageController::Instance.Get()) stage->ForceStartLevel(level);
}

void LevelItem::Reflect(engine::TypeBuilder<LevelItem>& t) {
  t.Field("currentMark", &LevelItem::currentMark)
      .Field("checkMark", &LevelItem::checkMark)
      .Field("buttonScript", &LevelItem::buttonScript)
      .Field("level", &LevelItem::level)
      .Field("lockMark", &LevelItem::lockMark)
      .Field("txtLevel", &LevelItem::txtLevel);
  t.Op("SetUp", &LevelItem::SetUp).Op("Refresh", &LevelItem::Refresh).Op("OnPlay", &LevelItem::OnPlay);
}

SKYHOOK_REGISTER_COMPONENT(LevelItem);

}  // namespace game
