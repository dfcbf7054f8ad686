/*
 * Turns the mediation SDK's events into flags, retry timers and stored callbacks. OnStart
 * subscribes to revenue and to the SDK's ready event, then initialises it; the ready event leads
 * to LoadAds, which subscribes the events of each format and requests the first ads. From there a
 * failed load is retried after a growing delay, a display starts a watch, and a close ends the
 * watch and loads the next ad. OnUpdate closes watches whose end was never reported and remembers
 * those ads, so that their late callbacks are ignored. The showing flags hold back app-open ads,
 * both here and in GoogleAdsController.
 */
#include "game/services/MAXAdsController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/CharConv.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/render/AppLifecycle.h"
#include "game/common/GlobalController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"
#include "sdk/Ads.h"
#include "sdk/Services.h"

namespace game {

namespace max = sdk::ads::max;
using sdk::ads::Format;
using Ev = sdk::ads::max::Event;

namespace {
// The attribution service's code for this mediation SDK in its mediation-network list.
constexpr int kMediationNetworkCode = 3;

bool ForTesting() {
  return GlobalController::Instance && GlobalController::Instance->ForTesting;
}
void Analytics(const std::string& name, const std::string& param, const std::string& value) {
  if (auto* a = AnalyticsController::Instance()) a->LogCustomEvent(name, param, value);
}
void Attribution(const std::string& name) {
  if (auto* a = AppsflyerController::Instance()) a->LogEvent(name);
}
// Goes through the interface, so it works with whichever object implements it; with none present,
// no app-open ad counts as showing.
bool AppOpenControllerShowing() {
  auto* aoa = Find<IAppOpenAds>();
  return aoa && aoa->IsShowingAOAAd();
}
// The revenue as general number text: the shortest form that reads back the same.
std::string NumberText(double v) {
  char buf[64];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, v);
  // The text runs from buf up to end, so it needs no terminator; a failed conversion is reported
  // as "0".
  return ec == std::errc() ? std::string(buf, end) : "0";
}
}  // namespace

float MAXAdsController::RetryDelay(int attempt) {
  // The exponent is capped before the power is taken: attempt 3 gives 8 s, attempts 6 and 9 both
  // give 64 s.
  return std::pow(2.0f, static_cast<float>(std::min(attempt, 6)));
}

// Wraps the handler so that it runs only while the controller exists, and keeps the subscription
// id for OnDestroy. Format and event travel as ints, which lets the header do without the SDK's
// enums.
void MAXAdsController::On(int format, int event, std::function<void(MAXAdsController&, const Cb&)> handler) {
  engine::Ref<MAXAdsController> self(this);
  subscriptions_.push_back(max::Subscribe(static_cast<Format>(format), static_cast<Ev>(event),
                                          [self, handler = std::move(handler)](const Cb& cb) {
                                            if (self) handler(*self.Get(), cb);
                                          }));
}

void MAXAdsController::OnCreate() {
  Singleton<MAXAdsController>::OnCreate();
  if (IsDuplicate()) return;
  engine::Ref<MAXAdsController> self(this);
  pauseListener_ = engine::AppLifecycle::AddPauseListener([self](bool paused) {
    if (self) self->OnApplicationPause(paused);
  });
}

void MAXAdsController::OnStart() {
  // A duplicate must stop here: it would report revenue a second time and initialise the SDK
  // again.
  if (IsDuplicate()) return;
  // One revenue subscription per format, so each paid impression is reported exactly once.
  for (Format f : {Format::Interstitial, Format::Rewarded, Format::Banner, Format::MRec})
    On(static_cast<int>(f), static_cast<int>(Ev::RevenuePaid),
       [](MAXAdsController& c, const Cb& cb) { c.OnAdRevenuePaidEvent(cb); });
  // Subscribed before InitializeSdk, so the ready event cannot be missed.
  On(0, static_cast<int>(Ev::SdkInitialized), [](MAXAdsController& c, const Cb&) { c.OnSdkInitialized(); });
  max::SetSdkKey(sdkKey);
  max::InitializeSdk();
}

