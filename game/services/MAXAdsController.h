#pragma once
// Drives the ad mediation SDK: interstitial, rewarded video, banner, MREC and (with UseAOA) the
// SDK's own app-open ad. Loads every format, reloads after a show or a failed load (back-off 2, 4,
// 8, 16, 32, 64 s, then 64 s), spaces interstitials by TimeShowAds seconds of game time, hands a
// rewarded video's reward to its caller once, keeps banner and MREC apart and reports each step of
// an ad's life (and the revenue of each paid impression) to analytics and attribution.
//
// Lives under the persistent root, so the spacing clock and the remote interval hold across the
// main scene's reloads. Every SDK callback arrives on the main thread at the start of a frame. The
// SDK key and the ad unit identifiers are settings of the scene object and are never logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/common/Collaborators.h"
#include "game/common/Singleton.h"

namespace sdk::ads::max {
struct Callback;
}

namespace game {

class MAXAdsController : public Singleton<MAXAdsController>, public IAdMediation {
 public:
  std::string sdkKey;
  std::string adUnitIdBanner;
  std::string adUnitIdInter;
  std::string adUnitIdReward;
  std::string adUnitIdMREC;
  bool UseAOA = false;
  std::string adUnitIdAOA;
  float TimeShowAds = 20;  // game seconds between two shown interstitials
  int interShowTime = 0;
  int retryAttemptInter = 0;
  int retryAttemptReward = 0;
  // The reward callback of the rewarded video now showing; cleared once it has run.
  Callback onRewarded;
  float lastTimeShowAd = 0;  // game time the last interstitial was handed over for showing
  Callback onAOADismissed;
  bool isShowingAOA = false;
  float adHiddenDelay = 3;  // seconds a full-screen flag stays up after its ad closed
  bool isInterShowing = false;
  bool isRewardShowing = false;
  // A full-screen ad whose close is not reported this long (real seconds) after the resume that
  // follows it, or after it was displayed when no resume comes, is taken as closed.
  static constexpr float kCloseAfterResumeSeconds = 2;
  static constexpr float kCloseAfterDisplaySeconds = 120;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // ---- IAdMediation ----
  void ShowBanner() override;
  void HideBanner() override;
  void ShowMREC() override;
  void HideMREC();
  void ShowInter() override;
  void ShowRewarded(Callback onReward) override;
  float GetTimeShowAds() const override { return TimeShowAds; }
  void SetTimeShowAds(float seconds) override { TimeShowAds = seconds; }

  bool IsRewardReady() const override;
  bool IsShowingFullscreenAds() const { return isRewardShowing || isInterShowing; }
  // The SDK's own app-open ad; true when it started showing.
  bool ShowAOA(Callback onClose = nullptr);
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadAds();
  // Back-off delay in seconds after the given count of consecutive failed loads (1, 2, ...).
  static float RetryDelay(int attempt);

  static void Reflect(engine::TypeBuilder<MAXAdsController>& t);

 private:
  using Cb = sdk::ads::max::Callback;
  void OnSdkInitialized();
  void OnAdRevenuePaidEvent(const Cb& cb);
  void OnAppOpenDismissedEvent();
  void OnApplicationPause(bool paused);
  void OnLoadFailed(bool inter, const Cb& cb);
  void OnRewardReceived(const Cb& cb);
  engine::Routine CoFlagInterHidden();
  engine::Routine CoFlagRewardHidden();
  // The full-screen ad of one format on screen now, watched for a close that never comes.
  struct Watch {
    bool on = false;
    std::uint64_t adId = 0;
    float displayedAt = 0;  // real time
    float resumedAt = -1;   // real time of the resume after it, -1 before
  };
  Watch& WatchOf(bool inter) { return inter ? watchInter_ : watchReward_; }
  void OnDisplayed(bool inter, const Cb& cb);
  // False for the callback of an ad that was already taken as closed: it is dropped.
  bool Current(const Cb& cb) const;
  void OnHidden(bool inter);
  void GiveUp(bool inter);
  Watch watchInter_, watchReward_;
  std::vector<std::uint64_t> givenUp_;
  // Subscribes `handler` for as long as this controller lives.
  void On(int format, int event, std::function<void(MAXAdsController&, const Cb&)> handler);
  std::vector<int> subscriptions_;
  int pauseListener_ = 0;
  bool adsLoaded_ = false;
};

}  // namespace game
