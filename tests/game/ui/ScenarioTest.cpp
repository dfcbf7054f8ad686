// The whole loop as a person plays it, headless through the real scenes: boot, Play, the level's
// solution drawn with the finger, the win panel, Next, a loss and Replay, the settings switches and
// the next run with the same data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/InputEvent.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UICanvas.h"
#include "game/GameStatics.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundManager.h"
#include "game/characters/SkinAssetsManager.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/Shop.h"
#include "game/gameplay/DrawPhysicsLine.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"
#include "game/persistence/DataController.h"
#include "game/ui/GameUIController.h"
#include "game/ui/UIToggleSpriteSwap.h"
#include "sdk/Services.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using engine::Object;
using engine::Vec2;
using game::GameUIController;
using game::GlobalController;
using game::StageController;
using game::StageScreen;

class ScenarioTest : public ::testing::Test {
 protected:
  void TearDown() override { StopRun(); }
  // One run of the app on the shared data folder, as the binary starts it but without the ad
  // network and the store's modules; `progress` is a returning player's saved record to begin with.
  void Boot(std::function<void(engine::Engine&)> beforeFirstScene = {},
            std::optional<game::GameData> progress = std::nullopt) {
    testsupport::GameRunOptions o;
    o.assets = SKYHOOK_SOURCE_ASSETS;
    o.dataDir = dir;
    o.services = false;
    o.progress = std::move(progress);
    o.beforeFirstScene = std::move(beforeFirstScene);
    run = std::make_unique<testsupport::GameRun>(o);
    ASSERT_TRUE(run->Started());
    eng = &run->Engine();
  }
  // The same, up to the home screen.
  void StartRun(std::optional<game::GameData> progress = std::nullopt) {
    Boot({}, std::move(progress));
    ASSERT_TRUE(RunUntil(testsupport::GameRun::AtHome, 20));
    Seconds(0.6f);  // the cover fades out
  }
  void StopRun() {
    run.reset();
    eng = nullptr;
  }
  void Frames(int count) { run->Frames(count); }
  void Seconds(float s) { run->Seconds(s); }
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) { return run->RunUntil(done, maxSeconds); }
  // A finger tap on the centre of a UI object, as the screen shows it.
  void Tap(Object* o) {
    ASSERT_TRUE(o);
    ASSERT_TRUE(run->Tap(o)) << o->Path() << " has no place on the screen";
  }
  static Object* UiObject(const std::string& path) { return testsupport::GameRun::UiObject(path); }
  // Draws the level's own solution with the finger; false when the level carries none.
  bool DrawSolution() { return run->DrawSolution(0.1f); }
  // True once the main scene was loaded again (a new stage controller) and its level is playing.
  // Handles, not addresses: a new stage controller may be built where the old one was.
  bool PlayingAfterReload(const engine::Ref<StageController>& before) {
    if (!RunUntil([&before] { return StageController::Instance.Get() != before.Get() && Playing(); }, 5))
      return false;
    Seconds(0.5f);  // the cover fades out
    return true;
  }
  static bool Playing() {
    auto* drawer = game::DrawPhysicsLine::instance.Get();
    return StageController::Instance && drawer && drawer->IsActive && game::GamePlayController::instance;
  }
  static bool ButtonsReady() {
    auto* ui = GameUIController::Instance.Get();
    return ui && ui->resultButtons && ui->resultButtons->interactable && ui->resultButtons->alpha >= 1;
  }
  static int SavedLevel() {
    return game::DataController::Instance ? game::DataController::Instance->Data.LevelIndex : -1;
  }
  static int Coins() {
    return game::DataController::Instance ? game::DataController::Instance->Data.Coin : -1;
  }

  gametest::TempDir data{"scenario"};  // the data folder, fresh for each test
  const fs::path& dir = data.path;
  std::unique_ptr<testsupport::GameRun> run;
  engine::Engine* eng = nullptr;  // the run's engine
};

