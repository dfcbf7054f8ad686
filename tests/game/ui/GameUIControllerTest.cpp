// The game UI controller on the real interface template: panels by screen, cover transitions, end
// panel, coins, settings switches and the shop badge.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"
#include "game/app/StageController.h"
#include "game/audio/SoundController.h"
#include "game/common/GlobalController.h"
#include "game/economy/AssetController.h"
#include "game/economy/Shop.h"
#include "game/persistence/DataController.h"
#include "game/presentation/CameraController.h"
#include "game/ui/GameUIController.h"
#include "game/ui/UIBaseInteractive.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIToggleSpriteSwap.h"
#include "sdk/AdViews.h"
#include "sdk/Ads.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using game::GameUIController;
using game::GlobalController;
using game::StageScreen;

// The fixture builds a new copy of the interface template for each test and keeps plain pointers
// to its root and controller. No stage has been chosen at that point and the cover is still up, so
// a test that needs an open screen has to switch to one itself.
class GameUITest : public uitest::UiTest {
 protected:
  // Instantiation runs under a log capture, so a template that loads but logs errors fails with
  // the log text. The two ASSERTs stop the setup when the root or controller is missing, and gtest
  // then skips the test body, which would otherwise use a null pointer. The last frame lets the
  // new components start before a test touches them.
  void SetUp() override {
    uitest::UiTest::SetUp();
    engine::LogCapture log;
    root = engine::Assets::Instantiate(engine::Assets::LoadTemplate("UI/GameUI"));
    ASSERT_TRUE(root);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    ui = root->GetComponent<GameUIController>();
    ASSERT_TRUE(ui);
    Frames(1);
  }
  // Both flags must be on for a group to count as usable, so a false result means at least one of
  // them is off, not necessarily both.
  bool Accepts(engine::CanvasGroup* g) const { return g->interactable && g->blocksRaycasts; }

  Object* root = nullptr;
  GameUIController* ui = nullptr;
};

TEST_F(GameUITest, TemplateWiresEveryPanelAndStartsCovered) {
  for (bool wired : {bool(ui->cover), bool(ui->startUI), bool(ui->inGameUI), bool(ui->resultButtons),
                     bool(ui->resultWin), bool(ui->resultFail), bool(ui->btnSound), bool(ui->btnMusic),
                     bool(ui->btnHaptic), bool(ui->settingUI), bool(ui->rateUI), bool(ui->txtCoin),
                     bool(ui->levelCurrent), bool(ui->eVictory), bool(ui->btnHint), bool(ui->shopNoti)})
    EXPECT_TRUE(wired);
  EXPECT_EQ(ui, GameUIController::Instance.Get());
  // The cover begins opaque and catches input, which hides the interface until a stage switch or a
  // level break fades it out.
  EXPECT_FLOAT_EQ(ui->cover->color.a, 1);
  EXPECT_TRUE(ui->cover->raycastTarget);
}

TEST_F(GameUITest, SwitchStageUIShowsThePanelOfTheScreen) {
  // The two floats are the expected alphas of the home and in-game panels. The same numbers also
  // give the expected input state: 1 means the panel accepts taps, 0 means it does not.
  struct Case {
    StageScreen stage;
    float home, inGame;
  };
  // The level selector row expects 0 for both, because neither of these two panels belongs to that
  // screen.
  for (Case c : {Case{StageScreen::Home, 1, 0}, Case{StageScreen::InGame, 0, 1},
                 Case{StageScreen::LevelSelector, 0, 0}}) {
    GlobalController::CurrentStage = c.stage;
    // No frame runs between this call and the checks, so alpha and input flags have to change
    // inside the call itself and not through a fade.
    ui->SwitchStageUI(false);
    EXPECT_FLOAT_EQ(ui->startUI->alpha, c.home) << static_cast<int>(c.stage);
    EXPECT_FLOAT_EQ(ui->inGameUI->alpha, c.inGame) << static_cast<int>(c.stage);
    EXPECT_EQ(Accepts(ui->startUI.Get()), c.home == 1);
    EXPECT_EQ(Accepts(ui->inGameUI.Get()), c.inGame == 1);
  }
}

