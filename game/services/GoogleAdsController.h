#pragma once
// App-open ads on their own SDK: a full-screen ad when the app is launched (asked for by the splash
// flow from the second opening on) or brought back from the background (from the third opening on).
// Holds at most one loaded ad and loads the next one after each showing. Refuses while an
// interstitial or rewarded video is on screen or closed less than 3 s ago (the mediation
// controller's flags). Lives under the persistent root; callbacks arrive on the main thread.
#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "game/common/Collaborators.h"
#include "game/common/Singleton.h"

namespace sdk::ads::appopen {
class AppOpenAd;
}

namespace game {

class GoogleAdsController : public Singleton<GoogleAdsController>, public IAppOpenAds {
 public:
  std::string aoa_unit_id = "ca-app-pub-3940256099942544/3419835294";
  bool AOAEnable = false;
  std::shared_ptr<sdk::ads::appopen::AppOpenAd> aoaAd;
  bool isShowingAOAAd = false;
  int appOpen = 0;  // "AppOpenCount" as read at the last resume
  Callback onAOADismissed;

  bool IsInitialized() const { return isInitialized_; }
  bool IsAOAAdAvailable() const { return aoaAd != nullptr; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // ---- IAppOpenAds ----
  bool ShowAOAAdIfAvailable(Callback onClose) override;
  bool IsShowingAOAAd() const override { return isShowingAOAAd; }

  void LoadAOA();

  static void Reflect(engine::TypeBuilder<GoogleAdsController>& t);

 private:
  void OnInit();
  void OnApplicationPause(bool paused);
  void OnDismissed();
  void OnFailedToPresent(const std::string& reason);
  bool isInitialized_ = false;
  int pauseListener_ = 0;
};

}  // namespace game