void MAXAdsController::OnDestroy() {
  // For a duplicate the list is empty and the listener id 0, so only the base class has work to
  // do.
  for (int id : subscriptions_) max::Unsubscribe(id);
  subscriptions_.clear();
  if (pauseListener_) engine::AppLifecycle::RemovePauseListener(pauseListener_);
  pauseListener_ = 0;
  Singleton<MAXAdsController>::OnDestroy();
}

void MAXAdsController::OnSdkInitialized() {
  engine::LogInfo("ads: mediation SDK initialised");
  // In testing nothing is requested here, but LoadAds can still be called through its registered
  // op.
  if (!ForTesting()) LoadAds();
  On(static_cast<int>(Format::AppOpen), static_cast<int>(Ev::Hidden),
     [](MAXAdsController& c, const Cb&) { c.OnAppOpenDismissedEvent(); });
}

// Without the guard a second call would subscribe the handlers again, and each event would be
// reported and acted on twice.
void MAXAdsController::LoadAds() {
  if (adsLoaded_) return;  // the formats are set up once per run
  adsLoaded_ = true;
  auto E = [](Ev e) { return static_cast<int>(e); };
  using C = MAXAdsController;

  const int inter = static_cast<int>(Format::Interstitial);
  On(inter, E(Ev::Loaded), [](C& c, const Cb& cb) {
    Attribution("af_inters_successfullyloaded");
    Analytics("ad_inter_load", "placement", cb.info.placement);
    // A success ends the run of failures, so the next failed load waits 2 s again.
    c.retryAttemptInter = 0;
  });
  On(inter, E(Ev::LoadFailed), [](C& c, const Cb& cb) { c.OnLoadFailed(true, cb); });
  On(inter, E(Ev::Displayed), [](C& c, const Cb& cb) {
    Attribution("af_inters_displayed");
    Analytics("ad_inter_show", "placement", cb.info.placement);
    // ShowInter has already raised the flag. What is new here is the watch, which needs the ad's
    // id from this callback.
    c.isInterShowing = true;
    c.OnDisplayed(true, cb);
  });
  On(inter, E(Ev::Clicked),
     [](C&, const Cb& cb) { Analytics("ad_inter_click", "placement", cb.info.placement); });
  On(inter, E(Ev::Hidden), [](C& c, const Cb& cb) {
    // GiveUp has already loaded a replacement for such an ad; acting on its late close would load
    // once more and stop the watch of the ad now showing.
    if (!c.Current(cb)) return;
    // The watch ends at once, but the flag stays up for adHiddenDelay seconds, so a resume shortly
    // after the close does not bring up an app-open ad.
    c.OnHidden(true);
    c.LoadInterstitial();
    c.StartRoutine(c.CoFlagInterHidden());
  });
  On(inter, E(Ev::DisplayFailed), [](C& c, const Cb&) {
    c.LoadInterstitial();
    // Nothing reached the screen, so the flag falls without the delay that follows a normal close.
    c.isInterShowing = false;
  });
  LoadInterstitial();

  const int reward = static_cast<int>(Format::Rewarded);
  On(reward, E(Ev::Loaded), [](C& c, const Cb&) {
    Attribution("af_rewarded_successfullyloaded");
    c.retryAttemptReward = 0;
  });
  On(reward, E(Ev::LoadFailed), [](C& c, const Cb& cb) { c.OnLoadFailed(false, cb); });
  On(reward, E(Ev::Displayed), [](C& c, const Cb& cb) {
    Attribution("af_rewarded_displayed");
    Analytics("ad_reward_show", "placement", cb.info.placement);
    c.isRewardShowing = true;
    c.OnDisplayed(false, cb);
  });
  On(reward, E(Ev::Clicked),
     [](C&, const Cb& cb) { Analytics("ad_reward_click", "placement", cb.info.placement); });
  On(reward, E(Ev::Hidden), [](C& c, const Cb& cb) {
    if (!c.Current(cb)) return;
    c.OnHidden(false);
    c.LoadRewardedAd();
    c.StartRoutine(c.CoFlagRewardHidden());
  });
  On(reward, E(Ev::DisplayFailed), [](C& c, const Cb&) {
    c.LoadRewardedAd();
    c.isRewardShowing = false;
    c.onRewarded = nullptr;
    // The player pressed a video button and no video came: the same word as when none is ready.
    if (auto* ui = Find<IGameUI>()) ui->ShowNotice(Notice::NoVideo);
  });
  On(reward, E(Ev::RewardReceived), [](C& c, const Cb& cb) {
    // Rewards take the same test as closes: one that belongs to a given-up ad finds the callback
    // of another video, or none.
    if (c.Current(cb)) c.OnRewardReceived(cb);
  });
  LoadRewardedAd();

  // Banner: fixed size, bottom centre, opaque white.
  max::CreateBanner(adUnitIdBanner);
  max::SetBannerWidth(adUnitIdBanner, 320);
  max::SetBannerExtraParameter(adUnitIdBanner, "adaptive_banner", "false");
  max::SetBannerBackgroundColor(adUnitIdBanner, 1, 1, 1, 1);

  // MREC (its revenue is already subscribed at start-up).
  const int mrec = static_cast<int>(Format::MRec);
  max::CreateMRec(adUnitIdMREC);
  On(mrec, E(Ev::Loaded), [](C&, const Cb& cb) {
    Attribution("af_mrec_successfullyloaded");
    Analytics("ad_mrec_load", "placement", cb.info.placement);
  });
  On(mrec, E(Ev::Expanded), [](C&, const Cb& cb) {
    Attribution("af_mrec_displayed");
    Analytics("ad_mrec_show", "placement", cb.info.placement);
  });

  // Only the first load; OnAppOpenDismissedEvent requests the following ones.
  if (UseAOA) max::LoadAppOpenAd(adUnitIdAOA);
}

