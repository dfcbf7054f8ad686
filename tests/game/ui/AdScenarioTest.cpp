// The rewarded paths as a player meets them, headless through the real scenes and the local ad
// network: lose level 2, tap SKIP, watch the video to its end (the input script taps its close
// button), and level 3 starts; the hint button pays out its hint only for a watched video.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Display.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/ui/EventSystem.h"
#include "game/GameMain.h"
#include "game/GameStatics.h"
#include "game/app/StageController.h"
#include "game/common/GameState.h"
#include "game/common/GlobalController.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/persistence/DataController.h"
#include "game/services/MAXAdsController.h"
#include "game/ui/GameUIController.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
namespace ads = sdk::ads;
using game::GameUIController;
using game::GlobalController;
using game::StageController;

class AdScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::GameRunOptions o;
    o.assets = SKYHOOK_SOURCE_ASSETS;
    o.dataDir = dir;
    o.level = 2;
    game::GameData d;  // a player who has reached level 2 before
    d.LevelIndex = 2;
    d.SkinIDs = {0};
    o.progress = d;
    o.beforeFirstScene = [](engine::Engine&) {
      ads::Settings s;
      s.Of(ads::Format::Rewarded).adSeconds = 3;
      ads::SetSettings(s);
    };
    run = std::make_unique<testsupport::GameRun>(o);
    ASSERT_TRUE(run->Started());
    eng = &run->Engine();
    ASSERT_TRUE(RunUntil(Playing, 20));
    Seconds(0.6f);
  }
  void TearDown() override { run.reset(); }
  void Frames(int count) { run->Frames(count); }
  void Seconds(float s) { run->Seconds(s); }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) { return run->RunUntil(done, maxSeconds); }
  static bool Playing() {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    return StageController::Instance && drawer && drawer->IsActive && game::GamePlayController::instance;
  }
  // Taps at design pixels (1080 x 1920, y down) through the input script, `after` seconds from now.
  static void ScriptTaps(const std::vector<std::pair<float, engine::Vec2>>& taps) {
    nlohmann::json events = nlohmann::json::array();
    const float now = engine::Time::time();
    for (auto [after, p] : taps) {
      events.push_back({{"t", now + after}, {"type", "down"}, {"x", p.x}, {"y", p.y}});
      events.push_back({{"t", now + after + 0.05f}, {"type", "up"}});
    }
    auto script = engine::InputScript::Parse(nlohmann::json{{"events", events}}, "ad scenario");
    ASSERT_TRUE(script);
    engine::InputModule::Find()->SetScript(*script);
  }
  std::vector<std::string> LoggedEvents() const {
    std::vector<std::string> names;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["event"]);
    return names;
  }
  // `want` appears in `have` in this order (other events may come between).
  static bool InOrder(const std::vector<std::string>& have, const std::vector<std::string>& want) {
    size_t i = 0;
    for (const auto& h : have)
      if (i < want.size() && h == want[i]) ++i;
    return i == want.size();
  }

  gametest::TempDir data{"adscenario"};  // the data folder, fresh for each test
  const fs::path& dir = data.path;
  std::unique_ptr<testsupport::GameRun> run;
  engine::Engine* eng = nullptr;  // the run's engine
};

// Design-pixel centres of the buttons the player taps.
const engine::Vec2 kSkip{540 - 230, 960 + 640 - 155};
const engine::Vec2 kAdClose{955, 125};
const engine::Vec2 kHint{1080 - 50 - 70, 50 + 70};
const engine::Vec2 kEarnX{540 - 230, 960 + 640 - 155};
const engine::Vec2 kNext{540 + 230, 960 + 640 - 155};

TEST_F(AdScenarioTest, LoseLevelTwoSkipByAWatchedVideoAndLevelThreeStarts) {
  ASSERT_EQ(GameUIController::Instance->levelCurrent->text, "Level 2");
  StageController::Instance->End(false);
  ASSERT_TRUE(RunUntil(
      [] {
        auto* ui = GameUIController::Instance.Get();
        return ui && ui->resultButtons->interactable && ui->btnNextByAds->ActiveInHierarchy();
      },
      3));
  const engine::Ref<StageController> before = StageController::Instance;  // a handle: addresses are reused
  // Skip, then the close button once the video has played to its end.
  ScriptTaps({{0.1f, kSkip}, {3.6f, kAdClose}});
  ASSERT_TRUE(RunUntil([] { return ads::Overlay().shown; }, 1)) << "no video after SKIP";
  EXPECT_EQ(ads::Overlay().format, ads::Format::Rewarded);
  Seconds(3.2f);
  EXPECT_TRUE(ads::Overlay().rewardEarned);
  EXPECT_EQ(StageController::Instance.Get(), before.Get()) << "nothing moves on before the video is closed";
  ASSERT_TRUE(RunUntil([] { return !ads::Overlay().shown; }, 1)) << "the script's tap did not close the ad";
  ASSERT_TRUE(
      RunUntil([&before] { return StageController::Instance.Get() != before.Get() && Playing(); }, 5));
  Seconds(0.5f);
  EXPECT_EQ(GameUIController::Instance->levelCurrent->text, "Level 3");
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 3);
  EXPECT_EQ(game::DataController::Instance->Data.LevelIndex, 3);
  const auto logged = LoggedEvents();
  EXPECT_TRUE(InOrder(logged, {"level_fail", "fail_level_002", "ad_reward_show", "ad_impression",
                               "ad_impression_abi", "skip_002", "ad_reward_complete"}))
      << ::testing::PrintToString(logged);
}