TEST_F(GameUITest, SwitchStageUIWithNoScreenLeavesPanelsButClearsTheEndPanel) {
  GlobalController::CurrentStage = StageScreen::Home;
  ui->SwitchStageUI(false);
  // An end panel is opened over the home screen and given time to appear, so that the later switch
  // has something to clear.
  ui->ShowGameEnd(true);
  Seconds(0.5f);
  GlobalController::CurrentStage = StageScreen::None;
  // With no screen set, the home panel keeps its alpha of 1, while the result label and buttons
  // are reset at once, before any frame runs. The argument true also starts fading out the cover,
  // which the checks after 0.45 s confirm.
  ui->SwitchStageUI(true);
  EXPECT_FLOAT_EQ(ui->startUI->alpha, 1);
  EXPECT_FALSE(ui->resultLabel->ActiveSelf());
  EXPECT_FLOAT_EQ(ui->resultButtons->alpha, 0);
  EXPECT_FALSE(Accepts(ui->resultButtons.Get()));
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(ui->cover->color.a, 0);
  EXPECT_FALSE(ui->cover->raycastTarget);
}

TEST_F(GameUITest, LevelBreakWithoutHidingLeavesTheCoverOpaqueAndCatching) {
  GlobalController::CurrentStage = StageScreen::InGame;
  ui->SwitchStageUI(true);
  // This waits out the fade of the cover, so the raycast check after ShowLevelBreak proves that
  // the break itself turned input catching back on.
  Seconds(0.5f);
  ui->ShowInGameUI(7);
  EXPECT_EQ(ui->levelCurrent->text, "Level 7");
  int called = 0;
  // The arguments ask for a callback after 0.3 s, no extra delay, and no uncovering afterwards.
  // The checks bracket the callback: at 0.2 s it has not run, at 0.2 + 0.15 = 0.35 s it has run
  // once.
  ui->ShowLevelBreak([&] { ++called; }, 0.3f, 0, false);
  EXPECT_TRUE(ui->cover->raycastTarget);
  Seconds(0.2f);
  EXPECT_EQ(called, 0);
  Seconds(0.15f);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(ui->levelCurrent->text.empty());
  // A further second is far longer than the cover's fade takes elsewhere in these tests, so a
  // cover that is still opaque here is staying up and not merely late.
  Seconds(1);
  EXPECT_FLOAT_EQ(ui->cover->color.a, 1);
  EXPECT_TRUE(ui->cover->raycastTarget);
  EXPECT_NEAR(ui->resultCover->transform().LocalScale().x, 6, 1e-4);
}

TEST_F(GameUITest, LevelBreakWithHidingCallsBackAtOnceThenUncovers) {
  int called = 0;
  float alphaAtCall = -1;
  // The callback records the cover's alpha at the moment it runs. It has to be 1, since a callback
  // may swap what lies behind the cover and the player must not see that.
  ui->ShowLevelBreak(
      [&] {
        ++called;
        alphaAtCall = ui->cover->color.a;
      },
      0.3f, 0.2f, true);
  // Timeline from the call: the callback comes at 0.3 s and is checked at 0.35 s, the 0.2 s delay
  // then lasts until 0.5 s, where the cover is still opaque, and by 0.9 s the cover has faded and
  // lets input through.
  Seconds(0.35f);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(alphaAtCall, 1);
  Seconds(0.15f);  // still inside the 0.2 s delay
  EXPECT_FLOAT_EQ(ui->cover->color.a, 1);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(ui->cover->color.a, 0);
  EXPECT_FALSE(ui->cover->raycastTarget);
}

TEST_F(GameUITest, FailPanelOffersReplayAndSkipWhoseButtonsWaitForTheirFade) {
  GlobalController::CurrentStage = StageScreen::InGame;
  ui->SwitchStageUI(false);
  // Which buttons are active, the label and the loss of input on the in-game panel are all settled
  // inside this call; only the fades and the button input need time.
  ui->ShowGameEnd(false);
  EXPECT_TRUE(ui->btnReplay->ActiveSelf());
  EXPECT_TRUE(ui->btnNextByAds->ActiveSelf());
  EXPECT_FALSE(ui->btnNext->ActiveSelf());
  EXPECT_TRUE(ui->resultLabel->ActiveSelf());
  EXPECT_FALSE(Accepts(ui->inGameUI.Get()));
  Frames(9);  // 0.15 s
  EXPECT_FALSE(Accepts(ui->resultButtons.Get()));
  // Nine frames make 0.15 s, so these four bring the total to 13 / 60, about 0.22 s. The buttons
  // must start accepting taps between those two points, which keeps a tap meant for the game from
  // landing on a button that is just appearing.
  Frames(4);
  EXPECT_TRUE(Accepts(ui->resultButtons.Get()));
  EXPECT_FLOAT_EQ(ui->resultFail->alpha, 1);
  EXPECT_FLOAT_EQ(ui->resultWin->alpha, 0);
  Seconds(0.3f);
  EXPECT_NEAR(ui->resultCover->transform().LocalScale().x, 1, 1e-4);
}

