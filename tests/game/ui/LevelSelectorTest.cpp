// The level selector on the real interface template: scroll target, entry marks, playing an entry
// or a typed number without lowering the saved progress.
#include <string>

#include "engine/base/Log.h"
#include "engine/render/InputModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/StageController.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"
#include "game/ui/GameUIController.h"
#include "game/ui/LevelItem.h"
#include "game/ui/LevelSelectorUI.h"
#include "game/ui/LevelSelectorWidget.h"
#include "game/ui/UIButton.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using game::GlobalController;
using game::LevelItem;
using game::LevelSelectorUI;
using game::LevelSelectorWidget;

// Expected values fit three entries to a row: the target is 1 minus the zero-based row of the
// reached level over the number of rows, held at 0 or above. Level 31 of 60 is in row 10 of 20, so
// 1 - 10/20 = 0.5; level 4 of 12 is in row 1 of 4, giving 0.75.
TEST(LevelSelectorScroll, TargetRowOfTheHighestLevelKeptInsideTheView) {
  struct Case {
    int reached, limit;
    float target;
  } cases[] = {
      {1, 60, 1.0f},  {31, 60, 0.5f}, {60, 60, 0.05f}, {100, 60, 0.0f},  // 1 - 33/20 would be -0.65
      {0, 60, 1.0f},  {5, 0, 1.0f},                                      // no levels: nothing to scroll to
      {4, 12, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reached) + " of " + std::to_string(c.limit));
    EXPECT_NEAR(LevelSelectorUI::ScrollTarget(c.reached, c.limit), c.target, 1e-5f);
  }
}

// The whole text has to be a number: "1x" gives 0, not 1, and a lone sign gives 0 too. Negative
// values pass through, so the parser does not enforce a lowest level; that shows up later, when
// the panel steps below 1.
TEST(LevelSelectorNumber, TypedTextSaturatesAndAnythingElseReadsZero) {
  struct Case {
    const char* text;
    int level;
  } cases[] = {{"12", 12},
               {"", 0},
               {"abc", 0},
               {"1x", 0},
               {"-5", -5},
               {"+7", 7},
               {"-", 0},
               {"99999999999", LevelSelectorWidget::kMaxLevel},
               {"-99999999999999999999", -LevelSelectorWidget::kMaxLevel}};
  for (const Case& c : cases) EXPECT_EQ(LevelSelectorWidget::ParseLevel(c.text), c.level) << c.text;
}

// Each test gets its own data, stage and interface. The saved level starts at 5, and tests set the
// level limit before opening the selector, because the entries are built from both.
class LevelSelectorTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    // The layout pass runs with the pointer routing each frame, as in the game.
    eng->AddModule(std::make_unique<engine::InputModule>(nullptr));
    eng->AddModule(std::make_unique<engine::UiModule>());
    data = Object::Create("Data")->AddComponent<game::DataController>();
    data->Data.LevelIndex = 5;
    stage = Object::Create("Stage")->AddComponent<game::StageController>();
    // Capturing starts just before the template is loaded, so an error logged while loading or
    // instantiating it fails the set-up.
    engine::LogCapture log;
    root = engine::Assets::Instantiate(engine::Assets::LoadTemplate("UI/GameUI"));
    ASSERT_TRUE(root);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    ui = root->GetComponent<game::GameUIController>();
    selector = root->Find("Canvas/Selector")->GetComponent<LevelSelectorUI>();
    widget = root->Find("Canvas/Selector/Panel/Jump")->GetComponent<LevelSelectorWidget>();
    // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use these
    // pointers without checking them.
    ASSERT_TRUE(ui && selector && widget);
    Frames(1);
  }
  // Entries are found by object name, numbered from 1; the result is null when the grid has no
  // such entry.
  LevelItem* Entry(int id) {
    Object* o = root->Find("Canvas/Selector/Panel/Scroll/Grid/Level" + std::to_string(id));
    return o ? o->GetComponent<LevelItem>() : nullptr;
  }
  // Counts the grid's direct children, so entries left over from an earlier build would raise the
  // number.
  int Entries() const { return static_cast<int>(selector->grid->Children().size()); }

  game::DataController* data = nullptr;
  game::StageController* stage = nullptr;
  Object* root = nullptr;
  game::GameUIController* ui = nullptr;
  LevelSelectorUI* selector = nullptr;
  LevelSelectorWidget* widget = nullptr;
};

