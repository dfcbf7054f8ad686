/*
 * Runs one level from start to result, then moves on by reloading the scene, which creates a fresh
 * controller. OnStart reads the class-wide stage and level number to choose between home and play,
 * so a method that leads to a reload must write them first. StartLevel picks the template and
 * CoStartLevel sets the level running; End, called directly or from UpdateScore, starts the
 * routines that do the bookkeeping and show the result. Callbacks that return to this controller
 * hold a Ref and test it, since it may be gone by then.
 */
#include "game/app/StageController.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/app/LevelController.h"
#include "game/common/Collaborators.h"
#include "game/common/GameState.h"
#include "game/common/GlobalController.h"
#include "game/persistence/DataController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"

namespace game {

using engine::Wait;
using G = GlobalController;

namespace {
void SetDrawing(bool active) {
  if (auto* drawer = Find<ILineDrawer>()) drawer->SetIsActive(active);
}
void SaveRecord() {
  if (DataController::Instance) DataController::Instance->SaveData();
}
}  // namespace

void StageController::OnCreate() {
  // SplashController sets StartSceneName to "Splash", so this no longer matches when it then loads
  // the main scene, and the redirect does not loop.
  if (G::StartSceneName == engine::Engine::Get().ActiveSceneName()) {
    // Started straight in the main scene: boot through the splash first.
    redirected_ = true;
    engine::Engine::Get().LoadScene("Splash");
    return;
  }
  Instance.Reset(this);
}

void StageController::OnDestroy() {
  // Another controller may hold Instance by now, so only its holder clears it.
  if (Instance == this) Instance.Reset();
}

void StageController::OnStart() {
  if (redirected_) return;
  // A launch level is used once: clearing it here lets later reloads follow the usual stage and
  // level fields.
  if (State().launchLevel > 0) {
    G::CurrentStage = StageScreen::InGame;
    G::ReplayingLevel = 0;
    G::CurrentLevelIndex = State().launchLevel;
    State().launchLevel = 0;
  }
  IsOver = false;
  IGameUI* ui = Find<IGameUI>();
  if (noHomeScreen) {
    G::CurrentStage = StageScreen::InGame;
    if (ui) ui->SwitchStageUI(true);
    StartLevel();
  } else {
    if (G::CurrentStage == StageScreen::InGame)
      StartLevel();
    else
      G::CurrentStage = StageScreen::Home;
    if (ui) ui->SwitchStageUI(true);
  }
  engine::LogInfo(G::CurrentStage == StageScreen::InGame
                      ? "stage: playing level " + std::to_string(G::CurrentLevelIndex)
                      : "stage: home screen, next level " + std::to_string(G::CurrentLevelIndex));
  StartRoutine(CoStart());
}

engine::Routine StageController::CoStart() {
  co_await Wait(0);
  if (G::Instance) G::Instance->ShowBanner();
}

void StageController::StartLevel() {
  // After Restart, ReplayingLevel puts back the number that was played: a win of level 7 moves the
  // index to 8, but mapIndex is still 7, so the replay loads 7. Without a data controller the
  // index is set to 1. With useSavedLevel off it is taken as it stands.
  if (useSavedLevel) {
    if (DataController::Instance && G::ReplayingLevel > 0)
      G::CurrentLevelIndex = G::ReplayingLevel;
    else if (!DataController::Instance)
      G::CurrentLevelIndex = 1;
  }
  LevelController* levels = LevelController::Instance();
  mapIndex = levels ? levels->LoadLevel(G::CurrentLevelIndex, LevelLimit, false) : G::CurrentLevelIndex;
  StartRoutine(CoStartLevel());
}

engine::Routine StageController::CoStartLevel() {
  if (LevelController* levels = LevelController::Instance()) levels->SetUpLevel();
  for (auto& tool : cuttingTools)
    if (tool) tool->SetActive(true);
  co_await Wait(0.02f);
  // The level may have been destroyed during the wait, so it is looked up afresh. It is tested
  // once more before StartLevel because SetUp and the UI call run in between.
  LevelController* levels = LevelController::Instance();
  if (levels && levels->Level) {
    levels->Level->SetUp();
    numGoalsDone = 0;
    if (auto* ui = Find<IGameUI>()) ui->ShowInGameUI(G::CurrentLevelIndex);
    if (levels->Level) levels->Level->StartLevel();
    // Taken after StartLevel, so PlaySeconds leaves out the setup.
    playTimeInSeconds = engine::Time::realtimeSinceStartup();
  }
  SetDrawing(true);
}

void StageController::StartGame() {
  IsStart = true;
  G::CurrentStage = StageScreen::InGame;
  engine::LogInfo("stage: play, starting level " + std::to_string(G::CurrentLevelIndex));
  engine::Ref<StageController> self(this);
  if (auto* ui = Find<IGameUI>())
    ui->ShowLevelBreak(
        [self] {
          if (self) self->StartLevel();
        },
        0.3f, 0, true);
  else
    StartLevel();
}

void StageController::GetBackToLevelSelector() {
  G::CurrentStage = StageScreen::LevelSelector;
  // With a UI the level is destroyed only when the break runs this callback, while the line drawer
  // below is switched off without waiting for it.
  auto openSelector = [] {
    if (LevelController* levels = LevelController::Instance(); levels && levels->Level)
      engine::Object::Destroy(levels->Level->GetObject());
    if (auto* ui = Find<IGameUI>()) {
      ui->SwitchStageUI(false);
      ui->ShowLevelSelector();
    }
  };
  if (auto* ui = Find<IGameUI>())
    ui->ShowLevelBreak(openSelector, 0.3f, 0, true);
  else
    openSelector();
  SetDrawing(false);
}

void StageController::GetBackHome() {
  G::CurrentStage = StageScreen::Home;
  ReloadScene();
}

void StageController::ReloadScene() {
  engine::Engine::Get().LoadSceneAsync(engine::Engine::Get().ActiveSceneName());
}

void StageController::UpdateScore() {
  numGoalsDone = engine::math::SaturatingAdd(numGoalsDone, 1);
  // Equality ends the level on the goal that completes it: with numTotalGoals at 3 the third call
  // does so, and a fourth ends nothing more.
  if (numGoalsDone == numTotalGoals) End(true);
}

void StageController::End(bool win) {
  // Only the first result counts, so a loss reported while CoEnd still waits after a win is
  // dropped. OnStart clears the flag.
  if (IsOver) return;
  IsOver = true;
  // The replays are counted now: the bookkeeping of the win clears them before the panel shows.
  if (win) winStars_ = StarsFor(G::ReplayCount);
  StartRoutine(CoEnd(win));
}

int StageController::PlaySeconds() const {
  return static_cast<int>(engine::Time::realtimeSinceStartup() - playTimeInSeconds);
}

engine::Routine StageController::CoEnd(bool win) {
  co_await Wait(win ? 2.0f : 1.0f);
  AnalyticsController* analytics = AnalyticsController::Instance();
  if (win) {
    // The index moves on before it is compared. A first win of level 7 makes it 8; the saved 7 is
    // lower, so level 7 is reported and 8 is saved. Winning level 3 again gives 4, below the saved
    // 8, so no completion is reported and progress does not go back.
    G::CurrentLevelIndex = engine::math::SaturatingAdd(G::CurrentLevelIndex, 1);
    if (auto* cues = Find<ISoundCues>()) cues->FireWork();
    if (DataController::Instance && DataController::Instance->Data.LevelIndex < G::CurrentLevelIndex) {
      const int w = G::CurrentLevelIndex - 1;
      const int t = PlaySeconds();
      const std::string level = AnalyticsController::LevelText(w);
      if (analytics) {
        analytics->LogLevelComplete(w, t, G::ReplayCount);
        analytics->LogCustomEvent("checkpoint_" + level, "", "");
      }
      if (auto* attribution = AppsflyerController::Instance())
        attribution->LogCustomEvent("af_level_achieved", "af_level", level);
      DataController::Instance->Data.LevelIndex = G::CurrentLevelIndex;
    }
    SaveRecord();
    StartRoutine(CoShowEndGameUI(true));
    // Cleared only after LogLevelComplete has used it. A loss keeps the count, so the next result
    // still includes the earlier replays.
    G::ReplayCount = 0;
  } else {
    if (analytics) analytics->LogLevelFail(G::CurrentLevelIndex, PlaySeconds(), G::ReplayCount);
    StartRoutine(CoShowEndGameUI(false));
  }
}

engine::Routine StageController::CoShowEndGameUI(bool win) {
  if (win) {
    if (auto* sound = Find<ISoundController>()) sound->PlaySingle(sfxWin, 1, false, 1);
    if (auto* ui = Find<IGameUI>()) ui->ShowConfetti();
  }
  co_await Wait(0.5f);
  if (auto* ui = Find<IGameUI>()) ui->ShowGameEnd(win);
  // The result screen is asked for before the interstitial. The MREC waits for the camera's
  // callback, so without a camera controller it is not requested.
  if (G::Instance) G::Instance->ShowInterstitial();
  if (auto* camera = Find<ICameraController>())
    camera->EndCam([] {
      if (G::Instance) G::Instance->ShowMREC();
    });
}

void StageController::WatchAdsEarnX() {
  if (!CanEarnX()) return;
  engine::Ref<StageController> self(this);
  if (G::Instance)
    G::Instance->ShowRewardedVideo([self] {
      if (self) self->EarnRewardX();
    });
}

void StageController::EarnRewardX() {
  if (earnedX_) return;  // one grant, however many rewards arrive
  earnedX_ = true;
  // The reward is given, and committed, before it is reported and shown.
  GameData* data = DataController::Instance ? &DataController::Instance->Data : nullptr;
  // Read before the coins are added, because the UI gets both balances: 100 coins and an earningX
  // of 50 give 100 and 150.
  const int before = data ? data->Coin : 0;
  if (data) data->Coin = engine::math::SaturatingAdd(data->Coin, earningX);
  SaveRecord();
  if (auto* analytics = AnalyticsController::Instance())
    analytics->LogEarnCurrency("cash", earningX, "x5watchads");
  if (auto* ui = Find<IGameUI>(); ui && data) ui->ShowCoinReward(before, data->Coin, nullptr);
}

int StageController::WinCoins() const {
  return engine::math::SaturatingAdd(earning, earnedX_ ? earningX : 0);
}

void StageController::WatchAdsSkipLevel() {
  engine::Ref<StageController> self(this);
  if (G::Instance)
    G::Instance->ShowRewardedVideo([self] {
      if (self) self->SkipLevel();
    });
}

void StageController::SkipLevel() {
  GameData* data = DataController::Instance ? &DataController::Instance->Data : nullptr;
  if (auto* analytics = AnalyticsController::Instance())
    analytics->LogLevelSkip(data ? data->LevelIndex : G::CurrentLevelIndex, PlaySeconds(), G::ReplayCount);
  G::ReplayCount = 0;
  G::CurrentLevelIndex = engine::math::SaturatingAdd(G::CurrentLevelIndex, 1);
  // The saved level is only ever raised here: skipping level 3 with 8 saved moves the index to 4
  // and leaves the 8.
  if (data && data->LevelIndex < G::CurrentLevelIndex) data->LevelIndex = G::CurrentLevelIndex;
  SaveRecord();
  NextLevel();
}

void StageController::Next() {
  // Makes CanEarnX false from here on, so WatchAdsEarnX requests no further video while the coins
  // are being shown.
  movingOn_ = true;
  GameData* data = DataController::Instance ? &DataController::Instance->Data : nullptr;
  IGameUI* ui = Find<IGameUI>();
  if (data) {
    const int before = data->Coin;
    data->Coin = engine::math::SaturatingAdd(data->Coin, earning);
    SaveRecord();
    if (ui) {
      // The coins are saved; the screen shows them arrive, then the game moves on.
      engine::Ref<StageController> self(this);
      ui->ShowCoinReward(before, data->Coin, [self] {
        if (self) self->MoveOnAfterReward();
      });
      // The callback now carries the step to the next level; falling through would take that step
      // twice.
      return;
    }
  }
  MoveOnAfterReward();
}

void StageController::MoveOnAfterReward() {
  GameData* data = DataController::Instance ? &DataController::Instance->Data : nullptr;
  IGameUI* ui = Find<IGameUI>();
  // The win has already raised LevelIndex, so a first win of level 7 saves 8, and 8 % 4 == 0
  // brings up the rating prompt. With no record, no UI or IsRated set, the game goes straight on.
  if (!data || data->LevelIndex % 4 != 0 || G::IsRated || !ui) {
    NextLevel();
    return;
  }
  engine::Ref<StageController> self(this);
  ui->ShowRateUs(
      [self] {
        if (self) self->NextLevel();
      },
      [self] {
        if (self) self->NextLevelAfterRate();
      });
}

void StageController::NextLevelAfterRate() {
  NextLevel();
}

void StageController::NextLevel() {
  // With ReplayingLevel at 0, the next StartLevel keeps CurrentLevelIndex instead of returning to
  // the replayed level.
  G::ReplayingLevel = 0;
  engine::Ref<StageController> self(this);
  if (auto* ui = Find<IGameUI>())
    ui->ShowLevelBreak(
        [self] {
          if (self) self->ReloadScene();
        },
        0.3f, 0, false);
  else
    ReloadScene();
}

void StageController::ForceStartLevel(int level) {
  if (auto* ui = Find<IGameUI>())
    ui->HideLevelSelector();
  else
    G::CurrentStage = StageScreen::Home;
  // The stage and level must be in place before NextLevel reloads the scene: the new controller's
  // OnStart finds InGame and starts this number.
  G::CurrentStage = StageScreen::InGame;
  G::ReplayingLevel = 0;
  G::CurrentLevelIndex = level;
  NextLevel();
}

void StageController::Restart() {
  // CurrentLevelIndex has moved on after a win, so the number LoadLevel returned is used instead.
  // The stage is not touched, so a restart from InGame leads straight back into play.
  G::ReplayingLevel = mapIndex;
  G::ReplayCount = engine::math::SaturatingAdd(G::ReplayCount, 1);
  engine::Ref<StageController> self(this);
  if (auto* ui = Find<IGameUI>())
    ui->ClearResultScreen([self] {
      if (self) self->ReloadScene();
    });
  else
    ReloadScene();
}

void StageController::Reflect(engine::TypeBuilder<StageController>& t) {
  t.Field("MainCharacter", &StageController::MainCharacter)
      .Field("noHomeScreen", &StageController::noHomeScreen)
      .Field("useSavedLevel", &StageController::useSavedLevel)
      .Field("sfxWin", &StageController::sfxWin)
      .Field("cuttingTools", &StageController::cuttingTools)
      .Field("LevelLimit", &StageController::LevelLimit)
      .Field("numTotalGoals", &StageController::numTotalGoals)
      .Field("earning", &StageController::earning)
      .Field("earningX", &StageController::earningX);
  t.Op("StartGame", &StageController::StartGame)
      .Op("GetBackToLevelSelector", &StageController::GetBackToLevelSelector)
      .Op("GetBackHome", &StageController::GetBackHome)
      .Op("UpdateScore", &StageController::UpdateScore)
      .Op("End", &StageController::End)
      .Op("WatchAdsEarnX", &StageController::WatchAdsEarnX)
      .Op("WatchAdsSkipLevel", &StageController::WatchAdsSkipLevel)
      .Op("Next", &StageController::Next)
      .Op("ForceStartLevel", &StageController::ForceStartLevel)
      .Op("Restart", &StageController::Restart);
}

SKYHOOK_REGISTER_APP_COMPONENT(StageController);

}  // namespace game