TEST_F(ScenarioTest, PlayWinNextLoseReplayAndSettingsThatOutliveTheRun) {
  StartRun();
  ASSERT_EQ(GlobalController::CurrentStage, StageScreen::Home);
  const int coinsBefore = Coins();
  const int earning = StageController::Instance->earning;

  // Play, then the first level's solution.
  Tap(UiObject("Canvas/Home/PlaySlot/Play"));
  ASSERT_TRUE(RunUntil(Playing, 3)) << "the level never allowed drawing";
  EXPECT_EQ(GameUIController::Instance->levelCurrent->text, "Level 1");
  if (!DrawSolution()) GTEST_SKIP() << "Level_1 carries no LevelSolution yet";
  ASSERT_TRUE(RunUntil([] { return StageController::Instance->IsOver; }, 20))
      << "the solution did not end the level";
  const float endedAt = engine::Time::time();
  ASSERT_TRUE(RunUntil(ButtonsReady, 4));
  const float panelAfter = engine::Time::time() - endedAt;
  EXPECT_NEAR(panelAfter, 2.5f + 0.2f, 0.1f);  // 2.5 s to the panel, 0.2 s for its buttons to fade in
  EXPECT_TRUE(GameUIController::Instance->btnNext->ActiveInHierarchy());
  EXPECT_FALSE(GameUIController::Instance->btnReplay->ActiveInHierarchy());
  EXPECT_EQ(SavedLevel(), 2);

  engine::Ref<StageController> stage = StageController::Instance;
  // Next: level 2 plays, coins went up by the level's earning.
  Tap(UiObject("Canvas/ResultButtons/NextSlot/Next"));
  ASSERT_TRUE(PlayingAfterReload(stage));
  EXPECT_EQ(GlobalController::CurrentStage, StageScreen::InGame);
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Coins(), coinsBefore + earning);
  EXPECT_EQ(GameUIController::Instance->levelCurrent->text, "Level 2");

  // A loss, then Replay: the same level again, one replay counted.
  StageController::Instance->End(false);
  ASSERT_TRUE(RunUntil(ButtonsReady, 3));
  EXPECT_TRUE(GameUIController::Instance->btnReplay->ActiveInHierarchy());
  EXPECT_TRUE(GameUIController::Instance->btnNextByAds->ActiveInHierarchy());
  EXPECT_FALSE(GameUIController::Instance->btnNext->ActiveInHierarchy());
  stage = StageController::Instance;
  Tap(UiObject("Canvas/ResultButtons/ReplaySlot/Replay"));
  ASSERT_TRUE(PlayingAfterReload(stage));
  EXPECT_EQ(GlobalController::CurrentLevelIndex, 2);
  EXPECT_EQ(GlobalController::ReplayCount, 1);

  // Home, settings open, sound and music off.
  stage = StageController::Instance;
  Tap(UiObject("Canvas/InGame/HomeButtonSlot/HomeButton"));
  ASSERT_TRUE(RunUntil(
      [&stage] {
        return StageController::Instance && StageController::Instance.Get() != stage.Get() &&
               GameUIController::Instance && GameUIController::Instance->startUI->alpha == 1;
      },
      5));
  EXPECT_EQ(GlobalController::CurrentStage, StageScreen::Home);
  Seconds(0.6f);
  const bool soundBefore = GlobalController::IsSoundOn, musicBefore = GlobalController::IsMusicOn;
  Tap(UiObject("Canvas/Home/SettingsButtonSlot/SettingsButton"));
  Seconds(0.4f);
  ASSERT_EQ(GameUIController::Instance->set, 2);
  Tap(UiObject("Canvas/Home/Settings/Panel/Sound"));
  Tap(UiObject("Canvas/Home/Settings/Panel/Music"));
  EXPECT_EQ(GlobalController::IsSoundOn, !soundBefore);
  EXPECT_EQ(GlobalController::IsMusicOn, !musicBefore);
  StopRun();

  // The next run with the same data folder honours them.
  StartRun();
  EXPECT_EQ(GlobalController::IsSoundOn, !soundBefore);
  EXPECT_EQ(GlobalController::IsMusicOn, !musicBefore);
  EXPECT_EQ(GameUIController::Instance->btnSound->IsOn(), !soundBefore);
  EXPECT_EQ(GameUIController::Instance->btnMusic->IsOn(), !musicBefore);
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Coins(), coinsBefore + earning);
}