TEST_F(AdScenarioTest, TheHintComesWithAWatchedVideoAndNotWithoutOne) {
  auto* ui = GameUIController::Instance.Get();
  auto* gp = game::GamePlayController::instance.Get();
  ASSERT_TRUE(ui->btnHint && gp && gp->hint);
  ASSERT_TRUE(ui->btnHint->ActiveInHierarchy());
  auto hintSent = [this] {
    const auto logged = LoggedEvents();
    return std::any_of(logged.begin(), logged.end(), [](const std::string& e) { return e == "hint_002"; });
  };
  auto rewarded = [](bool fills) {
    ads::Settings s;
    s.Of(ads::Format::Rewarded).adSeconds = 3;
    s.Of(ads::Format::Rewarded).noFill = !fills;
    ads::SetSettings(s);
  };

  // A video closed early pays nothing; the network then has no more videos for a while.
  rewarded(false);
  ScriptTaps({{0.1f, kHint}, {0.9f, kAdClose}});  // the ad takes taps after its first half second
  Seconds(1.5f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_FALSE(gp->hint->ActiveSelf());
  EXPECT_TRUE(ui->btnHint->ActiveInHierarchy()) << "the button stays for another try";
  // No video ready: the tap shows no video and changes nothing, but says so for a moment.
  Seconds(1);
  ASSERT_TRUE(ui->notice && ui->txtNotice);
  EXPECT_EQ(ui->notice->alpha, 0);
  ScriptTaps({{0.1f, kHint}});
  Seconds(0.5f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_FALSE(gp->hint->ActiveSelf());
  EXPECT_TRUE(ui->btnHint->ActiveInHierarchy());
  EXPECT_FALSE(hintSent());
  EXPECT_EQ(ui->notice->alpha, 1);
  EXPECT_EQ(ui->txtNotice->text, game::NoticeText(game::Notice::NoVideo));
  EXPECT_FALSE(ui->notice->blocksRaycasts) << "the notice never takes a tap meant for the game";
  Seconds(GameUIController::kNoticeSeconds + 0.6f);
  EXPECT_EQ(ui->notice->alpha, 0) << "the notice goes away by itself";

  // Videos again (the back-off reload finds one): watched to the end, the hint shows and its
  // button goes.
  rewarded(true);
  ASSERT_TRUE(RunUntil([] { return game::MAXAdsController::Instance()->IsRewardReady(); }, 10));
  ScriptTaps({{0.1f, kHint}, {3.6f, kAdClose}});
  Seconds(4.5f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_TRUE(gp->hint->ActiveSelf());
  EXPECT_FALSE(ui->btnHint->ActiveInHierarchy());
  EXPECT_TRUE(hintSent());
  EXPECT_TRUE(InOrder(LoggedEvents(), {"ad_reward_show", "hint_002", "ad_reward_complete"}));
}

// The win panel's extra coins: a watched video pays earningX once, committed, and the button goes.
// The notice line carries other causes than the video buttons' (the page's storage failing), and a
// notice sent while no game screen is up (the splash) is shown once it is.
TEST_F(AdScenarioTest, ANoticeShowsItsCausesTextAlsoWhenSentBeforeTheScreenIsUp) {
  auto* ui = GameUIController::Instance.Get();
  ASSERT_TRUE(ui && ui->notice && ui->txtNotice);
  GlobalController::Notify(game::Notice::CannotSaveHere);
  Seconds(0.3f);
  EXPECT_EQ(ui->notice->alpha, 1);
  EXPECT_EQ(ui->txtNotice->text, "Progress can't be saved in this browser");

  eng->LoadScene("Splash");
  Frames(1);
  ASSERT_EQ(game::Find<game::IGameUI>(), nullptr) << "the splash has no notice line";
  GlobalController::Notify(game::Notice::CannotSaveHere);
  ASSERT_TRUE(RunUntil(Playing, 20));
  Seconds(0.3f);
  ui = GameUIController::Instance.Get();
  ASSERT_TRUE(ui && ui->notice && ui->txtNotice);
  EXPECT_EQ(ui->notice->alpha, 1);
  EXPECT_EQ(ui->txtNotice->text, "Progress can't be saved in this browser");
}

TEST_F(AdScenarioTest, TheExtraCoinsOfAWinArePaidOnceForAWatchedVideo) {
  StageController::Instance->End(true);
  auto* ui = GameUIController::Instance.Get();
  ASSERT_TRUE(ui && ui->btnEarnX);
  ASSERT_TRUE(RunUntil([ui] { return ui->resultButtons->interactable; }, 4));
  EXPECT_TRUE(ui->btnEarnX->ActiveInHierarchy()) << "a video is ready after a win";
  const int before = game::DataController::Instance->Data.Coin;
  const int x = StageController::Instance->earningX;
  ScriptTaps({{0.1f, kEarnX}, {3.6f, kAdClose}});
  ASSERT_TRUE(RunUntil([] { return ads::Overlay().shown; }, 1)) << "no video after x5 COINS";
  ASSERT_TRUE(RunUntil([] { return !ads::Overlay().shown; }, 5));
  Frames(2);
  EXPECT_EQ(game::DataController::Instance->Data.Coin, before + x);
  engine::PrefStore nextRun;  // what a run after a kill now reads
  ASSERT_TRUE(nextRun.Open(dir / "prefs.sqlite"));
  game::GameData saved;
  engine::FromJson(nextRun.GetString(game::DataController::kDataKey), saved);
  nextRun.Close();
  EXPECT_EQ(saved.Coin, before + x);
  EXPECT_FALSE(ui->btnEarnX->ActiveInHierarchy()) << "used once per win";
  ASSERT_TRUE(RunUntil([] { return game::MAXAdsController::Instance()->IsRewardReady(); }, 10));
  Frames(2);
  EXPECT_FALSE(ui->btnEarnX->ActiveInHierarchy());
  StageController::Instance->WatchAdsEarnX();
  StageController::Instance->EarnRewardX();  // a late second reward
  Frames(2);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_EQ(game::DataController::Instance->Data.Coin, before + x);
}

// A network that never reports a video closed (the ad goes away, the game hears nothing): the
// hint still gets its reward, and the skip and the extra coins after it still get a video.
TEST_F(AdScenarioTest, VideosWhoseCloseIsNeverReportedLeaveVideosForHintSkipAndExtraCoins) {
  ads::Settings s;
  s.Of(ads::Format::Rewarded).adSeconds = 3;
  s.Of(ads::Format::Rewarded).neverCloses = true;
  ads::SetSettings(s);
  auto* gp = game::GamePlayController::instance.Get();
  ASSERT_TRUE(gp && gp->hint);
  ScriptTaps({{0.1f, kHint}, {3.6f, kAdClose}});
  Seconds(4.5f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_TRUE(gp->hint->ActiveSelf()) << "the reward was reported";

  StageController::Instance->End(false);
  ASSERT_TRUE(RunUntil([] { return GameUIController::Instance->resultButtons->interactable; }, 3));
  const engine::Ref<StageController> before = StageController::Instance;
  ScriptTaps({{0.1f, kSkip}, {3.6f, kAdClose}});
  ASSERT_TRUE(RunUntil([] { return ads::Overlay().shown; }, 1)) << "no video after SKIP";
  ASSERT_TRUE(
      RunUntil([&before] { return StageController::Instance.Get() != before.Get() && Playing(); }, 8));
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 3);

  StageController::Instance->End(true);
  auto* ui = GameUIController::Instance.Get();
  ASSERT_TRUE(RunUntil([ui] { return ui->resultButtons->interactable; }, 4));
  EXPECT_TRUE(ui->btnEarnX->ActiveInHierarchy()) << "no video offered for the extra coins";
  ScriptTaps({{0.1f, kEarnX}});
  EXPECT_TRUE(RunUntil([] { return ads::Overlay().shown; }, 1)) << "no video after x5 COINS";
}

// A video that fails to display says so, as a missing one does, and pays nothing.
TEST_F(AdScenarioTest, AVideoThatFailsToDisplayShowsTheNoVideoNotice) {
  ads::Settings s;
  s.Of(ads::Format::Rewarded).displayFails = true;
  ads::SetSettings(s);
  auto* ui = GameUIController::Instance.Get();
  auto* gp = game::GamePlayController::instance.Get();
  ASSERT_TRUE(gp && gp->hint && ui->notice);
  ASSERT_TRUE(game::MAXAdsController::Instance()->IsRewardReady()) << "the video loads; only its show fails";
  EXPECT_EQ(ui->notice->alpha, 0);
  ScriptTaps({{0.1f, kHint}});
  Seconds(0.6f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_FALSE(gp->hint->ActiveSelf());
  EXPECT_TRUE(ui->btnHint->ActiveInHierarchy());
  EXPECT_EQ(ui->notice->alpha, 1);
  EXPECT_EQ(ui->txtNotice->text, game::NoticeText(game::Notice::NoVideo));
}

// The win panel says what the win pays: Next's coins, and with the extra coins of a video both,
// which is what the balance gains from the win to the next level.
TEST_F(AdScenarioTest, TheWinPanelShowsAllTheCoinsTheWinPays) {
  const int before = game::DataController::Instance->Data.Coin;
  const int earning = StageController::Instance->earning, earningX = StageController::Instance->earningX;
  ASSERT_EQ(earning + earningX, 300);
  StageController::Instance->End(true);
  auto* ui = GameUIController::Instance.Get();
  ASSERT_TRUE(RunUntil([ui] { return ui->resultButtons->interactable; }, 4));
  EXPECT_EQ(ui->txtReward->text, "+50");
  ScriptTaps({{0.1f, kEarnX}, {3.6f, kAdClose}});
  ASSERT_TRUE(RunUntil([] { return ads::Overlay().shown; }, 1));
  ASSERT_TRUE(RunUntil([] { return !ads::Overlay().shown; }, 5));
  Frames(2);
  EXPECT_EQ(ui->txtReward->text, "+300");
  const engine::Ref<StageController> stage = StageController::Instance;
  Seconds(1);
  ScriptTaps({{0.1f, kNext}});
  ASSERT_TRUE(RunUntil([&stage] { return StageController::Instance.Get() != stage.Get() && Playing(); }, 8));
  EXPECT_EQ(game::DataController::Instance->Data.Coin, before + 300);
}

// The stars of a win by the replays since the level was last won or skipped, counted when the win
// is reported (its bookkeeping clears the count before the panel shows), with a line to match.
TEST_F(AdScenarioTest, TheWinPanelsStarsCountTheReplays) {
  struct Row {
    int replays;
    const char* stars;
    const char* line;
  };
  for (Row row : {Row{0, "\u2605 \u2605 \u2605", "Perfect, first try!"}, Row{1, "\u2605 \u2605 \u2606", "Well done!"},
                  Row{2, "\u2605 \u2605 \u2606", "Well done!"}, Row{3, "\u2605 \u2606 \u2606", "Made it at last!"},
                  Row{7, "\u2605 \u2606 \u2606", "Made it at last!"}}) {
    SCOPED_TRACE(std::to_string(row.replays) + " replays");
    GlobalController::ReplayCount = row.replays;
    StageController::Instance->End(true);
    auto* ui = GameUIController::Instance.Get();
    ASSERT_TRUE(RunUntil([ui] { return ui->resultButtons->interactable; }, 4));
    EXPECT_EQ(GlobalController::ReplayCount, 0);
    EXPECT_EQ(ui->txtStars->text, row.stars);
    EXPECT_EQ(ui->txtWinSub->text, row.line);
    const engine::Ref<StageController> stage = StageController::Instance;
    StageController::Instance->Restart();
    ASSERT_TRUE(
        RunUntil([&stage] { return StageController::Instance.Get() != stage.Get() && Playing(); }, 8));
  }
}

// The level selector's number panel with the rectangle ad up below it: every tap counts.
TEST_F(AdScenarioTest, TheNumberPanelsButtonsAnswerWithTheRectangleAdShown) {
  game::DataController::Instance->Data.LevelIndex = 5;
  StageController::Instance->GetBackToLevelSelector();
  Seconds(1.5f);  // the cover comes and goes, the panel grows
  ASSERT_TRUE(ads::MRecVisible());
  auto tap = [this](const std::string& path) {
    engine::Object* o = GameUIController::Instance->GetObject()->Find("Canvas/Selector/Panel/Jump/" + path);
    ASSERT_TRUE(o) << path;
    engine::Vec2 c[4];
    ASSERT_TRUE(o->GetComponent<engine::RectTransform>()->GetPixelCorners(c));
    engine::InputEvent e;
    e.position = {(c[0].x + c[2].x) / 2, engine::Screen::height() - (c[0].y + c[2].y) / 2};
    e.type = engine::InputEventType::PointerDown;
    engine::Input::Feed(e);
    Frames(2);
    e.type = engine::InputEventType::PointerUp;
    engine::Input::Feed(e);
    Frames(2);
  };
  for (const char* button : {"MinusSlot/Minus", "PlusSlot/Plus", "PlusSlot/Plus", "GoSlot/Go"}) tap(button);
  Frames(2);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 6) << "from 5: minus, plus, plus";
  EXPECT_EQ(game::DataController::Instance->Data.LevelIndex, 5) << "the saved highest level stays";
}

}  // namespace