void MAXAdsController::LoadInterstitial() {
  max::LoadInterstitial(adUnitIdInter);
}

void MAXAdsController::LoadRewardedAd() {
  max::LoadRewardedAd(adUnitIdReward);
}

// Shared by both full-screen formats, each with its own counter, so failing videos do not slow
// down the interstitials. The counter rises before the delay is computed: the first failure waits
// 2 s, the second 4 s.
void MAXAdsController::OnLoadFailed(bool inter, const Cb& cb) {
  int& attempt = inter ? retryAttemptInter : retryAttemptReward;
  attempt += 1;
  const float delay = RetryDelay(attempt);
  if (inter)
    Analytics("ad_inter_fail", "placement", cb.error.message);
  else
    Analytics("ad_reward_failed", "errormsg", cb.error.message);
  // The load is given by name, and the names are those registered in Reflect; a rename has to
  // change both places.
  Invoke(inter ? "LoadInterstitial" : "LoadRewardedAd", delay);
}

// ShowBanner and ShowMREC each hide the other format first, so at most one of the two is requested
// at a time.
void MAXAdsController::ShowBanner() {
  HideMREC();
  max::ShowBanner(adUnitIdBanner);
}

void MAXAdsController::HideBanner() {
  max::HideBanner(adUnitIdBanner);
}

void MAXAdsController::ShowMREC() {
  HideBanner();
  Attribution("af_mrec_zivarozov");
  max::ShowMRec(adUnitIdMREC);
}

void MAXAdsController::HideMREC() {
  max::HideMRec(adUnitIdMREC);
}

// Shows an interstitial when TimeShowAds has passed, or on the second call regardless of time.
// With 20 s and calls at 5, 12, 20 and 32 s: the first is too early, the second shows through the
// count, the third is only 8 s later and is skipped, the fourth shows.
void MAXAdsController::ShowInter() {
  if (AppOpenControllerShowing() || isShowingAOA) return;
  interShowTime += 1;
  const float now = engine::Time::time();
  if (now - lastTimeShowAd >= TimeShowAds || interShowTime == 2) {
    // Moves the count past 2 for good, so the second-call exception is used at most once, and not
    // at all if the first call was already late enough.
    interShowTime = 3;
    Attribution("af_inters_zivarozov");
    if (max::IsInterstitialReady(adUnitIdInter)) {
      // The clock restarts only when an ad is really handed over. If none is ready it stays as it
      // was, and a later call need not wait out a new interval.
      lastTimeShowAd = now;
      max::ShowInterstitial(adUnitIdInter);
      isInterShowing = true;
    } else {
      LoadInterstitial();
    }
  }
  // Runs even when no interstitial was due; only the early return above leaves the MREC up.
  HideMREC();
}