// The level selector from the home screen: LEVELS, an earlier level picked from the grid, played to
// its win without the saved progress going down, then home again.
TEST_F(ScenarioTest, HomeLevelsPickLevelTwoPlayItAndGoHome) {
  StartRun();
  game::DataController::Instance->Data.LevelIndex = 3;  // as if levels 1 and 2 were done
  GlobalController::CurrentLevelIndex = 3;
  Tap(UiObject("Canvas/Home/LevelsSlot/Levels"));
  ASSERT_TRUE(RunUntil([] { return GlobalController::CurrentStage == StageScreen::LevelSelector; }, 1));
  Seconds(1.0f);  // the cover comes and goes, the grid scrolls
  Object* entry = UiObject("Canvas/Selector/Panel/Scroll/Grid/Level2");
  ASSERT_TRUE(entry);
  EXPECT_FALSE(UiObject("Canvas/Selector/Panel/Scroll/Grid/Level4/Number")->ActiveSelf());

  engine::Ref<StageController> stage = StageController::Instance;
  Tap(entry);
  ASSERT_TRUE(PlayingAfterReload(stage));
  EXPECT_EQ(GameUIController::Instance->levelCurrent->text, "Level 2");
  EXPECT_EQ(GlobalController::CurrentStage, StageScreen::InGame);
  ASSERT_TRUE(DrawSolution());
  ASSERT_TRUE(RunUntil([] { return StageController::Instance->IsOver; }, 20));
  ASSERT_TRUE(RunUntil(ButtonsReady, 4));
  EXPECT_FALSE(game::GamePlayController::instance->isLose);
  EXPECT_EQ(SavedLevel(), 3);

  stage = StageController::Instance;
  Tap(UiObject("Canvas/ResultButtons/NextSlot/Next"));
  ASSERT_TRUE(PlayingAfterReload(stage));
  EXPECT_EQ(GameUIController::Instance->levelCurrent->text, "Level 3");
  // The phone's back button goes home as the Home button does.
  stage = StageController::Instance;
  engine::InputEvent back;
  back.type = engine::InputEventType::KeyDown;
  back.key = engine::Key::Escape;
  engine::Input::Feed(back);
  ASSERT_TRUE(RunUntil(
      [&stage] {
        return StageController::Instance && StageController::Instance.Get() != stage.Get() &&
               GameUIController::Instance && GameUIController::Instance->startUI->alpha == 1;
      },
      5));
  EXPECT_EQ(GlobalController::CurrentStage, StageScreen::Home);
  EXPECT_EQ(SavedLevel(), 3);
}

// The sound controller and the cue table come with the main scene (the splash brings none), each
// outlives the main scene's reloads as the one copy, and the music plays on through them.
TEST_F(ScenarioTest, SoundComesWithTheMainSceneOnceAndItsMusicPlaysOnThroughReloads) {
  Boot();
  ASSERT_TRUE(game::DataController::Instance) << "the splash scene is up";
  EXPECT_FALSE(game::SoundController::Instance);
  EXPECT_FALSE(game::SoundManager::instance);
  ASSERT_TRUE(RunUntil([] { return StageController::Instance && GameUIController::Instance; }, 20));
  Frames(2);
  game::SoundController* sound = game::SoundController::Instance.Get();
  game::SoundManager* cues = game::SoundManager::instance.Get();
  ASSERT_TRUE(sound && cues && cues->audioSource);
  ASSERT_TRUE(cues->audioSource->IsPlaying());
  float musicAt = cues->audioSource->Time();
  for (int reload = 0; reload < 10; ++reload) {
    SCOPED_TRACE(reload);
    const engine::Ref<StageController> stage = StageController::Instance;
    StageController::Instance->ReloadScene();
    ASSERT_TRUE(RunUntil([&stage] { return !stage && StageController::Instance; }, 3));
    Frames(2);
    EXPECT_EQ(engine::FindObjectsOfType<game::SoundController>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<game::SoundManager>().size(), 1u);
    EXPECT_EQ(game::SoundController::Instance.Get(), sound);
    EXPECT_EQ(game::SoundManager::instance.Get(), cues);
    EXPECT_TRUE(cues->audioSource->IsPlaying());
    EXPECT_GT(cues->audioSource->Time(), musicAt) << "the music started over";
    musicAt = cues->audioSource->Time();
  }
}