TEST_F(GameUITest, WinPanelShowsNextOnlyAndClearingItCoversThenCallsBack) {
  ui->ShowGameEnd(true);
  EXPECT_TRUE(ui->btnNext->ActiveSelf());
  EXPECT_FALSE(ui->btnReplay->ActiveSelf());
  EXPECT_FALSE(ui->btnNextByAds->ActiveSelf());
  Seconds(0.3f);
  // The cover is cleared by hand because the fixture starts with it up. Without this, the check
  // that ClearResultScreen makes it catch input would pass even if the call did nothing.
  ui->cover->color.a = 0;
  ui->cover->raycastTarget = false;
  int called = 0;
  ui->ClearResultScreen([&] { ++called; });
  EXPECT_FALSE(Accepts(ui->resultButtons.Get()));
  EXPECT_TRUE(ui->cover->raycastTarget);
  // The callback has to wait for the screen to be covered: it has not run at 0.45 s and has run
  // exactly once at 0.55 s. By then the buttons are transparent and shrunk to nothing.
  Seconds(0.45f);
  EXPECT_EQ(called, 0);
  Seconds(0.1f);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(ui->resultButtons->alpha, 0);
  EXPECT_NEAR(ui->resultButtons->transform().LocalScale().x, 0, 1e-4);
}

TEST_F(GameUITest, UpdateCoinCountsInWholeNumbersWithAShortPulse) {
  int done = 0;
  // The count goes from 10 to 35 over one second. The start value is shown immediately, before any
  // frame has run.
  ui->UpdateCoin(10, 35, 1, [&] { ++done; });
  EXPECT_EQ(ui->CoinText(), "10");
  std::vector<std::string> seen;
  float maxScale = 0;
  // Seventy frames are about 1.17 s, so the loop outlasts the count. It keeps the largest scale it
  // meets and each new text once, and it looks for a decimal point on every frame, because a
  // fractional value might be visible for one frame only.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    maxScale = std::max(maxScale, ui->txtCoin->transform().LocalScale().x);
    if (seen.empty() || seen.back() != ui->CoinText()) seen.push_back(ui->CoinText());
    EXPECT_EQ(ui->CoinText().find('.'), std::string::npos);
  }
  EXPECT_EQ(seen.back(), "35");
  // Counting from 10 to 35 can show at most 26 different whole numbers when it only goes up. More
  // than 10 proves a gradual count without tying the test to what each frame displays.
  EXPECT_GT(seen.size(), 10u);
  // The pulse is sampled once per frame and may peak between two samples, hence the tolerance of
  // 0.05 around 1.5.
  EXPECT_NEAR(maxScale, 1.5f, 0.05f);
  EXPECT_NEAR(ui->txtCoin->transform().LocalScale().x, 1, 1e-4);
  EXPECT_EQ(done, 1);
}

TEST_F(GameUITest, SettingsPanelOpensOnlyWhenItsLastSwitchHasGrown) {
  ui->ShowSetting();
  EXPECT_FLOAT_EQ(ui->settingUI->alpha, 1);
  // The panel is fully visible from the start but its switches are still growing. At 0.25 s `set`
  // is 0 and taps are refused; at 0.35 s it is 2 and taps are accepted.
  Seconds(0.25f);
  EXPECT_EQ(ui->set, 0);
  EXPECT_FALSE(Accepts(ui->settingUI.Get()));
  Seconds(0.1f);
  EXPECT_EQ(ui->set, 2);
  EXPECT_TRUE(Accepts(ui->settingUI.Get()));
  ui->ShowSetting();  // open: the same button closes it
  EXPECT_FLOAT_EQ(ui->settingUI->alpha, 0);
  Seconds(0.35f);
  // Closing brings `set` back to 0 and shrinks the last switch to nothing, so the next ShowSetting
  // would open the panel again.
  EXPECT_EQ(ui->set, 0);
  EXPECT_NEAR(ui->btnHaptic->transform().LocalScale().x, 0, 1e-4);
}