TEST_F(LevelSelectorTest, EntriesShowDoneCurrentAndLockedAndTheGridScrollsToTheCurrentRow) {
  stage->LevelLimit = 60;
  data->Data.LevelIndex = 31;
  ui->ShowLevelSelector();
  // Long enough for the fade and the scroll to finish; the checks below expect their end values.
  Seconds(0.6f);
  EXPECT_EQ(Entries(), 60);
  EXPECT_NEAR(selector->scroll->VerticalNormalizedPosition(), 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(selector->canvasGroup->alpha, 1);
  EXPECT_TRUE(selector->canvasGroup->interactable);

  data->Data.LevelIndex = 5;
  selector->SetUp();
  Frames(1);
  // Still 60 after a second SetUp: the rebuild replaces the entries instead of adding to them.
  ASSERT_EQ(Entries(), 60);
  // The first and last entries, plus both neighbours of the current level 5, where the marks
  // change over.
  for (int id : {1, 4, 5, 6, 60}) {
    SCOPED_TRACE(id);
    LevelItem* e = Entry(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->level, id);
    EXPECT_EQ(e->checkMark->ActiveSelf(), id < 5);
    EXPECT_EQ(e->currentMark->ActiveSelf(), id == 5);
    EXPECT_EQ(e->lockMark->ActiveSelf(), id > 5);
    EXPECT_EQ(e->buttonScript->Enabled(), id <= 5);
    EXPECT_EQ(e->txtLevel->GetObject()->ActiveSelf(), id <= 5);
    EXPECT_EQ(e->buttonScript->draggableRoot.Get(), selector->scroll.Get());
  }
  EXPECT_EQ(Entry(3)->txtLevel->text, "3");

  // The testing switch makes every entry playable.
  Object::Create("Global")->AddComponent<GlobalController>()->ForTesting = true;
  Frames(1);
  ASSERT_TRUE(GlobalController::Instance);
  selector->SetUp();
  Frames(1);
  // The saved level is still 5, so entry 60 was locked until this rebuild with the switch on.
  EXPECT_TRUE(Entry(60)->buttonScript->Enabled());
  EXPECT_TRUE(Entry(60)->checkMark->ActiveSelf());
  EXPECT_FALSE(Entry(60)->lockMark->ActiveSelf());
}

TEST_F(LevelSelectorTest, NoLevelsBuildsNothing) {
  stage->LevelLimit = 0;
  ui->ShowLevelSelector();
  Seconds(0.6f);
  EXPECT_EQ(Entries(), 0);
  // The saved level is 5 here, the same case as 5 of 0 in the scroll table: the view rests at the
  // top, 1.
  EXPECT_FLOAT_EQ(selector->scroll->VerticalNormalizedPosition(), 1);
}

TEST_F(LevelSelectorTest, AChosenEntryOrNumberPlaysWithoutLoweringTheSavedLevel) {
  stage->LevelLimit = 12;
  data->Data.LevelIndex = 5;
  GlobalController::CurrentLevelIndex = 5;
  ui->ShowLevelSelector();
  Frames(2);
  // A locked entry does nothing.
  Entry(7)->buttonScript->OnPointerClick(uitest::Pointer({}, {}));
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 5);
  Entry(2)->buttonScript->OnPointerClick(uitest::Pointer({}, {}));
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 2);
  EXPECT_EQ(GlobalController::CurrentStage, game::StageScreen::InGame);
  EXPECT_EQ(GlobalController::ReplayingLevel, 0);
  EXPECT_EQ(data->Data.LevelIndex, 5);

  // The number panel: typed 3, then stepped, then an empty field.
  EXPECT_EQ(widget->selectedLevel, 5);
  widget->inpLevel->SetText("3");
  // Setting the text is enough to update the selection; no other call is needed.
  EXPECT_EQ(widget->selectedLevel, 3);
  widget->LoadSelectedLevel();
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 3);
  EXPECT_EQ(data->Data.LevelIndex, 5);
  widget->OnLevelAlter(-5);
  // 3 - 5 = -2 is raised to 1, and the field is rewritten to match.
  EXPECT_EQ(widget->selectedLevel, 1);
  EXPECT_EQ(widget->inpLevel->GetText(), "1");
  widget->inpLevel->SetText("");
  // An empty field parses as 0, yet level 1 is played and written back to the field.
  widget->LoadSelectedLevel();
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 1);
  EXPECT_EQ(widget->inpLevel->GetText(), "1");
  widget->inpLevel->SetText("99999999999");
  // The typed number is already cut to kMaxLevel, and a step up from there stays at it.
  widget->OnLevelAlter(1);
  EXPECT_EQ(widget->selectedLevel, LevelSelectorWidget::kMaxLevel);
  EXPECT_EQ(data->Data.LevelIndex, 5);
}

}  // namespace