// The game's screen figures follow the window (the frame it letterboxes stays 9:16); the reference
// resolution stays fixed.
TEST(ScreenFigures, FollowTheWindow) {
  struct Case {
    int w, h;
    float ratio, match;
  } cases[] = {{1080, 1920, 0.5625f, 1},
               {1080, 2400, 0.45f, 0},
               {1536, 2048, 0.75f, 1},
               {1080, 2340, 1080.0f / 2340, 0}};
  engine::Screen::SetSize(540, 960);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Screen::SetWindowSize(c.w, c.h);
    EXPECT_NEAR(GlobalController::ScreenRatio(), c.ratio, 1e-5f);
    EXPECT_NEAR(GlobalController::ScreenSize().x, 2 * GlobalController::StageCameraSize * c.ratio, 1e-4f);
    EXPECT_FLOAT_EQ(GlobalController::ScreenSize().y, 2 * GlobalController::StageCameraSize);
    EXPECT_FLOAT_EQ(GlobalController::CanvasMatch(), c.match);
    EXPECT_EQ(GlobalController::ScreenResolution, engine::Vec2(1080, 1920));
  }
  engine::Screen::SetWindowSize(0, 0);
}

// An app-open ad controller that never has an ad: the splash then waits for its bar.
struct NoAppOpenAd : engine::Component, game::IAppOpenAds {
  bool ShowAOAAdIfAvailable(game::Callback) override { return false; }
  bool IsShowingAOAAd() const override { return false; }
};

// From the second opening on the splash shows its bar filling over 6 s before the main scene
// activates; its canvas, and the main scene's, follow the window's shape.
TEST_F(ScenarioTest, SplashBarFillsForSixSecondsAndTheCanvasesFollowTheWindow) {
  Boot([](engine::Engine& e) {
    engine::Prefs::SetInt("AppOpenCount", 1);
    engine::Screen::SetWindowSize(1080, 2400);
    Object* ads = Object::Create("AppOpenAds");
    ads->AddComponent<NoAppOpenAd>();
    e.DontDestroyOnLoad(ads);
  });
  Seconds(3);
  ASSERT_EQ(eng->ActiveSceneName(), "Splash");
  Object* canvas = engine::FindObjectOfType<engine::UICanvas>()
                       ? engine::FindObjectOfType<engine::UICanvas>()->GetObject()
                       : nullptr;
  ASSERT_TRUE(canvas);
  auto* fill = canvas->Find("LoadingBar/Fill")->GetComponent<engine::UIImage>();
  auto* percent = canvas->Find("LoadingBar/Percent")->GetComponent<engine::UIText>();
  EXPECT_EQ(fill->type, engine::ImageType::Filled);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(percent->text.back(), '%');
  EXPECT_FLOAT_EQ(canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0);
  engine::Screen::SetWindowSize(1536, 2048);
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 1);

  ASSERT_TRUE(RunUntil([this] { return eng->ActiveSceneName() == "Game" && GameUIController::Instance; }, 4));
  EXPECT_GE(engine::Time::time(), 6.0f);
  auto* scaler = GameUIController::Instance->canvasScalers.front().Get();
  Frames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
  engine::Screen::SetWindowSize(1080, 2340);
  Frames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  engine::Screen::SetWindowSize(0, 0);
}