void MAXAdsController::ShowRewarded(Callback onReward) {
  Attribution("af_rewarded_zivarozov");
  // With no video ready the callback is neither stored nor run; IsRewardReady lets a caller find
  // out beforehand.
  if (!max::IsRewardedAdReady(adUnitIdReward)) return;
  onRewarded = std::move(onReward);
  max::ShowRewardedAd(adUnitIdReward);
  isRewardShowing = true;
}

void MAXAdsController::OnRewardReceived(const Cb& cb) {
  // One grant per video: the callback is taken out before it runs.
  Callback reward = std::move(onRewarded);
  // Cleared before the call, because the reward code may start another video, whose callback a
  // later clearing would wipe.
  onRewarded = nullptr;
  if (reward) reward();
  Analytics("ad_reward_complete", "placement", cb.info.placement);
}

bool MAXAdsController::IsRewardReady() const {
  return max::IsRewardedAdReady(adUnitIdReward);
}

bool MAXAdsController::ShowAOA(Callback onClose) {
  if (ForTesting() || !max::IsAppOpenAdReady(adUnitIdAOA) || isShowingAOA || !UseAOA || isRewardShowing ||
      isInterShowing)
    return false;
  // Callback and flag may be set after this call, since SDK callbacks arrive at the start of a
  // frame and not from inside it.
  max::ShowAppOpenAd(adUnitIdAOA);
  onAOADismissed = std::move(onClose);
  isShowingAOA = true;
  return true;
}

void MAXAdsController::OnAppOpenDismissedEvent() {
  max::LoadAppOpenAd(adUnitIdAOA);
  if (Callback done = onAOADismissed) done();
  isShowingAOA = false;
}

void MAXAdsController::OnApplicationPause(bool paused) {
  if (!paused)
    for (Watch* w : {&watchInter_, &watchReward_})
      if (w->on && w->resumedAt < 0) w->resumedAt = engine::Time::realtimeSinceStartup();
  // When this resume ends a full-screen ad, that ad's flag is still up and ShowAOA refuses.
  if (!paused && UseAOA) ShowAOA();
}

void MAXAdsController::OnUpdate() {
  if (IsDuplicate()) return;
  const float now = engine::Time::realtimeSinceStartup();
  for (bool inter : {true, false}) {
    const Watch& w = WatchOf(inter);
    if (!w.on) continue;
    // For an ad displayed at 100 s: with a resume at 130 s it is given up from 132 s on, without a
    // resume from 220 s on. Once a resume is known, the display time no longer matters.
    if (w.resumedAt >= 0 ? now - w.resumedAt >= kCloseAfterResumeSeconds
                         : now - w.displayedAt >= kCloseAfterDisplaySeconds)
      GiveUp(inter);
  }
}

void MAXAdsController::OnDisplayed(bool inter, const Cb& cb) {
  Watch& w = WatchOf(inter);
  w.on = true;
  w.adId = cb.info.adId;
  w.displayedAt = engine::Time::realtimeSinceStartup();
  // Forgets the resume of the previous ad, which would otherwise end this watch almost at once.
  w.resumedAt = -1;
}

bool MAXAdsController::Current(const Cb& cb) const {
  // Id 0 identifies no ad and GiveUp does not store it, so such callbacks are let through.
  return cb.info.adId == 0 || std::find(givenUp_.begin(), givenUp_.end(), cb.info.adId) == givenUp_.end();
}

void MAXAdsController::OnHidden(bool inter) {
  WatchOf(inter).on = false;
}

