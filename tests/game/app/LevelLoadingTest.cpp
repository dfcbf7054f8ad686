// Choosing a level template for a level number, and placing it.
#include "tests/game/GameTestSupport.h"
#include "engine/base/Limits.h"
#include "game/app/LevelController.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace gametest {
namespace {

using game::LevelController;

// Uses a bare LevelController with no scene or stage around it, so the tests call LoadLevel and
// SetUpLevel themselves. The base SetUp has to run first because it makes the engine that the new
// object lives in.
class LevelLoadingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    levels = engine::Object::Create("LevelController")->AddComponent<LevelController>();
  }
  LevelController* levels = nullptr;
};

// The expected template number is (level - 1) % limit + 1: level 51 of 50 gives 50 % 50 + 1 = 1,
// and level 9 of 5 gives 8 % 5 + 1 = 4. A limit of 0 turns cycling off. Levels 4 and 9 both ask
// for template 4, which the fixture folder lacks, so level 1 is loaded while levelIndex stays 4.
TEST_F(LevelLoadingTest, LevelNumbersCycleOverTheLimitAndMissingTemplatesFallBackToOne) {
  struct Case {
    int level, limit;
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
    // The returned number and CurrentLevel keep the requested level; only levelIndex is cycled.
    EXPECT_EQ(levels->LoadLevel(c.level, c.limit, false), c.level);
    EXPECT_EQ(levels->CurrentLevel, c.level);
    EXPECT_EQ(levels->levelIndex, c.templateNumber);
    ASSERT_TRUE(levels->LoadedLevel);
    EXPECT_EQ(levels->LoadedLevel->path, c.loaded);
  }
}