// From a record of 600 coins: a skin bought in the shop stays bought, and the coins spent, in the
// next run of the app; chosen there, its trail follows the anchor in the next level, and it is still
// the chosen skin after another restart.
TEST_F(ScenarioTest, ASkinBoughtInTheShopIsKeptChosenAndTrailsTheAnchor) {
  game::GameData saved;
  saved.Coin = 600;
  saved.LevelIndex = 2;
  saved.SkinIDs = {0};

  const char* kPanel = "Canvas/ShopPanel";
  const char* kCell = "Canvas/ShopPanel/Card/Pages/Skins/Scroll/Grid/Skin1";  // 500 coins
  auto openShopAtSkinOne = [&] {
    Tap(UiObject("Canvas/Home/ShopSlot/Shop"));
    Seconds(0.6f);  // faded in, scrolled to the top
    auto* scroll = UiObject("Canvas/ShopPanel/Card/Pages/Skins/Scroll")->GetComponent<engine::ScrollView>();
    scroll->SetVerticalNormalizedPosition(0.5f);  // skin 1 sits in the third row
    Frames(2);
  };
  StartRun(saved);
  openShopAtSkinOne();
  ASSERT_TRUE(UiObject(kPanel)->ActiveSelf());
  ASSERT_TRUE(UiObject(kCell));
  Tap(UiObject(kCell)->Find("Purchase"));
  EXPECT_EQ(game::DataController::Instance->Data.Coin, 100);
  EXPECT_TRUE(UiObject(kCell)->Find("Use")->ActiveSelf());
  StopRun();

  StartRun();
  EXPECT_EQ(game::DataController::Instance->Data.Coin, 100);
  ASSERT_TRUE(game::AssetController::Instance->FindSkin(1));
  EXPECT_TRUE(game::AssetController::Instance->FindSkin(1)->IsUnlocked());
  openShopAtSkinOne();
  EXPECT_TRUE(UiObject(kCell)->Find("Use")->ActiveSelf());
  EXPECT_FALSE(UiObject(kCell)->Find("Purchase")->ActiveSelf());
  Tap(UiObject(kCell)->Find("Use"));
  EXPECT_EQ(game::DataController::Instance->Data.SkinID, 1);
  engine::Input::Feed([] {
    engine::InputEvent e;
    e.type = engine::InputEventType::KeyDown;
    e.key = engine::Key::Escape;
    return e;
  }());
  Seconds(0.3f);
  EXPECT_FALSE(UiObject(kPanel)->ActiveSelf()) << "the back key closes the shop";

  // The next level: while the anchor flies the drawn path, the frame shows skin 1's teal trail
  // (#2a9d8f at 80 %) where the anchor was a moment ago, not skin 0's yellow one.
  Tap(UiObject("Canvas/Home/PlaySlot/Play"));
  ASSERT_TRUE(RunUntil(Playing, 3));
  ASSERT_TRUE(DrawSolution()) << "the level carries no solution";
  std::vector<Vec2> anchorPath;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    if (auto* anchor = game::MoveOnLine::instance.Get()) anchorPath.push_back(anchor->transform().Position());
  }
  ASSERT_EQ(anchorPath.size(), 30u);
  const engine::Image& frame = engine::RenderModule::Find()->LastFrame();
  engine::Camera* cam = engine::Camera::main();
  int teal = 0, checked = 0;
  for (int ago = 8; ago <= 24; ago += 4) {  // 0.13 to 0.4 s behind the anchor
    const Vec2 at = cam->WorldToScreenPoint(anchorPath[anchorPath.size() - 1 - ago]);
    const int x = static_cast<int>(at.x), y = frame.Height() - 1 - static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) continue;
    const engine::Rgba8 p = frame.Get(x, y);
    ++checked;
    if (p.r < 100 && p.g > 120 && p.b > 110) ++teal;
  }
  EXPECT_GE(checked, 3);
  EXPECT_GE(teal, checked - 1) << "skin 1's trail is not behind the anchor";
  StopRun();

  StartRun();
  EXPECT_EQ(game::DataController::Instance->Data.SkinID, 1);
  Tap(UiObject("Canvas/Home/PlaySlot/Play"));
  ASSERT_TRUE(RunUntil(Playing, 3));
  ASSERT_TRUE(game::SkinAssetsManager::Instance());
  EXPECT_EQ(game::SkinAssetsManager::Instance()->currentTrailID, 1);
}

}  // namespace
