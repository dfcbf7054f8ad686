#pragma once
// Our own local ad network, shaped like a real mediation SDK plus a separate app-open ad SDK, so
// every ad path of the game can be played, seen and tested offline.
//
// Formats: interstitial, rewarded video, banner, medium rectangle (MREC) and app-open. Full-screen
// ads are an overlay drawn by the UI canvas above the game: an "Ad" card with a countdown (real
// time) and a close button after it; a rewarded video is earned only when watched to the end and
// can be closed early without the reward. While a full-screen ad is up it takes all input (the
// game's frame sees no press, hold, release or key), though it answers none for its first 0.5 s
// and never a press that began before it appeared; the app gets the pause notification; the
// resume notification follows its closing. Banner (bottom centre, 320 x 50 dp) and MREC (bottom
// centre, 300 x 250 dp) are placeholder views; 1 dp is 1.6 design pixels of the 1080 x 1920 screen.
//
// Every callback runs on the main thread, at the start of a later frame (never inside the call that
// caused it), from AdNetworkModule. The network draws fills, network names and revenues from its own
// seeded random stream, never the engine's, so ad activity cannot change a level.
//
// Behaviour comes from Settings: defaults, then <data folder>/ads.json, then the --ads flag. Both use
// the same keys (see ParseSettingsText): fill_rate, load_latency, no_fill, display_fails,
// never_closes, ad_seconds, for all formats or for one ("rewarded.no_fill"), plus seed and country.
// The SDK key and ad unit identifiers are the caller's settings; the network never logs them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace sdk::ads {

enum class Format { Interstitial = 0, Rewarded = 1, Banner = 2, MRec = 3, AppOpen = 4 };
constexpr int kFormatCount = 5;
// The format's text in ad information ("INTER", "REWARDED", "BANNER", "MREC", "APPOPEN").
const char* FormatLabel(Format f);
// Its section name in the settings ("interstitial", "rewarded", "banner", "mrec", "app_open").
const char* FormatKey(Format f);

struct Behaviour {
  double fillRate = 1.0;      // chance that a load fills, 0..1
  double loadLatency = 0.5;   // seconds from a load request to its answer
  bool noFill = false;        // every load fails with "No fill"
  bool displayFails = false;  // every show fails to display
  bool neverCloses = false;   // the ad closes on screen but the network never reports it
  double adSeconds = 5.0;     // countdown before the close button (full-screen formats)
};

struct Settings {
  std::uint64_t seed = 1;
  std::string country = "US";
  Behaviour formats[kFormatCount];
  Behaviour& Of(Format f) { return formats[static_cast<int>(f)]; }
  const Behaviour& Of(Format f) const { return formats[static_cast<int>(f)]; }
};

// Applies "key=value,key,section.key=value" overrides (a bare key means true) to `settings`.
// False with a message naming the bad item; `settings` is then unchanged.
bool ParseSettingsText(const std::string& text, Settings& settings, std::string& error);
// Applies a JSON object with the same keys (sections as nested objects) to `settings`.
bool ParseSettingsJson(const std::string& json, Settings& settings, std::string& error);
// Defaults, then <dataDir>/ads.json if it exists, then `overrides` (the --ads flag). A bad file or
// flag logs one error line and is skipped; the network then runs with what was good.
void Configure(const std::filesystem::path& dataDir, const std::string& overrides);
void SetSettings(const Settings& settings);
const Settings& CurrentSettings();

struct AdInfo {
  std::string adUnitIdentifier;
  std::string format;       // FormatLabel
  std::string networkName;  // the ad source that won the impression
  std::string placement;
  double revenue = 0;  // US dollars
  std::uint64_t adId = 0;  // this ad's own number, the same in every callback about it; never reused
};
struct ErrorInfo {
  int code = 0;
  std::string message;
};
struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
};

// The engine module that delivers callbacks and runs the network's clock, the overlay's countdown
// and its input. Add it once at start-up, after the engine's own modules (it must follow the UI).
class AdNetworkModule final : public engine::EngineModule {
 public:
  void OnFrameBegin(float realDelta) override;
};

// Clears every ad, subscription, queued callback and setting (app start, tests).
void Reset();

// ---- the full-screen overlay, as the player sees it ----
struct OverlayState {
  bool shown = false;
  Format format = Format::Interstitial;
  double secondsLeft = 0;     // countdown
  bool closeShown = false;    // the close button is up
  bool rewardEarned = false;  // rewarded: watched to the end
};
OverlayState Overlay();
// What a tap on the close button does (nothing while it is not shown; a rewarded video may be
// closed early, without its reward).
void PressClose();
// A tap on the ad itself (clicked callback).
void PressAd();
// The overlay's close button object, for input scripts and tests (null when no overlay is up).
engine::Object* CloseButton();
// Banner and MREC as shown now (created, visible and filled).
bool BannerVisible();
bool MRecVisible();

// ---- the mediation SDK ----
namespace max {
enum class Event {
  SdkInitialized,
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  RewardReceived,
  RevenuePaid,
  Expanded,
  Collapsed,
};
struct Callback {
  Event event = Event::Loaded;
  Format format = Format::Interstitial;
  std::string adUnitId;
  AdInfo info;
  ErrorInfo error;
  SdkConfiguration configuration;  // SdkInitialized
};
using Handler = std::function<void(const Callback&)>;
// Subscribes `handler` to one callback of one format (SdkInitialized ignores the format). Returns an
// id for Unsubscribe; subscribers are called in the order they subscribed.
int Subscribe(Format format, Event event, Handler handler);
void Unsubscribe(int id);

void SetSdkKey(const std::string& key);
// Reports SdkInitialized at the next frame; without a key it reports an unsuccessful start.
void InitializeSdk();
bool IsInitialized();
SdkConfiguration GetSdkConfiguration();

void CreateBanner(const std::string& adUnitId);  // bottom centre
void SetBannerWidth(const std::string& adUnitId, float widthDp);
void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a);
void ShowBanner(const std::string& adUnitId);
void HideBanner(const std::string& adUnitId);
void CreateMRec(const std::string& adUnitId);  // bottom centre
void ShowMRec(const std::string& adUnitId);
void HideMRec(const std::string& adUnitId);

void LoadInterstitial(const std::string& adUnitId);
bool IsInterstitialReady(const std::string& adUnitId);
void ShowInterstitial(const std::string& adUnitId);
void LoadRewardedAd(const std::string& adUnitId);
bool IsRewardedAdReady(const std::string& adUnitId);
void ShowRewardedAd(const std::string& adUnitId);
void LoadAppOpenAd(const std::string& adUnitId);
bool IsAppOpenAdReady(const std::string& adUnitId);
void ShowAppOpenAd(const std::string& adUnitId);
// Delivers `callback` at the next frame as the network would (tests: a network that misbehaves).
void DeliverForTests(const Callback& callback);
}  // namespace max

// ---- the app-open ad SDK ----
namespace appopen {
// Calls `done` at the next frame.
void Initialize(std::function<void()> done);

// A loaded app-open ad. Its handlers run on the main thread at a later frame.
class AppOpenAd {
 public:
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const ErrorInfo&)> OnAdFullScreenContentFailed;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void(const std::string& currencyCode, std::int64_t valueMicros)> OnAdPaid;
  // Shows the ad once; a second call fails to present.
  void Show();
  std::string adUnitId;
  AdInfo info;
  bool shown = false;
};
// Loads one ad (portrait) after the configured latency; `done` gets the ad or an error.
void Load(const std::string& adUnitId,
          std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<ErrorInfo> error)> done);
}  // namespace appopen

}  // namespace sdk::ads
