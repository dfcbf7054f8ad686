/*
 * Holds game-wide settings and forwards ad, rating and leaderboard requests to the services. Ad
 * calls look up their collaborator with Find each time, so a missing one is skipped, and
 * ForTesting short-circuits most of them. OnCreate publishes Instance and configures the engine
 * and haptics; OnStart then takes the level to play from the saved record. Notices go straight to
 * a live UI or wait in the game state until TakePendingNotice collects them.
 */
#include "game/common/GlobalController.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Input.h"
#include "game/common/GameState.h"
#include "game/common/Preferences.h"
#include "sdk/Services.h"

namespace game {

const char* NoticeText(Notice cause) {
  switch (cause) {
    case Notice::NoVideo:
      return "No video right now. Try again in a moment.";
    case Notice::CannotSaveHere:
      return "Progress can't be saved in this browser";
    case Notice::CannotSave:
      return "Progress cannot be saved right now.";
  }
  return "";
}

void GlobalController::Notify(Notice cause) {
  if (!engine::Engine::Exists()) {
    // No game runs, so no screen could show it; a new engine starts a fresh game anyway.
    engine::LogInfo(std::string("notice without a game: ") + NoticeText(cause));
    return;
  }
  if (auto* ui = Find<IGameUI>()) {
    ui->ShowNotice(cause);
    return;
  }
  State().pendingNotice = cause;
}

std::optional<Notice> GlobalController::TakePendingNotice() {
  if (!engine::Engine::Exists()) return std::nullopt;
  // Copied out before the reset, so a second call gets nullopt.
  std::optional<Notice> cause = State().pendingNotice;
  State().pendingNotice.reset();
  return cause;
}

engine::Vec2 GlobalController::ScreenPixels() {
  return {static_cast<float>(engine::Screen::windowWidth()),
          static_cast<float>(engine::Screen::windowHeight())};
}

float GlobalController::ScreenRatio() {
  const engine::Vec2 s = ScreenPixels();
  return s.x / s.y;
}

engine::Vec2 GlobalController::ScreenSize() {
  // At 1080x1920 with StageCameraSize 5 the height is 10 and the width 10 * 0.5625 = 5.625.
  return {2 * StageCameraSize * ScreenRatio(), 2 * StageCameraSize};
}

float GlobalController::CanvasMatch() {
  // The fixed ratio is 1080 / 1920 = 0.5625: a 1080x2400 screen (0.45) gives 0, a 3:4 one (0.75)
  // gives 1, and an exact match also gives 1.
  return ScreenRatio() < FixedStageResolution.x / FixedStageResolution.y ? 0.0f : 1.0f;
}

void GlobalController::OnCreate() {
  Instance.Reset(this);
  engine::Tweens::SetCapacity(2000);
  engine::Application::SetTargetFrameRate(60);
  sdk::platform::InitHaptics();
  StartSceneName = "Game";
  CurrentStage = StageScreen::Home;
}

void GlobalController::OnStart() {
  // Without a record CurrentLevelIndex keeps the value it had.
  IGameRecord* record = Find<IGameRecord>();
  if (!record) return;
  GameData& data = record->Record();
  if (data.LevelIndex <= 0) data.LevelIndex = 1;  // in memory only
  CurrentLevelIndex = data.LevelIndex;
}

void GlobalController::OnDestroy() {
  // A later instance may have taken over Instance, so only the current holder clears it.
  if (Instance == this) Instance.Reset();
}

void GlobalController::ShowBanner() {
  if (ForTesting) return;
  if (auto* ads = Find<IAdMediation>()) ads->ShowBanner();
}
void GlobalController::HideBanner() {
  // Skips the ForTesting check the show calls make, so hiding always reaches the mediation.
  if (auto* ads = Find<IAdMediation>()) ads->HideBanner();
}
void GlobalController::ShowMREC() {
  if (ForTesting) return;
  if (auto* ads = Find<IAdMediation>()) ads->ShowMREC();
}
void GlobalController::ShowInterstitial() {
  if (ForTesting) return;
  if (auto* ads = Find<IAdMediation>()) ads->ShowInter();
}
void GlobalController::ShowRewardedVideo(Callback callback) {
  if (ForTesting) {
    if (callback) callback();
    return;
  }
  auto* ads = Find<IAdMediation>();
  // Read before ShowRewarded, which may change readiness. The request is passed on even when
  // nothing is ready; with no mediation at all the callback is dropped and only the notice
  // appears.
  const bool ready = ads && ads->IsRewardReady();
  if (ads) ads->ShowRewarded(std::move(callback));
  // Nothing to show yet (no fill, still loading): the button the player pressed says so rather
  // than doing nothing; the mediation keeps loading the next video meanwhile.
  if (!ready)
    if (auto* ui = Find<IGameUI>()) ui->ShowNotice(Notice::NoVideo);
}

bool GlobalController::IsRewardedVideoReady() const {
  if (ForTesting) return true;
  const IAdMediation* ads = Find<IAdMediation>();
  return ads && ads->IsRewardReady();
}

void GlobalController::RateGame() {
  // Marked and stored as rated before the request, whatever its outcome; the review flow launches
  // only if the request succeeds.
  IsRated = true;
  CommitPreference("RateGame", 1);
  sdk::platform::RequestReviewFlow([](bool ok) {
    if (ok) sdk::platform::LaunchReviewFlow();
  });
}

void GlobalController::ShowLeaderboard() {
  if (sdk::platform::IsSignedIn()) sdk::platform::ShowLeaderboardUI();
}

void GlobalController::ShareScore(MissionSuccessEvent*) {}
void GlobalController::MoreGames() {}

// This and the next three differ only in the number passed to the event, 0 to 3, which tells the
// listener which page it was; a null event is ignored.
void GlobalController::LikePageInstagram(MissionSuccessEvent* e) {
  if (e) e->Invoke(0);
}
void GlobalController::FollowTwitter(MissionSuccessEvent* e) {
  if (e) e->Invoke(1);
}
void GlobalController::SubscribeYoutube(MissionSuccessEvent* e) {
  if (e) e->Invoke(2);
}
void GlobalController::LikePageFacebook(MissionSuccessEvent* e) {
  if (e) e->Invoke(3);
}

void GlobalController::Reflect(engine::TypeBuilder<GlobalController>& t) {
  t.Field("ForTesting", &GlobalController::ForTesting);
  t.Op("ShowBanner", &GlobalController::ShowBanner)
      .Op("HideBanner", &GlobalController::HideBanner)
      .Op("ShowMREC", &GlobalController::ShowMREC)
      .Op("ShowInterstitial", &GlobalController::ShowInterstitial)
      .Op("RateGame", &GlobalController::RateGame)
      .Op("ShowLeaderboard", &GlobalController::ShowLeaderboard)
      .Op("MoreGames", &GlobalController::MoreGames);
}

SKYHOOK_REGISTER_APP_COMPONENT(GlobalController);

}  // namespace game
