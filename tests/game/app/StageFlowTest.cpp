// Stage flow driven headless through the real scenes, with a scripted level standing in for the
// gameplay that ends a level.
#include "tests/game/GameTestSupport.h"
#include "game/app/LevelController.h"
#include "game/common/GameState.h"

namespace gametest {
namespace {

using game::GlobalController;
using game::StageController;

// Times in these tests follow from the plan: a win is booked 2 s after the level ends and a loss 1
// s after, and the end screen follows half a second later. Waits are chosen to land clearly on one
// side of those moments.
class StageFlowTest : public GameTest {
 protected:
  // Boots with the saved level and starts it from the home screen (Play).
  void PlayFromHome(int savedLevel) {
    // The record must be stored before Boot, because the game reads its saved level while starting
    // up.
    StoreRecord(RecordAtLevel(savedLevel));
    Boot();
    ASSERT_EQ(GlobalController::CurrentStage, game::StageScreen::Home);
    StageController::Instance->StartGame();
    Frames(3);
  }
  // Leaves out app_open, which booting sends by itself, so tests compare only the events of play.
  static std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (auto& e : sdk::analytics::Sink())
      if (e.name != "app_open") n.push_back(e.name);
    return n;
  }
  // Waits for a scene reload to finish.
  void AfterReload() { Frames(4); }
};

TEST_F(StageFlowTest, FirstWinOfLevelFiveSendsEventsAndSavesLevelSix) {
  ScriptedLevel::plan = {{1.0f, true}};
  PlayFromHome(5);
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 5);
  // The goal comes at 1.0 s and the booking at 3.0 s. The three frames in PlayFromHome add 0.05 s,
  // so this stops at about 2.95 s and the next wait passes the booking.
  Seconds(2.9f);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 5) << "the win is booked 2 s after the goal";
  Seconds(0.3f);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 6);
  EXPECT_EQ(Names(), (std::vector<std::string>{"level_complete", "complete_level_005", "checkpoint_005"}));
  auto cp = EventsNamed("checkpoint_005");
  ASSERT_EQ(cp.size(), 1u);
  ASSERT_EQ(cp[0].params.size(), 1u);
  EXPECT_EQ(cp[0].params[0].name, "");
  EXPECT_EQ(std::get<std::string>(cp[0].params[0].value), "");
  auto af = sdk::attribution::Sink();
  ASSERT_EQ(af.size(), 1u);
  EXPECT_EQ(af[0].name, "af_level_achieved");
  EXPECT_EQ(af[0].values,
            (std::vector<std::pair<std::string, std::string>>{{"af_level", "005"}, {"af_currency", "USD"}}));
  // Next has not been called yet, so the new level is saved by the booking itself.
  EXPECT_EQ(StoredRecord().LevelIndex, 6);
  EXPECT_EQ(GlobalController::ReplayCount, 0);
}

// At the int maximum the counters hold instead of overflowing (an overflow would stop the sanitizer
// build).
TEST_F(StageFlowTest, CountersHoldAtTheIntMaximum) {
  // The largest 32-bit int. Booting would raise the open count, the win the level, and Next the
  // coins, so all three are tried at the limit.
  constexpr int kMax = 2147483647;
  ScriptedLevel::plan = {{0.5f, true}};
  engine::Prefs::SetInt("AppOpenCount", kMax);
  game::GameData d = RecordAtLevel(kMax);
  d.Coin = kMax;
  StoreRecord(d);
  Boot();
  EXPECT_EQ(engine::Prefs::GetInt("AppOpenCount"), kMax);
  StageController::Instance->StartGame();
  Frames(3);
  Seconds(3.0f);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, kMax);
  StageController::Instance->Next();
  EXPECT_EQ(StoredRecord().Coin, kMax);
  EXPECT_EQ(StoredRecord().LevelIndex, kMax);
}

TEST_F(StageFlowTest, WinningAnEarlierLevelAgainSendsNothingAndKeepsTheSavedLevel) {
  ScriptedLevel::plan = {{0.5f, true}};
  StoreRecord(RecordAtLevel(10));
  Boot();
  // Level 3 lies below the saved level 10, so its win counts as a repeat.
  StageController::Instance->ForceStartLevel(3);
  AfterReload();
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 3);
  Seconds(3.2f);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(sdk::attribution::Sink().empty());
  // The level being played moves on to 4 while the record stays at 10, and Next follows the played
  // level, not the saved one.
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 4);
  EXPECT_EQ(StoredRecord().LevelIndex, 10);
  StageController::Instance->Next();
  AfterReload();
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 4);
}