TEST_F(GameUITest, MusicSwitchSilencesTheMusicAndSoundSwitchOnlyTheStoredFlag) {
  Object* sound = Object::Create("Sound");
  auto* music = Object::Create("Music", sound)->AddComponent<engine::AudioSource>();
  music->volume = 1;
  auto* controller = sound->AddComponent<game::SoundController>();
  controller->musicSource = music;
  // The flags and the switches are both put to on, so that each click below has a known starting
  // point whatever state the fixture left.
  GlobalController::IsMusicOn = GlobalController::IsSoundOn = true;
  ui->btnMusic->SetIsOn(true);
  ui->btnSound->SetIsOn(true);

  // The click goes straight to the switch and not through the event system, so the cover that is
  // still up does not block it.
  ui->btnMusic->OnPointerClick(uitest::Pointer({}, {}));
  EXPECT_FALSE(GlobalController::IsMusicOn);
  EXPECT_FLOAT_EQ(music->volume, 0);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(engine::Prefs::GetInt("IsMusicOn", -1), 0);
  EXPECT_FALSE(ui->btnMusic->IsOn());

  ui->btnSound->OnPointerClick(uitest::Pointer({}, {}));
  EXPECT_FALSE(GlobalController::IsSoundOn);
  EXPECT_EQ(engine::Prefs::GetInt("IsSoundOn", -1), 0);
  // The music was already silent, and switching the sound off must leave its volume alone.
  EXPECT_FLOAT_EQ(music->volume, 0);

  ui->btnHaptic->OnPointerClick(uitest::Pointer({}, {}));
  // The haptic flag is not preset here, so the stored value is compared with whatever the flag
  // became after the click.
  EXPECT_EQ(engine::Prefs::GetInt("IsHapticOn", -1), GlobalController::IsHapticOn ? 1 : 0);

  ui->btnMusic->OnPointerClick(uitest::Pointer({}, {}));
  // Switching back on restores the controller's own music volume, not the 1 that the test assigned
  // to the source at the beginning.
  EXPECT_FLOAT_EQ(music->volume, game::SoundController::kMusicVolume);
  EXPECT_EQ(engine::Prefs::GetInt("IsMusicOn", -1), 1);
}

TEST_F(GameUITest, SwitchesShowTheStoredStateAndAreBoundOnce) {
  GlobalController::IsSoundOn = false;
  GlobalController::IsMusicOn = true;
  GlobalController::IsHapticOn = false;
  // A second interface is created after the flags are set, because the fixture's copy has already
  // started and read them earlier.
  Object* second = engine::Assets::Instantiate(engine::Assets::LoadTemplate("UI/GameUI"));
  auto* ui2 = second->GetComponent<GameUIController>();
  Frames(1);
  EXPECT_FALSE(ui2->btnSound->IsOn());
  EXPECT_TRUE(ui2->btnMusic->IsOn());
  EXPECT_FALSE(ui2->btnHaptic->IsOn());
  ui2->OnStart();  // a second start must not bind the handler twice
  // The sound flag starts off, so one handler turns it on. If the second start had added another
  // handler, the click would flip the flag twice and leave it off.
  ui2->btnSound->OnPointerClick(uitest::Pointer({}, {}));
  EXPECT_TRUE(GlobalController::IsSoundOn);
}

// A kill right after the player chose must not bring the old choice back: the store's file holds
// the switch and the rating answer as soon as they are made.
TEST_F(GameUITest, ThePlayersChoicesAreInTheStoreFileAtOnce) {
  // The process id in the name keeps test processes running side by side from sharing one store
  // file; the remove below clears a leftover from an earlier process with the same id.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     ("skyhook-choices-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  ASSERT_TRUE(engine::Prefs::Open(file));
  Object::Create("Global")->AddComponent<GlobalController>();
  Frames(1);
  // The state before the click is remembered, so the later check works whichever way the switch
  // stood.
  const bool soundBefore = GlobalController::IsSoundOn;
  ui->btnSound->OnPointerClick(uitest::Pointer({}, {}));
  ui->ShowRateUs(nullptr, nullptr);
  Seconds(0.3f);
  ui->rateUI->OnStarChosen(5);

  // A separate store opens the same file while the game's own is still open. It can see only what
  // has reached the file, so a choice held back in memory until closing would fail the checks.
  engine::PrefStore nextRun;  // what the next run reads after a kill now
  nextRun.Open(file);
  EXPECT_EQ(nextRun.GetInt("IsSoundOn", -1), soundBefore ? 0 : 1);
  EXPECT_EQ(nextRun.GetInt("RateUs"), 1);
  EXPECT_EQ(nextRun.GetInt("RateGame"), 1);
  // Both stores are closed before the file is deleted, so neither still holds it open.
  nextRun.Close();
  engine::Prefs::Close();
  std::filesystem::remove(file);
}

