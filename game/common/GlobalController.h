#pragma once
// The game's class-wide settings and run state, and the pass-through to the ad, rating and
// leaderboard services. Created once per app run under the DontDestroyController root of the
// splash scene; its class-wide fields outlive every reload of the main scene.
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"
#include "game/common/MissionSuccessEvent.h"
#include "game/common/Types.h"

namespace game {

class GlobalController : public engine::Component {
 public:
  // Testing switch, set on the scene: suppresses banner, MREC and interstitial and grants rewarded
  // videos at once without an ad.
  bool ForTesting = false;

  GAME_CLASS_WIDE(engine::Ref<GlobalController>, Instance);
  GAME_CLASS_WIDE(engine::Vec2, ScreenResolution, 1080, 1920);  // pixels
  GAME_CLASS_WIDE(float, StageCameraSize, 5);                   // half the stage view's height, world units
  GAME_CLASS_WIDE(engine::Vec2, FixedStageResolution, 1080, 1920);
  GAME_CLASS_WIDE(bool, IsTutDone, false);
  GAME_CLASS_WIDE(bool, IsHapticOn, false);
  GAME_CLASS_WIDE(bool, IsSoundOn, false);
  GAME_CLASS_WIDE(bool, IsMusicOn, false);
  GAME_CLASS_WIDE(bool, IsDailyShown, false);
  GAME_CLASS_WIDE(int, LoginDay, 0);
  GAME_CLASS_WIDE(bool, IsRated, false);
  GAME_CLASS_WIDE(int, PlayTimes, 0);
  GAME_CLASS_WIDE(int, TotalLoseTimes, 0);
  GAME_CLASS_WIDE(int, TotalDistance, 0);
  GAME_CLASS_WIDE(int, CurrentLevelIndex, 0);  // 1-based level number being played or about to be
  GAME_CLASS_WIDE(int, CurrentLevelInGame, 0);
  GAME_CLASS_WIDE(int, CurrentLevelSpecialIndex, 0);
  GAME_CLASS_WIDE(std::string, StartSceneName, "Game");
  GAME_CLASS_WIDE(int, ReplayingLevel, 0);  // level to load again after a restart; 0 = none
  GAME_CLASS_WIDE(int, ReplayCount, 0);     // restarts since the level was last won or skipped
  GAME_CLASS_WIDE(StageScreen, CurrentStage, StageScreen::None);
  GAME_CLASS_WIDE(LevelType, CurrentLevelType, LevelType::Main);

  // The device screen (the window) in pixels, as it is now; follows resizes.
  static engine::Vec2 ScreenPixels();
  // Screen width ÷ height.
  static float ScreenRatio();
  // Visible stage size in world units for a view of half-height StageCameraSize.
  static engine::Vec2 ScreenSize();
  // The UI scaling rule: 0 (match width) when the screen is narrower than FixedStageResolution,
  // else 1 (match height).
  static float CanvasMatch();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // ---- ad, rating and leaderboard pass-through ----
  void ShowBanner();
  void HideBanner();
  void ShowMREC();
  void ShowInterstitial();
  // Shows a rewarded video; `callback` runs once it has been watched to the end (with ForTesting,
  // before this returns). With no video ready, the player is told so (Notice::NoVideo) and nothing
  // is granted.
  void ShowRewardedVideo(Callback callback);
  // A rewarded video can be offered now (always with ForTesting); buttons that need one are shown
  // only while this holds.
  bool IsRewardedVideoReady() const;
  void RateGame();
  void ShowLeaderboard();
  void ShareScore(MissionSuccessEvent* event);
  void MoreGames();

  static void LikePageInstagram(MissionSuccessEvent* event);
  static void FollowTwitter(MissionSuccessEvent* event);
  static void SubscribeYoutube(MissionSuccessEvent* event);
  static void LikePageFacebook(MissionSuccessEvent* event);

  // Tells the player `cause` on the game's notice line: now when the game's UI is up, else as soon
  // as it starts (the last cause waiting wins). Safe to call from outside a frame (the page's
  // storage callbacks).
  static void Notify(Notice cause);
  // The cause waiting for the UI (kept in the game state), cleared by the call.
  static std::optional<Notice> TakePendingNotice();

  static void Reflect(engine::TypeBuilder<GlobalController>& t);
};

}  // namespace game