// The network never said the ad closed: it is taken as closed without a reward that was not
// reported, so the buttons get the next video and an app-open ad may show again. Whatever the
// network says about that ad later is dropped (a late reward must not pay the next video's caller).
void MAXAdsController::GiveUp(bool inter) {
  Watch& w = WatchOf(inter);
  w.on = false;
  if (w.adId != 0) givenUp_.push_back(w.adId);
  // Keeps the 32 newest ids: the 33rd pushes out the oldest, so the list and the search in Current
  // stay short.
  if (givenUp_.size() > 32) givenUp_.erase(givenUp_.begin());
  engine::LogInfo(std::string("ads: no close reported for the ") + (inter ? "interstitial" : "rewarded video") +
                  "; taken as closed");
  if (inter) {
    isInterShowing = false;
    LoadInterstitial();
  } else {
    // The close is already overdue, so the flag falls now and not after adHiddenDelay.
    isRewardShowing = false;
    onRewarded = nullptr;
    LoadRewardedAd();
  }
}

engine::Routine MAXAdsController::CoFlagInterHidden() {
  co_await engine::Wait(adHiddenDelay);
  isInterShowing = false;
}

engine::Routine MAXAdsController::CoFlagRewardHidden() {
  co_await engine::Wait(adHiddenDelay);
  isRewardShowing = false;
}

// Sends one paid impression to three places: two analytics events with the same parameters, and
// the attribution service. Analytics gets the revenue as a number; the attribution values are all
// text, hence NumberText there.
void MAXAdsController::OnAdRevenuePaidEvent(const Cb& cb) {
  const sdk::ads::AdInfo& info = cb.info;
  const std::string country = max::GetSdkConfiguration().countryCode;
  const std::vector<sdk::Parameter> params{
      {"ad_platform", std::string("max")},
      {"ad_source", info.networkName},
      {"ad_unit_name", info.adUnitIdentifier},
      {"ad_format", info.format},
      {"currency", std::string("USD")},
      {"country", country},
      {"value", info.revenue},
  };
  sdk::analytics::LogEvent("ad_impression", params);
  sdk::analytics::LogEvent("ad_impression_abi", params);
  const std::vector<std::pair<std::string, std::string>> values{
      {"ad_platform", "applovin"}, {"ad_source", info.networkName}, {"ad_unit_name", info.adUnitIdentifier},
      {"ad_format", info.format},  {"placement", info.placement},   {"value", NumberText(info.revenue)},
      {"currency", "USD"},
  };
  sdk::attribution::LogAdRevenue(info.networkName, kMediationNetworkCode, info.revenue, "USD", values);
}

void MAXAdsController::Reflect(engine::TypeBuilder<MAXAdsController>& t) {
  // Only settings are registered; counters, flags and callbacks are run-time state and start from
  // the defaults in the header.
  t.Field("sdkKey", &MAXAdsController::sdkKey)
      .Field("adUnitIdBanner", &MAXAdsController::adUnitIdBanner)
      .Field("adUnitIdInter", &MAXAdsController::adUnitIdInter)
      .Field("adUnitIdReward", &MAXAdsController::adUnitIdReward)
      .Field("adUnitIdMREC", &MAXAdsController::adUnitIdMREC)
      .Field("UseAOA", &MAXAdsController::UseAOA)
      .Field("adUnitIdAOA", &MAXAdsController::adUnitIdAOA)
      .Field("TimeShowAds", &MAXAdsController::TimeShowAds)
      .Field("adHiddenDelay", &MAXAdsController::adHiddenDelay);
  t.Op("ShowBanner", &MAXAdsController::ShowBanner)
      .Op("HideBanner", &MAXAdsController::HideBanner)
      .Op("ShowMREC", &MAXAdsController::ShowMREC)
      .Op("HideMREC", &MAXAdsController::HideMREC)
      .Op("ShowInter", &MAXAdsController::ShowInter)
      .Op("LoadInterstitial", &MAXAdsController::LoadInterstitial)
      .Op("LoadRewardedAd", &MAXAdsController::LoadRewardedAd)
      .Op("LoadAds", &MAXAdsController::LoadAds);
}

SKYHOOK_REGISTER_COMPONENT(MAXAdsController);

}  // namespace game