// The back button closes whichever panel is open, one per press, and waits while the cover is up.
TEST_F(GameUITest, BackClosesTheOpenPanel) {
  GlobalController::CurrentStage = StageScreen::Home;
  ui->Back();  // the scene's cover still catches input: nothing happens
  // This switch fades out the cover; until that is done Back is ignored, so the waiting time below
  // is needed before the first real press.
  ui->SwitchStageUI(true);
  Seconds(0.5f);

  ui->ShowSetting();
  // Back is tried on a settled panel: `set` reaches 2 only once the last switch has grown, a
  // little over 0.25 s after opening.
  Seconds(0.4f);
  ASSERT_EQ(ui->set, 2);
  ui->Back();
  Seconds(0.4f);
  EXPECT_EQ(ui->set, 0);

  int closed = 0;
  // The first callback reports that the prompt was closed. Back has to run it exactly once, so
  // that whatever waits for the prompt can go on, without recording a rating.
  ui->ShowRateUs([&] { ++closed; }, nullptr);
  Seconds(0.3f);
  ui->Back();
  Seconds(0.3f);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(GlobalController::IsRated) << "no answer was given: the prompt may come again";

  // With no panel left open, Back leaves the level selector for the home screen, and the stage
  // changes within the call.
  GlobalController::CurrentStage = StageScreen::LevelSelector;
  ui->Back();
  EXPECT_EQ(GlobalController::CurrentStage, StageScreen::Home);
}

// Every control and notice of the interface against the ad network's own placeholders. The
// rectangle ad shows with the end screens, the settings, the shop and the level selector, the
// banner on the home and in-game screens; a control that either could cover is one the player
// cannot reliably tap (the placeholder catches the press). Checked on every screen state, over
// everything active in it (panels faded out included, since they can come back without a layout
// change), with a scroll view counted as its viewport since its cells move.
std::vector<std::string> ControlsUnderAds(Object* canvas, const std::vector<engine::Rect>& ads,
                                          const std::function<bool(Object*, engine::Rect&)>& rectOf) {
  std::vector<std::string> found;
  // The comparisons are strict, so rectangles that merely touch do not overlap: a button ending at
  // y 150 and an ad starting at y 150 pass. A control without width or height cannot be tapped and
  // is never reported.
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.w > 0 && a.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  // The walk is a std::function because it has to call itself by name. It extends the path at each
  // level, so a failure names the exact place in the tree.
  std::function<void(Object*, const std::string&)> walk = [&](Object* o, const std::string& path) {
    // An inactive object ends its whole branch, since nothing below it can be seen or tapped.
    if (!o->ActiveSelf()) return;
    const bool scroll = o->GetComponent<engine::ScrollView>() != nullptr;
    const bool control = scroll || o->GetComponent<game::UIBaseInteractive>() ||
                         o->GetComponent<engine::InputField>() || o->name == "Notice";
    engine::Rect r;
    // When no rectangle can be worked out for a control it is passed over, but its children are
    // still visited.
    if (control && rectOf(o, r))
      for (const engine::Rect& ad : ads)
        if (overlap(r, ad)) {
          found.push_back(path);
          // One hit is enough; stopping here lists a control once even if it lies under both ads.
          break;
        }
    if (scroll) return;
    for (Object* child : o->Children()) walk(child, path + "/" + child->name);
  };
  walk(canvas, canvas->name);
  return found;
}