// A level of 50,000 chained hinges once froze the game. A level with more bodies or joints than a
// level may hold is refused before anything is made, with one line, and level 1 is played instead.
TEST_F(LevelLoadingTest, ALevelWithTooManyBodiesOrJointsIsRefusedForLevelOne) {
  // Each limit is tried exactly at its value, which must load, and one above it, which must not. A
  // hinged link is also a body, so the first case passes only while the body limit is at least as
  // high as the joint limit.
  struct Case {
    size_t links;          // chained links, each a body
    bool hinged;           // each link hinged to the one before
    const char* loaded;
  } cases[] = {{engine::kMaxJointsPerLevel, true, "StageLevel/Level_9"},
               {engine::kMaxJointsPerLevel + 1, true, "StageLevel/Level_1"},
               {engine::kMaxBodiesPerLevel, false, "StageLevel/Level_9"},
               {engine::kMaxBodiesPerLevel + 1, false, "StageLevel/Level_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + (c.hinged ? " hinged links" : " loose bodies"));
    engine::Json level = {{"name", "Level_9"}, {"components", {{{"type", "ScriptedLevel"}}}}};
    engine::Json links = engine::Json::array();
    for (size_t i = 0; i < c.links; ++i) {
      engine::Json components = {{{"type", "Rigidbody2D"}}};
      if (c.hinged) components.push_back({{"type", "HingeJoint2D"}});
      links.push_back({{"name", "Link" + std::to_string(i)}, {"components", components}});
    }
    level["children"] = links;
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before LoadLevel reads it.
    std::ofstream(assets.path / "StageLevel" / "Level_9.json") << level.dump();
    // Each round rewrites the same path, and a cached Level_9 from the round before would hide the
    // new content.
    engine::Assets::ClearCache();
    engine::LogCapture log;
    levels->LoadLevel(9, 50, false);
    ASSERT_TRUE(levels->LoadedLevel);
    EXPECT_EQ(levels->LoadedLevel->path, c.loaded);
    const bool refused = std::string(c.loaded) == "StageLevel/Level_1";
    // Compares in both directions: the line must appear when the level is refused and must be
    // absent when it is accepted. Loose bodies are reported with 0 joints.
    EXPECT_EQ(log.Contains("Level_9.json: " + std::to_string(c.links) + " bodies and " +
                           std::to_string(c.hinged ? c.links : 0) + " joints; a level may hold at most"),
              refused)
        << log.Text();
  }
}

// The count is taken straight after the second call with no frame in between, so a second copy
// would show up even if it were only due for removal later.
TEST_F(LevelLoadingTest, SetUpLevelPlacesOneCopy) {
  levels->LoadLevel(2, 50, false);
  levels->SetUpLevel();
  levels->SetUpLevel();
  ASSERT_EQ(levels->object().ChildCount(), 1u);
  EXPECT_EQ(levels->object().Child(0)->name, "Level_2");
  EXPECT_EQ(levels->Level->GetObject(), levels->object().Child(0));
}

// The number in the placed object's name, 7, wins over the requested 2 until the third argument
// forces a change.
TEST_F(LevelLoadingTest, ALevelPlacedByHandIsPlayedUnderItsOwnNumber) {
  engine::Object* placed = engine::Object::Create("Level_7", levels->GetObject());
  placed->AddComponent<ScriptedLevel>();
  EXPECT_EQ(levels->LoadLevel(2, 50, false), 7);
  EXPECT_EQ(levels->CurrentLevel, 7);
  levels->SetUpLevel();
  EXPECT_EQ(levels->object().ChildCount(), 1u) << "no copy next to the placed level";
  EXPECT_EQ(levels->Level->GetObject(), placed);

  EXPECT_EQ(levels->LoadLevel(2, 50, true), 2) << "a forced change removes it";
  // Lets the removal of the placed level take effect before the children are counted.
  Frames(1);
  levels->SetUpLevel();
  ASSERT_EQ(levels->object().ChildCount(), 1u);
  EXPECT_EQ(levels->object().Child(0)->name, "Level_2");
}

// "Bonus" holds no number to read, so the request for 3 stands and one error names the object.
TEST_F(LevelLoadingTest, APlacedLevelWithoutANumberKeepsTheRequestedOne) {
  engine::Object::Create("Bonus", levels->GetObject())->AddComponent<ScriptedLevel>();
  engine::LogCapture log;
  EXPECT_EQ(levels->LoadLevel(3, 50, false), 3);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Bonus"));
}

TEST_F(LevelLoadingTest, TheSpecialCatalogueIsReadOnlyForSpecialLevels) {
  // The entry's path leads to no template, so reading it during a main level would be expected to
  // leave an error in the log.
  levels->ListLevelSpecials = {game::LevelAsset{4, "", "SpecialLevel/Nowhere"}};
  engine::LogCapture log;
  levels->LoadLevel(3, 50, false);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(levels->LoadedLevel->path, "StageLevel/Level_3");
  game::GlobalController::CurrentLevelType = game::LevelType::Special;
  game::GlobalController::CurrentLevelSpecialIndex = 3;  // not in the catalogue
  levels->LoadLevel(3, 50, false);
  // A special level that is not in the catalogue leaves nothing loaded: neither the template from
  // the call before nor the level 1 fallback used for main levels.
  EXPECT_FALSE(levels->LoadedLevel);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(LevelLoadingTest, RandomSpecialLevelSkipsPlayedOnesAndEndsAtMinusOne) {
  // The record has to be in the store before the DataController is created on the next line.
  StoreRecord(RecordAtLevel(1));
  engine::Object::Create("DataController")->AddComponent<game::DataController>();
  game::DataController::Instance->Data.ListLevelSpecialPlayed = {10, 30};
  levels->ListLevelSpecials = {{10, "", ""}, {20, "", ""}, {30, "", ""}};
  // One random draw could miss the played entries by luck, so the pick is repeated. It is a
  // position in the list, not an ID: here it must be 1, whose ID is 20, while the played list
  // holds IDs.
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
  // This test runs without the fixture, so it switches the assets root itself and puts the old one
  // back at the end.
  const std::filesystem::path oldRoot = engine::Assets::Root();
  engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
  int templates = 0;
  for (auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel"))
    templates += e.path().extension() == ".json" && e.path().stem().string().rfind("Level_", 0) == 0;
  // Guards the checks below, which would pass without testing anything if the folder were empty.
  ASSERT_GE(templates, 20);
  // Every shipped level fits the physics a level may hold, ten times over.
  size_t bodies = 0, joints = 0;
  // A std::function because the lambda calls itself for the children, which a plain auto variable
  // could not do here.
  std::function<void(const engine::Json&, size_t&, size_t&)> count = [&](const engine::Json& n, size_t& b,
                                                                          size_t& j) {
    if (!n.is_object()) return;
    for (const auto& c : n.value("components", engine::Json::array())) {
      const std::string type = c.is_object() ? c.value("type", "") : "";
      b += type == "Rigidbody2D";
      // Counts any type that ends in "Joint2D" with something before it, such as "HingeJoint2D".
      j += type.size() > 7 && type.compare(type.size() - 7, 7, "Joint2D") == 0;
    }
    for (const auto& child : n.value("children", engine::Json::array())) count(child, b, j);
  };
  // Expects the numbers to run from 1 without gaps: with 20 templates and no Level_12, the load of
  // 12 fails.
  for (int n = 1; n <= templates; ++n) {
    auto level = engine::Assets::LoadTemplate("StageLevel/Level_" + std::to_string(n));
    ASSERT_TRUE(level) << n;
    EXPECT_TRUE(game::LevelController::Playable(*level)) << n;
    size_t b = 0, j = 0;
    count(level->data, b, j);
    // The two maxima are kept apart and may come from different levels.
    bodies = std::max(bodies, b);
    joints = std::max(joints, j);
  }
  EXPECT_LE(bodies * 10, engine::kMaxBodiesPerLevel) << bodies << " bodies in the busiest level";
  EXPECT_LE(joints * 10, engine::kMaxJointsPerLevel) << joints << " joints in the busiest level";
  // The golden file must really be in the folder, otherwise the count below would not show that it
  // is left out.
  ASSERT_TRUE(
      std::filesystem::exists(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel/levelcheck.golden"));
  {
    // The inner block ends this engine before the assets root is changed back.
    engine::Engine eng;
    auto* levels = engine::Object::Create("LevelController")->AddComponent<game::LevelController>();
    EXPECT_EQ(levels->GetLevelsCount(game::LevelType::Main), templates);
  }
  engine::Assets::SetRoot(oldRoot);
}
}  // namespace
}  // namespace gametest