// Each loss comes at 0.5 s and is booked at 1.5 s, so 2.2 s is enough before Restart.
TEST_F(StageFlowTest, LossesWithReplayCountAttemptsAndAWinResetsThem) {
  ScriptedLevel::plan = {{0.5f, false}};
  PlayFromHome(2);
  for (int attempt = 0; attempt < 3; ++attempt) {
    Seconds(2.2f);
    StageController::Instance->Restart();
    AfterReload();
    EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 2);
  }
  auto fails = EventsNamed("level_fail");
  ASSERT_EQ(fails.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::get<std::string>(fails[i].params[0].value), "002");
    EXPECT_EQ(fails[i].params[1].name, "failcount");
    // The event carries the number of replays before this loss, so three losses send 0, 1 and 2,
    // and the third Restart then brings ReplayCount to 3.
    EXPECT_EQ(std::get<std::int64_t>(fails[i].params[1].value), i);
  }
  EXPECT_EQ(EventsNamed("fail_level_002").size(), 3u);
  EXPECT_EQ(GlobalController::ReplayCount, 3);
  EXPECT_EQ(StoredRecord().LevelIndex, 2) << "a loss changes no saved progress";

  // Changed before Restart because a level copies the plan when it starts.
  ScriptedLevel::plan = {{0.5f, true}};
  StageController::Instance->Restart();
  AfterReload();
  Seconds(3.2f);
  EXPECT_EQ(GlobalController::ReplayCount, 0);
  EXPECT_EQ(StoredRecord().LevelIndex, 3);
}

// The single Restart between the two losses makes one replay, hence attempts 1. The event names
// level 7, the one skipped, while the record moves to 8.
TEST_F(StageFlowTest, SkipLogsTheSavedLevelSavesTheNextAndPlaysIt) {
  ScriptedLevel::plan = {{0.5f, false}};
  PlayFromHome(7);
  Seconds(2.2f);
  StageController::Instance->Restart();
  AfterReload();
  Seconds(2.2f);
  GlobalController::Instance->ForTesting = true;  // the reward without an ad
  StageController::Instance->WatchAdsSkipLevel();
  AfterReload();
  auto skip = EventsNamed("skip_");
  ASSERT_EQ(skip.size(), 1u);
  EXPECT_EQ(skip[0].name, "skip_007");
  ASSERT_EQ(skip[0].params.size(), 2u);
  EXPECT_EQ(skip[0].params[0].name, "playtime");
  EXPECT_EQ(skip[0].params[1].name, "attempts");
  EXPECT_EQ(std::get<std::int64_t>(skip[0].params[1].value), 1);
  EXPECT_EQ(StoredRecord().LevelIndex, 8);
  EXPECT_EQ(GlobalController::ReplayCount, 0);
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 8);
}

TEST_F(StageFlowTest, ALossRightAfterAWinIsIgnored) {
  // The loss at 1.5 s falls between the win at 0.5 s and its booking at 2.5 s, when the level is
  // decided but nothing has been recorded.
  ScriptedLevel::plan = {{0.5f, true}, {1.5f, false}};
  PlayFromHome(1);
  // Runs well past 2.5 s, when the win is booked and when the loss would have been booked too.
  Seconds(4.0f);
  EXPECT_TRUE(EventsNamed("level_fail").empty());
  EXPECT_EQ(EventsNamed("level_complete").size(), 1u);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 2);
}

TEST_F(StageFlowTest, EndScreenComesHalfASecondAfterTheBookingWithAnInterstitialRequest) {
  ScriptedLevel::plan = {{0.5f, false}};
  // The stubs are added before the boot so that they are in place when the main scene comes up.
  StubUI* ui = AddPersistent<StubUI>("UI");
  StubAds* ads = AddPersistent<StubAds>("Ads");
  PlayFromHome(4);
  // With the three frames from PlayFromHome this reaches about 1.95 s, just short of the screen
  // due at 2.0 s; the next 0.2 s passes it.
  Seconds(1.9f);  // loss at 0.5 s, booked at 1.5 s
  EXPECT_EQ(ui->Count("ShowGameEnd fail"), 0);
  Seconds(0.2f);
  EXPECT_EQ(ui->Count("ShowGameEnd fail"), 1);
  EXPECT_EQ(ads->interstitials, 1);
  EXPECT_EQ(ui->Count("ShowInGameUI 4"), 1);
}

// The win raises the saved level by one, and the prompt is due when the result divides by 4: 3
// becomes 4 and 7 becomes 8, but 4 becomes 5. A player who has already rated gets no prompt even
// at 4.
struct NextCase {
  int savedBeforeWin;
  bool rated;
  bool expectPrompt;
};
class NextRatingTest : public StageFlowTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextRatingTest, RatingPromptAfterEveryFourthSavedLevelUntilAnswered) {
  const NextCase c = GetParam();
  ScriptedLevel::plan = {{0.5f, true}};
  StubUI* ui = AddPersistent<StubUI>("UI");
  PlayFromHome(c.savedBeforeWin);
  GlobalController::IsRated = c.rated;
  Seconds(3.2f);
  StageController::Instance->Next();
  EXPECT_EQ(ui->Count("ShowRateUs"), c.expectPrompt ? 1 : 0);
  EXPECT_EQ(StoredRecord().Coin, 50) << "Next adds the level's coins and saves";
  if (c.expectPrompt) {
    // Next holds back the move to the next level while the prompt is open, so no second cover has
    // been shown. Running the close callback lets it go on.
    EXPECT_EQ(ui->Count("ShowLevelBreak"), 1) << "only Play's cover so far";
    ui->rateClose();
  }
  AfterReload();
  // Both paths, with and without the prompt, must end in the following level.
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, c.savedBeforeWin + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextRatingTest,
                         ::testing::Values(NextCase{3, false, true}, NextCase{3, true, false},
                                           NextCase{4, false, false}, NextCase{7, false, true}));

