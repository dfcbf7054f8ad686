/*
 * Builds the level grid and animates the selector in and out. Show activates the object, has SetUp
 * replace the entries, then starts the fade and scaling; SetUp also starts CoScroll, which waits a
 * frame before tweening the scroll position. Hide plays the reverse and deactivates the object
 * when its fade completes. Entries get their state from LevelItem::SetUp, using the same saved
 * level that decides the scroll target.
 */
#include "game/ui/LevelSelectorUI.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Tween.h"
#include "game/app/StageController.h"
#include "game/persistence/DataController.h"
#include "game/ui/LevelItem.h"
#include "game/ui/UIButton.h"
#include "game/ui/UiHelpers.h"

namespace game {

// With level 7 reached of 30, row is 6 / 3 = 2 and rows is 10, giving 1 - 0.2 = 0.8. Level 40 of
// 30 gives row 13 and -0.3, which the clamp turns into 0.
float LevelSelectorUI::ScrollTarget(int levelIndex, int levelLimit) {
  if (levelLimit <= 0) return 1.0f;
  const int row = std::max(0, levelIndex - 1) / kPerRow;
  // Divided as floats, so a partly filled last row counts as a fraction: 10 levels make 3.33 rows.
  const float rows = static_cast<float>(levelLimit) / kPerRow;
  return std::clamp(1.0f - static_cast<float>(row) / rows, 0.0f, 1.0f);
}

void LevelSelectorUI::SetUp() {
  if (engine::Object* g = grid.Get())
    for (engine::Object* child : g->Children()) {
      child->SetActive(false);  // out of the layout at once; destroyed at the end of the frame
      engine::Object::Destroy(child);
    }
  StageController* stage = StageController::Instance.Get();
  const int limit = stage ? stage->LevelLimit : 0;
  // The old entries are already gone by now, so without levels the grid ends up empty.
  if (limit <= 0 || !grid) {
    engine::LogInfo("level selector: no levels to list");
    return;
  }
  auto t = engine::Assets::LoadTemplate(levelItemTemplate);
  if (!t) {
    engine::LogError("level selector: entry template '" + levelItemTemplate + "' did not load");
    return;
  }
  for (int id = 1; id <= limit; ++id) {
    engine::Object* entry = engine::Assets::Instantiate(t, grid.Get());
    LevelItem* item = entry ? entry->GetComponent<LevelItem>() : nullptr;
    // Every entry comes from the same template, so the first one without a LevelItem ends the
    // build, and no scroll is started.
    if (!item) {
      engine::LogError("level selector: entry template '" + levelItemTemplate + "' has no LevelItem");
      if (entry) engine::Object::Destroy(entry);
      return;
    }
    entry->name = "Level" + std::to_string(id);
    item->SetUp(id);
    if (item->buttonScript) item->buttonScript->draggableRoot = scroll;
  }
  const int reached = DataController::Instance ? DataController::Instance->Data.LevelIndex : 1;
  // Stops a scroll routine still waiting from an earlier SetUp, so that two quick rebuilds do not
  // both start a tween.
  StopRoutine(scrollRoutine_);
  // SetUp can also be called on its own; while the selector is inactive it builds the entries but
  // does not scroll.
  if (IsActiveAndEnabled()) scrollRoutine_ = StartRoutine(CoScroll(ScrollTarget(reached, limit)));
}

engine::Routine LevelSelectorUI::CoScroll(float target) {
  co_await engine::Wait(0);  // the grid has its layout from the next frame on
  engine::ScrollView* view = scroll.Get();
  if (!view) co_return;
  // The tween outlives this routine, so its callback holds a Ref and checks it on each step in
  // case the view is destroyed meanwhile.
  engine::Ref<engine::ScrollView> ref(view);
  engine::Tweens::Value(GetObject(), view->VerticalNormalizedPosition(), target, kScrollSeconds,
                        [ref](float v) {
                          if (ref) ref->SetVerticalNormalizedPosition(v);
                        });
}

void LevelSelectorUI::Show() {
  // Hidden, the selector is inactive: its grid costs nothing in the layout of every frame.
  if (!object().ActiveSelf()) object().SetActive(true);
  // Must follow the activation above, since SetUp starts the scroll only on an active component.
  SetUp();
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    g->Fade(1, 0.1f);
    SetAcceptsInput(*g, true);
  }
  if (engine::Object* c = content.Get()) {
    c->transform.SetLocalScale({0.7f, 0.7f});
    engine::Tweens::Scale(c, {1, 1}, 0.2f);
  }
}

void LevelSelectorUI::Hide() {
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    engine::Ref<engine::Object> self(GetObject());
    // Deactivation waits for the end of the fade; doing it at once would cut the closing animation
    // short.
    g->Fade(0, 0.1f).SetOnComplete([self] {
      if (self) self->SetActive(false);
    });
    // Input goes off as the fade begins, so an entry cannot be pressed while the selector is
    // closing.
    SetAcceptsInput(*g, false);
  }
  if (engine::Object* c = content.Get()) engine::Tweens::Scale(c, {0.7f, 0.7f}, 0.2f);
}

void LevelSelectorUI::Reflect(engine::TypeBuilder<LevelSelectorUI>& t) {
  t.Field("canvasGroup", &LevelSelectorUI::canvasGroup)
      .Field("content", &LevelSelectorUI::content)
      .Field("grid", &LevelSelectorUI::grid)
      .Field("levelItemTemplate", &LevelSelectorUI::levelItemTemplate)
      .Field("scroll", &LevelSelectorUI::scroll);
  t.Op("Show", &LevelSelectorUI::Show)
      .Op("Hide", &LevelSelectorUI::Hide)
      .Op("SetUp", &LevelSelectorUI::SetUp);
}

SKYHOOK_REGISTER_COMPONENT(LevelSelectorUI);

}  // namespace game