// The end screens and the settings row at three screen shapes: no element of a panel overlaps
// another, none leaves the screen, and the cards stay clear of the goal, which the camera's end
// glide leaves 3 units above the centre (its figure, hearts included, about 1.5 units to each side,
// 1 below and 3.8 above the goal). And on every screen no control or notice is under an ad.
TEST_F(GameUITest, PanelsDoNotOverlapAndNoControlIsUnderAnAdAtThreeScreenShapes) {
  struct Shape {
    int w, h;
  };
  // A missing object, one without a RectTransform and one whose corners cannot be computed all
  // give false, so callers can pass the result of Find directly. In the resulting rectangles y
  // runs downwards from the top edge of the screen.
  auto rectOf = [](Object* o, engine::Rect& out) {
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    engine::Vec2 c[4];
    if (!rt || !rt->GetPixelCorners(c)) return false;
    out = engine::Rect::FromCorners(c[1], c[3]);
    return true;
  };
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  Object* camObj = Object::Create("Rig");
  auto* rig = camObj->AddComponent<game::CameraController>();
  auto* cam = Object::Create("Cam", camObj)->AddComponent<engine::Camera>();
  rig->GameCamera = cam;
  // Each entry names a screen state and the elements, as paths below Canvas, that must stay apart
  // from one another. The settings entry has no paths, so for that state only the search for
  // controls under ads does any work.
  const std::vector<std::pair<const char*, std::vector<const char*>>> panels = {
      {"win",
       {"ResultLabel/Card", "ResultLabel/Coins", "ResultButtons/NextSlot", "ResultButtons/EarnXSlot",
        "ResultLabel/Gift"}},
      {"fail",
       {"ResultLabel/Card", "ResultLabel/Coins", "ResultButtons/ReplaySlot", "ResultButtons/SkipSlot"}},
      {"home",
       {"Home/Settings/Panel/Card", "Home/Title", "Home/Tagline", "Home/PlaySlot", "Home/Coins",
        "Home/SettingsButtonSlot", "Home/ShopSlot", "Home/LevelsSlot"}},
      {"settings", {}},
      {"shop",
       {"ShopPanel/Card/Title", "ShopPanel/Card/Coins", "ShopPanel/Card/CloseSlot", "ShopPanel/Card/Tabs",
        "ShopPanel/Card/Pages", "ShopPanel/Card/PacksTitle", "ShopPanel/Card/Packs"}},
      {"selector",
       {"Selector/Panel/Title", "Selector/Panel/CloseSlot", "Selector/Panel/Scroll", "Selector/Panel/Jump"}},
      {"in game", {"InGame/LevelPill", "InGame/HintSlot", "InGame/HomeButtonSlot"}},
  };
  auto* shop = root->Find("Canvas/ShopPanel")->GetComponent<game::Shop>();
  Object* canvas = root->Find("Canvas");
  for (Shape shape : {Shape{540, 960}, Shape{390, 844}, Shape{768, 1024}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    engine::Screen::SetSize(shape.w, shape.h);
    // The engine's screen size and the size used by the interface system are set separately, and
    // both have to match the shape before anything is laid out.
    engine::UiSystem::Get().SetScreenSize(shape.w, shape.h);
    // FitToScreen works on this camera, so the size is put back to 8 first; otherwise one shape
    // could start from the result of the previous one.
    cam->orthographicSize = 8;
    rig->FitToScreen({static_cast<float>(shape.w), static_cast<float>(shape.h)});
    // Pixels per world unit, taken after the fit. A 960 pixel high screen with a size of 8 would
    // give 960 / 16 = 60.
    const float ppu = shape.h / (2 * cam->orthographicSize);
    // The box reaches 1.5 units to each side of the goal and from 3 + 3.8 units above the screen
    // centre down to 2 above it. With 60 pixels per unit on 540 x 960 that is x 180, y 72, width
    // 180, height 288.
    const engine::Rect goal(shape.w / 2.0f - 1.5f * ppu, shape.h / 2.0f - (3 + 3.8f) * ppu, 3 * ppu,
                            4.8f * ppu);
    // The ad network's own banner and rectangle placeholders, built for this screen.
    sdk::ads::AdViews views;
    // Both placeholders are up together for every panel, which is stricter than play, where a
    // screen has one or the other.
    views.SetView(sdk::ads::Format::MRec, true, engine::Color::White());
    views.SetView(sdk::ads::Format::Banner, true, engine::Color::White());
    Frames(1);
    // The layout is brought up to date before any corners are read, or the rectangles could still
    // belong to the previous shape.
    engine::UiSystem::Get().UpdateLayout();
    engine::Rect mrec, banner;
    engine::Scene* kept = engine::Engine::Get().PersistentScene();
    ASSERT_TRUE(kept);
    ASSERT_TRUE(rectOf(kept->Find("AdMRec/View"), mrec));
    ASSERT_TRUE(rectOf(kept->Find("AdBanner/View"), banner));
    EXPECT_NEAR(mrec.y + mrec.h, shape.h, 1) << "the rectangle ad sits on the bottom edge";
    for (const auto& [panel, paths] : panels) {
      SCOPED_TRACE(panel);
      // The key becomes a std::string because comparing two const char pointers with == would
      // compare addresses, not text.
      const std::string name = panel;
      const bool endPanel = name == "win" || name == "fail";
      // The end panels and the in-game entry are checked over the in-game screen, the others over
      // the home screen they open from.
      GlobalController::CurrentStage = endPanel || name == "in game" ? StageScreen::InGame : StageScreen::Home;
      ui->SwitchStageUI(false);
      if (endPanel) ui->ShowGameEnd(name == "win");
      if (name == "shop") shop->Show();
      if (name == "settings") ui->ShowSetting();
      if (name == "selector") ui->ShowLevelSelector();
      // The notice is shown in each state so that it is active when the walk looks for the object
      // named Notice.
      ui->ShowNotice(game::Notice::NoVideo);
      Seconds(0.5f);
      engine::UiSystem::Get().UpdateLayout();
      for (const std::string& path : ControlsUnderAds(canvas, {mrec, banner}, rectOf))
        ADD_FAILURE() << path << " is under an ad placeholder";
      std::vector<engine::Rect> rects;
      for (const char* path : paths) {
        engine::Rect r;
        // A renamed or removed element makes Find return null, and the ASSERT then stops the test
        // with the path in the message.
        ASSERT_TRUE(rectOf(root->Find(std::string("Canvas/") + path), r)) << path;
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= shape.w && r.y + r.h <= shape.h)
            << path << " leaves the screen";
        if (endPanel) {
          EXPECT_FALSE(overlap(r, goal)) << path << " covers the goal";
        }
        // The counters and buttons of the top bar keep to the top edge on a tall phone too.
        const std::string p = path;
        // The limit is 6% of the height, about 50 pixels on the 844 pixel high screen. An element
        // placed relative to the middle would drift below it on tall shapes.
        if (p == "ResultLabel/Coins" || p == "Home/Coins" || p == "Home/SettingsButtonSlot" ||
            p == "InGame/LevelPill")
          EXPECT_LT(r.y, 0.06f * shape.h) << path << " is not held to the top edge";
        rects.push_back(r);
      }
      // Starting j at i + 1 checks each pair once and never compares an element with itself.
      for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
          EXPECT_FALSE(overlap(rects[i], rects[j])) << paths[i] << " overlaps " << paths[j];
      if (name == "shop") {
        engine::Rect shopCard;
        ASSERT_TRUE(rectOf(root->Find("Canvas/ShopPanel/Card"), shopCard));
        // The card is not a control, so the walk above does not report it; it is compared with the
        // rectangle ad separately.
        EXPECT_FALSE(overlap(shopCard, mrec)) << "the shop card is under the rectangle ad";
        // Each panel opened over the home screen is closed again and given time to go, so that it
        // does not count as open in the next entry.
        shop->Hide();
        Seconds(0.2f);
      }
      if (name == "settings") {
        ui->SettingOff();
        Seconds(0.5f);
      }
      if (name == "selector") {
        ui->HideLevelSelector();
        Seconds(1);
      }
      if (!endPanel) continue;
      // Behind the panel one even dim covers the whole screen; the transition frame is gone.
      engine::Rect dim;
      // The dim has to reach all four screen edges, with half a pixel allowed for rounding.
      ASSERT_TRUE(rectOf(ui->resultDim->GetObject(), dim));
      EXPECT_TRUE(dim.x <= 0.5f && dim.y <= 0.5f && dim.x + dim.w >= shape.w - 0.5f &&
                  dim.y + dim.h >= shape.h - 0.5f);
      EXPECT_GT(ui->resultDim->color.a, 0.5f);
      for (Object* piece : ui->resultCover->GetObject()->Children())
        EXPECT_FLOAT_EQ(piece->GetComponent<engine::UIImage>()->color.a, 0) << piece->name;
    }
    // The placeholders are removed before the next shape builds its own, so the lookup by name
    // finds only the new ones.
    views.Clear();
  }
  engine::Screen::SetSize(540, 960);
}