TEST_F(StageFlowTest, MainSceneStartedDirectlyBootsThroughTheSplash) {
  eng->LoadScene("Game");
  EXPECT_FALSE(StageController::Instance) << "the redirected copy does not register";
  // Remembers that the splash was seen. The active scene may already be "Game" at the start, so
  // the name alone would not prove that the detour took place.
  bool sawSplash = false;
  for (int i = 0; i < 20 && !(sawSplash && eng->ActiveSceneName() == "Game"); ++i) {
    Frames(1);
    sawSplash = sawSplash || eng->ActiveSceneName() == "Splash";
  }
  EXPECT_TRUE(sawSplash);
  EXPECT_EQ(eng->ActiveSceneName(), "Game");
  ASSERT_TRUE(StageController::Instance);
  EXPECT_FALSE(StageController::Instance->Redirected());
  EXPECT_EQ(GlobalController::CurrentStage, game::StageScreen::Home);
}

TEST_F(StageFlowTest, ServicesAreCreatedOncePerRunAcrossReloads) {
  StoreRecord(RecordAtLevel(3));
  Boot();
  // Raw pointers are kept to compare identity later: the same objects must survive both reloads,
  // not equal replacements.
  auto* global = GlobalController::Instance.Get();
  auto* dataCtl = game::DataController::Instance.Get();
  StageController::Instance->GetBackHome();
  AfterReload();
  eng->LoadScene("Splash");  // a second splash must not make second services
  Frames(3);
  EXPECT_EQ(GlobalController::Instance.Get(), global);
  EXPECT_EQ(game::DataController::Instance.Get(), dataCtl);
  EXPECT_EQ(engine::FindObjectsOfType<game::DataController>().size(), 1u);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 3);
}

TEST_F(StageFlowTest, LaunchLevelFlagPlaysThatLevelWithoutChangingTheSavedOne) {
  StoreRecord(RecordAtLevel(2));
  // Set after SetUp, which resets the statics, and before Boot, where the game acts on it.
  game::State().launchLevel = 7;
  Boot();
  EXPECT_EQ(GlobalController::CurrentStage, game::StageScreen::InGame);
  EXPECT_EQ(game::LevelController::Instance()->CurrentLevel, 7);
  EXPECT_EQ(game::DataController::Instance->Data.LevelIndex, 2);
  Frames(3);
  // Extra frames have passed, so a second start of the level would show in the counter.
  EXPECT_EQ(ScriptedLevel::starts, 1);
}

TEST_F(StageFlowTest, ProgressAndAppOpenEventsSurviveARestartOfTheApp) {
  // Holds the preference file that both runs open, which carries the progress from one to the
  // other.
  TempDir store("store");
  ScriptedLevel::plan = {{0.5f, true}};
  for (int run = 0; run < 2; ++run) {
    engine::Prefs::Open(store.path / "prefs.sqlite");
    if (run > 0) {
      // Clears what a new process would not have, so the level 2 found in the second run can only
      // come from the file.
      game::ResetStatics();
      game::SetTodayForTests(game::CivilDate{2024, 3, 7});
      eng = std::make_unique<engine::Engine>();
    }
    Boot();
    if (run == 0) {
      StageController::Instance->StartGame();
      // The win at 0.5 s is booked at 2.5 s, so level 2 is saved before this run ends.
      Seconds(3.5f);
    } else {
      EXPECT_EQ(game::DataController::Instance->Data.LevelIndex, 2);
      EXPECT_EQ(GlobalController::CurrentLevelIndex, 2);
      EXPECT_EQ(engine::Prefs::GetInt("AppOpenCount"), 2);
    }
    // Ends the run in order: the engine stops, the service tasks finish their work, and only then
    // is the store closed for the next run to open.
    eng.reset();
    sdk::WaitForTasks();
    engine::Prefs::Close();
  }
  // The data folder stays the same for both runs, so this file gathers the events of both, one per
  // line.
  std::ifstream in(data.path / "analytics.jsonl");
  int appOpens = 0;
  for (std::string line; std::getline(in, line);)
    appOpens += line.find("\"event\":\"app_open\"") != std::string::npos;
  EXPECT_EQ(appOpens, 2);
}

}  // namespace
}  // namespace gametest
