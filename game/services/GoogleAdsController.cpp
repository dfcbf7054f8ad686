/*
 * Takes one app-open ad at a time through load, show and reload. OnStart initialises the SDK, its
 * completion starts the first load, and a resume or a caller's request shows the stored ad.
 * Closing the ad, or a failure to present it, drops it and loads another. aoaAd says whether there
 * is an ad to show and isShowingAOAAd blocks a second showing; the callbacks that change them test
 * a reference to the controller first, so they do nothing once it is gone.
 */
#include "game/services/GoogleAdsController.h"

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/AppLifecycle.h"
#include "game/common/GlobalController.h"
#include "game/services/MAXAdsController.h"
#include "sdk/Ads.h"

namespace game {

namespace appopen = sdk::ads::appopen;

void GoogleAdsController::OnCreate() {
  Singleton<GoogleAdsController>::OnCreate();
  if (IsDuplicate()) return;
  engine::Ref<GoogleAdsController> self(this);
  pauseListener_ = engine::AppLifecycle::AddPauseListener([self](bool paused) {
    if (self) self->OnApplicationPause(paused);
  });
}

void GoogleAdsController::OnStart() {
  if (IsDuplicate()) return;
  engine::LogInfo("app-open ads: initialising the SDK");
  engine::Ref<GoogleAdsController> self(this);
  appopen::Initialize([self] {
    if (self) self->OnInit();
  });
}

void GoogleAdsController::OnDestroy() {
  // The id is 0 when nothing was registered, as in a duplicate, which leaves OnCreate early.
  if (pauseListener_) engine::AppLifecycle::RemovePauseListener(pauseListener_);
  pauseListener_ = 0;
  Singleton<GoogleAdsController>::OnDestroy();
}

void GoogleAdsController::OnInit() {
  engine::LogInfo(std::string("app-open ads: ") + (AOAEnable ? "enabled" : "disabled"));
  isInitialized_ = true;
  if (AOAEnable) LoadAOA();
}

void GoogleAdsController::LoadAOA() {
  engine::Ref<GoogleAdsController> self(this);
  appopen::Load(aoa_unit_id,
                [self](std::shared_ptr<appopen::AppOpenAd> ad, std::optional<sdk::ads::ErrorInfo> error) {
                  if (!self) return;
                  if (error) {
                    engine::LogError("Failed to load the AOA. (reason: " + error->message + ")");
                    return;
                  }
                  self->aoaAd = std::move(ad);
                });
}

// On a refusal onClose is neither kept nor run, so the caller has to go on by itself.
bool GoogleAdsController::ShowAOAAdIfAvailable(Callback onClose) {
  if (GlobalController::Instance && GlobalController::Instance->ForTesting) return false;
  if (!aoaAd || isShowingAOAAd || !AOAEnable) return false;
  if (MAXAdsController* ads = MAXAdsController::Instance();
      ads && (ads->isRewardShowing || ads->isInterShowing))
    return false;
  onAOADismissed = std::move(onClose);
  engine::Ref<GoogleAdsController> self(this);
  aoaAd->OnAdFullScreenContentClosed = [self] {
    if (self) self->OnDismissed();
  };
  aoaAd->OnAdFullScreenContentFailed = [self](const sdk::ads::ErrorInfo& e) {
    if (self) self->OnFailedToPresent(e.message);
  };
  aoaAd->OnAdFullScreenContentOpened = [self] {
    if (!self) return;
    engine::LogInfo("Displayed app open ad");
    self->isShowingAOAAd = true;
  };
  aoaAd->OnAdImpressionRecorded = [] { engine::LogInfo("Recorded ad impression"); };
  aoaAd->OnAdPaid = [](const std::string& currency, std::int64_t value) {
    engine::LogInfo("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
  };
  // Raised here, without waiting for the opened callback, so a second request in between is
  // refused.
  isShowingAOAAd = true;
  aoaAd->Show();
  return true;
}

void GoogleAdsController::OnDismissed() {
  engine::LogInfo("Closed app open ad");
  // The shown ad is dropped and the flag lowered before the new load and the callback, so neither
  // meets the old state.
  aoaAd.reset();
  isShowingAOAAd = false;
  LoadAOA();
  // Works on a copy, so the callback may start a showing that replaces onAOADismissed while it
  // runs.
  if (Callback done = onAOADismissed) done();
}

void GoogleAdsController::OnFailedToPresent(const std::string& reason) {
  engine::LogInfo("Failed to present the ad (reason: " + reason + ")");
  aoaAd.reset();
  isShowingAOAAd = false;
  LoadAOA();
}

void GoogleAdsController::OnApplicationPause(bool paused) {
  appOpen = engine::Prefs::GetInt("AppOpenCount", 0);
  // A stored count of 2 shows nothing, 3 does. The null callback replaces the one from an earlier
  // showing, which must not run again.
  if (!paused && appOpen > 2) ShowAOAAdIfAvailable(nullptr);
}

void GoogleAdsController::Reflect(engine::TypeBuilder<GoogleAdsController>& t) {
  t.Field("aoa_unit_id", &GoogleAdsController::aoa_unit_id)
      .Field("AOAEnable", &GoogleAdsController::AOAEnable);
  t.Op("LoadAOA", &GoogleAdsController::LoadAOA);
}

SKYHOOK_REGISTER_COMPONENT(GoogleAdsController);

}  // namespace game