// Adds a shop catalogue and a player's saved data to the interface, the two sides the badge
// compares. The base setup runs first because these tests also need its controller.
class ShopBadgeTest : public GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    Object* o = Object::Create("Catalogue");
    catalogue = o->AddComponent<game::AssetController>();
    data = Object::Create("Data")->AddComponent<game::DataController>();
  }
  // Fills in only the id, type and price; the other fields keep their defaults.
  static game::ShopItemData Item(int id, game::ItemType type, int price) {
    game::ShopItemData d;
    d.ID = id;
    d.Type = type;
    d.UCTotal = price;
    return d;
  }
  game::AssetController* catalogue = nullptr;
  game::DataController* data = nullptr;
};

TEST_F(ShopBadgeTest, LightsForAnUnlockedSkinNotTakenYetAndGoesOffWhenNoneIsLeft) {
  catalogue->ListSkinItemData = {Item(0, game::ItemType::Skin, 0), Item(1, game::ItemType::Skin, 0)};
  catalogue->ListHeadsetItemData = {Item(0, game::ItemType::Weapon, 0)};
  data->Data.SkinIDs = {0};
  data->Data.HeadsetIDs = {0};
  ui->UpdateShopNoti();
  // Skin 1 is in the catalogue but not among the owned ids, so the badge lights. Owning 0 and 1
  // puts it out, and emptying the headset ids lights it again, which shows that both lists are
  // checked.
  EXPECT_TRUE(ui->shopNoti->ActiveSelf());
  data->Data.SkinIDs = {0, 1};
  ui->UpdateShopNoti();
  EXPECT_FALSE(ui->shopNoti->ActiveSelf());
  data->Data.HeadsetIDs = {};
  ui->UpdateShopNoti();
  EXPECT_TRUE(ui->shopNoti->ActiveSelf());
}

}  // namespace

