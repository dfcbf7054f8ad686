// Choosing a level template for a level number, and placing it.
#include "GameTestSupport.h"
#include "game/app/LevelController.h"

namespace gametest {
namespace {

using game::LevelController;

// These tests drive a LevelController on its own, with no scene around it, through its two steps:
// LoadLevel chooses a template and keeps it in LoadedLevel, then SetUpLevel places it as a child
// of the controller's object. The fixture makes a new controller for each of its tests. What a
// test puts in place beforehand, such as a child object, the special catalogue or the played list,
// steers the choice. The last test stands outside the fixture and counts the shipped templates
// with an engine of its own.
class LevelLoadingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    levels = engine::Object::Create("LevelController")->AddComponent<LevelController>();
  }
  LevelController* levels = nullptr;
};

TEST_F(LevelLoadingTest, LevelNumbersCycleOverTheLimitAndMissingTemplatesFallBackToOne) {
  struct Case {
    int level, limit;
    // With a limit above 0 the rows follow (level - 1) % limit + 1, so 100 of 50 gives 50 and 101
    // gives 1. A limit of 0 turns cycling off.
    int templateNumber;  // levelIndex after cycling
    const char* loaded;  // template actually loaded
  };
  const Case cases[] = {
      {50, 50, 50, "StageLevel/Level_50"},  {51, 50, 1, "StageLevel/Level_1"},
      {100, 50, 50, "StageLevel/Level_50"}, {101, 50, 1, "StageLevel/Level_1"},
      {7, 0, 7, "StageLevel/Level_7"},      {50, 0, 50, "StageLevel/Level_50"},
      {4, 0, 4, "StageLevel/Level_1"},      {6, 5, 1, "StageLevel/Level_1"},
      {9, 5, 4, "StageLevel/Level_1"},
  };
  engine::LogCapture log;  // missing templates are logged by the asset loader
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.limit));
    // The level number stays as requested while only the template cycles: 101 of 50 is still level
    // 101, played on Level_1.
    EXPECT_EQ(levels->LoadLevel(c.level, c.limit, false), c.level);
    EXPECT_EQ(levels->CurrentLevel, c.level);
    // levelIndex keeps the cycled number even when the fallback is loaded: 9 of 5 gives 4, yet the
    // path is that of Level_1.
    EXPECT_EQ(levels->levelIndex, c.templateNumber);
    ASSERT_TRUE(levels->LoadedLevel);
    EXPECT_EQ(levels->LoadedLevel->path, c.loaded);
  }
}

TEST_F(LevelLoadingTest, SetUpLevelPlacesOneCopy) {
  levels->LoadLevel(2, 50, false);
  levels->SetUpLevel();
  levels->SetUpLevel();
  ASSERT_EQ(levels->object().ChildCount(), 1u);
  EXPECT_EQ(levels->object().Child(0)->name, "Level_2");
  EXPECT_EQ(levels->Level->GetObject(), levels->object().Child(0));
}

TEST_F(LevelLoadingTest, ALevelPlacedByHandIsPlayedUnderItsOwnNumber) {
  // The parent matters: a level counts as placed by hand when it is a child of the controller's
  // object. The 7 in its name then wins over the requested 2.
  engine::Object* placed = engine::Object::Create("Level_7", levels->GetObject());
  placed->AddComponent<ScriptedLevel>();
  EXPECT_EQ(levels->LoadLevel(2, 50, false), 7);
  EXPECT_EQ(levels->CurrentLevel, 7);
  levels->SetUpLevel();
  EXPECT_EQ(levels->object().ChildCount(), 1u) << "no copy next to the placed level";
  EXPECT_EQ(levels->Level->GetObject(), placed);

  EXPECT_EQ(levels->LoadLevel(2, 50, true), 2) << "a forced change removes it";
  // The frame lets the removal take effect before the children are counted.
  Frames(1);
  levels->SetUpLevel();
  ASSERT_EQ(levels->object().ChildCount(), 1u);
  EXPECT_EQ(levels->object().Child(0)->name, "Level_2");
}

TEST_F(LevelLoadingTest, APlacedLevelWithoutANumberKeepsTheRequestedOne) {
  engine::Object::Create("Bonus", levels->GetObject())->AddComponent<ScriptedLevel>();
  engine::LogCapture log;
  EXPECT_EQ(levels->LoadLevel(3, 50, false), 3);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Bonus"));
}

TEST_F(LevelLoadingTest, TheSpecialCatalogueIsReadOnlyForSpecialLevels) {
  // The path leads to no template, so reading this entry for a main level would show up as an
  // error in the log.
  levels->ListLevelSpecials = {game::LevelAsset{4, "", "SpecialLevel/Nowhere"}};
  engine::LogCapture log;
  levels->LoadLevel(3, 50, false);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(levels->LoadedLevel->path, "StageLevel/Level_3");
  game::GlobalController::CurrentLevelType = game::LevelType::Special;
  game::GlobalController::CurrentLevelSpecialIndex = 3;  // not in the catalogue
  levels->LoadLevel(3, 50, false);
  // A failed special lookup leaves LoadedLevel empty; Level_3 from the load before does not
  // linger.
  EXPECT_FALSE(levels->LoadedLevel);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(LevelLoadingTest, RandomSpecialLevelSkipsPlayedOnesAndEndsAtMinusOne) {
  StoreRecord(RecordAtLevel(1));
  engine::Object::Create("DataController")->AddComponent<game::DataController>();
  game::DataController::Instance->Data.ListLevelSpecialPlayed = {10, 30};
  levels->ListLevelSpecials = {{10, "", ""}, {20, "", ""}, {30, "", ""}};
  // The pick is random, so it is repeated. It is an index into the catalogue, not an ID: with 10
  // and 30 played, only index 1 is left.
  for (int i = 0; i < 5; ++i) {
    int pick = levels->GetRandomSpecialLevelID();
    ASSERT_GE(pick, 0);
    EXPECT_EQ(levels->ListLevelSpecials[pick].ID, 20);
  }
  game::DataController::Instance->Data.ListLevelSpecialPlayed.push_back(20);
  EXPECT_EQ(levels->GetRandomSpecialLevelID(), -1);
  EXPECT_EQ(levels->GetRandomSpecialLevelID(), -1) << "an empty catalogue";
}

}  // namespace
}  // namespace gametest

namespace gametest {
namespace {
// The shipped level folder counts exactly its level templates: the replay tool's golden values
// beside them must not count as a level.
TEST(ShippedLevels, FolderCountsOnlyTheLevelTemplates) {
  const std::filesystem::path oldRoot = engine::Assets::Root();
  engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
  int templates = 0;
  // Each match adds 1; rfind from position 0 tests for the prefix only.
  for (auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel"))
    templates += e.path().extension() == ".json" && e.path().stem().string().rfind("Level_", 0) == 0;
  // Without a lower bound, an empty folder would pass with 0 equal to 0.
  ASSERT_GE(templates, 20);
  ASSERT_TRUE(
      std::filesystem::exists(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel/levelcheck.golden"));
  {
    // The inner block ends the engine's life before the asset root is put back.
    engine::Engine eng;
    auto* levels = engine::Object::Create("LevelController")->AddComponent<game::LevelController>();
    EXPECT_EQ(levels->GetLevelsCount(game::LevelType::Main), templates);
  }
  engine::Assets::SetRoot(oldRoot);
}
}  // namespace
}  // namespace gametest
