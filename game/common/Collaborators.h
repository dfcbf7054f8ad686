#pragma once
// What the boot and stage flow need from parts of the game built elsewhere (game UI, ads, sound,
// camera, line drawing). Those components implement the matching interface next to
// engine::Component; the flow finds the live one with Find<I>() and skips the step when there is
// none. Where skipping would leave the game stuck (a cover transition whose callback reloads the
// scene), the flow runs the callback directly instead.
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "game/common/GameData.h"
#include "game/common/Notice.h"

namespace game {

using Callback = std::function<void()>;

// The live component implementing interface I, or null.
template <class I>
I* Find() {
  return engine::FindObjectOfType<I>();
}

// The main scene's UI controller.
class IGameUI {
 public:
  virtual ~IGameUI() = default;
  virtual void SwitchStageUI(bool willFadeCover) = 0;
  virtual void ShowInGameUI(int level) = 0;
  // Fades the full-screen cover in over `duration` s, then calls `callback`; with hideCover it fades
  // the cover out again after `delay` s.
  virtual void ShowLevelBreak(Callback callback, float duration, float delay, bool hideCover) = 0;
  virtual void ShowGameEnd(bool win) = 0;
  virtual void ShowConfetti() = 0;
  virtual void ShowRateUs(Callback onClose, Callback onRatePositive) = 0;
  // Fades the end screen away and the cover in over 0.5 s, then calls `callback`.
  virtual void ClearResultScreen(Callback callback) = 0;
  virtual void ShowLevelSelector() = 0;
  virtual void HideLevelSelector() = 0;
  // Shows the coins a level paid (the balance went from `from` to `to`), then calls `done`. An
  // interface without such feedback calls `done` at once.
  virtual void ShowCoinReward(int from, int to, Callback done) {
    (void)from;
    (void)to;
    if (done) done();
  }
  // The player started drawing: the in-game panel (level number, hint, skip) steps aside.
  virtual void InGameUI(int n) = 0;
  // A short line over everything for a moment (NoticeText(cause)). An interface without a notice
  // line ignores it.
  virtual void ShowNotice(Notice cause) { (void)cause; }
};

// The level's gameplay controller.
class IGamePlay {
 public:
  virtual ~IGamePlay() = default;
  // Shows (true) or hides the level's hint picture.
  virtual void Hint(bool show) = 0;
  // The attempt ended as a loss because the character got stuck (no trigger ended it).
  virtual bool EndedStuck() const { return false; }
  // Where the level's goal is (world units), when the level has one.
  virtual std::optional<engine::Vec2> GoalPosition() { return std::nullopt; }
};

// The skin shop's panel.
class IShopPanel {
 public:
  virtual ~IShopPanel() = default;
  virtual bool IsOpen() const = 0;
  virtual void Hide() = 0;
};

// The owner of the saved progress record (the data controller).
class IGameRecord {
 public:
  virtual ~IGameRecord() = default;
  // The record as loaded and changed in memory; saving is the owner's.
  virtual GameData& Record() = 0;
};

// The ad mediation controller.
class IAdMediation {
 public:
  virtual ~IAdMediation() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowMREC() = 0;
  virtual void ShowInter() = 0;
  // Calls `onReward` only when the reward was earned.
  virtual void ShowRewarded(Callback onReward) = 0;
  // A rewarded video could be shown now (one is loaded).
  virtual bool IsRewardReady() const { return true; }
  // Minimum game seconds between two interstitials (20 by default).
  virtual float GetTimeShowAds() const = 0;
  virtual void SetTimeShowAds(float seconds) = 0;
};

// The app-open ad controller.
class IAppOpenAds {
 public:
  virtual ~IAppOpenAds() = default;
  // True when an ad started showing; `onClose` runs when it is dismissed.
  virtual bool ShowAOAAdIfAvailable(Callback onClose) = 0;
  virtual bool IsShowingAOAAd() const = 0;
};

// The long-lived sound-effect player. `clip` is an asset path.
class ISoundController {
 public:
  virtual ~ISoundController() = default;
  virtual void PlaySingle(const std::string& clip, float pitch, bool loop, float volume) = 0;
};

// The table of gameplay sound cues.
class ISoundCues {
 public:
  virtual ~ISoundCues() = default;
  virtual void FireWork() = 0;
};

// The camera controller.
class ICameraController {
 public:
  virtual ~ICameraController() = default;
  // Moves towards the goal, then calls `onComplete`.
  virtual void EndCam(Callback onComplete) = 0;
};

// The level's line drawer.
class ILineDrawer {
 public:
  virtual ~ILineDrawer() = default;
  virtual void SetIsActive(bool active) = 0;
};

}  // namespace game