namespace {

// Takes the place of the gameplay controller: it records each hint request in order and reports a
// loss as stuck or not, as the test decides.
struct StandInGamePlay : engine::Component, game::IGamePlay {
  std::vector<bool> hints;
  bool stuck = false;
  void Hint(bool show) override { hints.push_back(show); }
  bool EndedStuck() const override { return stuck; }
};

// The hint button reaches whatever implements the gameplay interface, not a concrete controller.
TEST_F(GameUITest, ShowHintAsksTheGamePlayThroughItsInterface) {
  // The component is created after the interface has started, so the controller cannot rely on a
  // lookup made at its own start.
  auto* gamePlay = Object::Create("GamePlay")->AddComponent<StandInGamePlay>();
  ui->ShowHint();
  EXPECT_EQ(gamePlay->hints, std::vector<bool>{true});
}

// A loss that came from the character getting stuck says so on the fail panel; the next loss,
// by a hazard, says the usual line again.
TEST_F(GameUITest, FailPanelSaysWhenTheCharacterGotStuck) {
  auto* gamePlay = Object::Create("GamePlay")->AddComponent<StandInGamePlay>();
  auto* line = ui->resultFail->GetObject()->Find("Sub")->GetComponent<engine::UIText>();
  // The flag is set before ShowGameEnd because the line is chosen during that call; the text is
  // checked without running a frame.
  gamePlay->stuck = true;
  ui->ShowGameEnd(false);
  EXPECT_EQ(line->text, "The ragdoll got stuck.");
  gamePlay->stuck = false;
  ui->ShowGameEnd(false);
  EXPECT_EQ(line->text, "The ragdoll didn't make it.");
}

// An ad service whose only variable part is whether a video is ready. ShowRewarded drops its
// callback, so no reward can ever come from it.
struct ReadyAds : engine::Component, game::IAdMediation {
  bool ready = false;
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowMREC() override {}
  void ShowInter() override {}
  void ShowRewarded(game::Callback) override {}
  bool IsRewardReady() const override { return ready; }
  float GetTimeShowAds() const override { return 20; }
  void SetTimeShowAds(float) override {}
};

// The extra-coins button is there only on the win panel, while a video can be offered.
TEST_F(GameUITest, ExtraCoinsButtonOnlyOnTheWinPanelWhileAVideoIsReady) {
  Object::Create("Global")->AddComponent<GlobalController>();
  auto* ads = Object::Create("Ads")->AddComponent<ReadyAds>();
  Object::Create("Stage")->AddComponent<game::StageController>();
  Frames(1);
  GlobalController::CurrentStage = StageScreen::InGame;
  ui->ShowGameEnd(true);
  Frames(2);
  EXPECT_FALSE(ui->btnEarnX->ActiveSelf()) << "no video ready";
  // The video becomes ready while the win panel is already up, and the button must appear within a
  // frame, so readiness has to be followed while the panel shows and not just read when it opens.
  ads->ready = true;
  Frames(1);
  EXPECT_TRUE(ui->btnEarnX->ActiveSelf());
  // The win panel is cleared before the loss is shown. The video stays ready, so only the loss can
  // explain the missing button.
  ui->SwitchStageUI(false);
  ui->ShowGameEnd(false);
  Frames(1);
  EXPECT_FALSE(ui->btnEarnX->ActiveSelf()) << "not after a loss";
}

}  // namespace
