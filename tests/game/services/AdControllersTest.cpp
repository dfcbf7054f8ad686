// The two ad controllers on the local ad network, through the real scenes: interstitial spacing
// (also across reloads of the main scene and with the remote interval), load back-off, rewarded
// videos that pay once or not at all, and app-open ads at launch and on resume.
#include <algorithm>

#include "../GameTestSupport.h"
#include "engine/render/AppLifecycle.h"
#include "game/services/GoogleAdsController.h"
#include "game/services/MAXAdsController.h"
#include "sdk/Ads.h"

namespace gametest {
namespace {

namespace ads = sdk::ads;
using game::GlobalController;
using game::MAXAdsController;
using game::StageController;

// Fixture for both ad controllers. The ad module joins the engine before a scene loads, and the
// default settings fill loads at once with one-second ads. A test that needs another network
// behaviour calls Settings again before Boot, because the first loads start during launch.
class AdControllersTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::AppLifecycle::ResetForTests();
    eng->AddModule(std::make_unique<ads::AdNetworkModule>());
    Settings("load_latency=0,ad_seconds=1");
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::AppLifecycle::ResetForTests();
  }
  // Parses into a fresh Settings object, so a call replaces the whole configuration instead of
  // adding to it: "load_latency=0" after "load_latency=0,interstitial.no_fill" also makes
  // interstitials fill again.
  static void Settings(const std::string& text) {
    ads::Settings s;
    std::string error;
    ASSERT_TRUE(ads::ParseSettingsText(text, s, error)) << error;
    ads::SetSettings(s);
  }
  static MAXAdsController* Ads() { return MAXAdsController::Instance(); }
  // Counts exact name matches since the sink was last cleared, launch included, so callers compare
  // with an earlier count, clear first, or know that nothing came before.
  static int Attributed(const std::string& name) {
    int n = 0;
    for (auto& e : sdk::attribution::Sink()) n += e.name == name;
    return n;
  }
  // Runs until the game clock reaches `t`.
  void Until(float t) {
    while (engine::Time::time() < t) Frames(1);
  }
  // Waits out the countdown and taps close.
  void WatchAndClose() {
    // A failed assertion here leaves just this helper, not the test that called it. The wait ends
    // at an earned reward, at a countdown of zero or after 600 frames, and close is pressed in all
    // three cases. The two frames after it let the controllers react before the caller reads their
    // state.
    ASSERT_TRUE(ads::Overlay().shown);
    for (int i = 0; i < 600 && !ads::Overlay().rewardEarned && ads::Overlay().secondsLeft > 0; ++i) Frames(1);
    ads::PressClose();
    Frames(2);
  }
  // Pause and resume arrive with no frame between them; the frames afterwards give an app-open ad
  // time to appear.
  void Resume() {
    engine::AppLifecycle::NotifyPause(true);
    engine::AppLifecycle::NotifyPause(false);
    Frames(2);
  }
};

// ---- interstitial spacing ----
struct Request {
  float at;            // game seconds
  bool reload;         // reload the main scene just before
  const char* expect;  // "shown", "loaded" (passed, nothing ready) or "refused"
};
// One row is one launch with a single running clock. Request times must ascend, because Until can
// only run forward: a time already past fires at once. A shown ad uses up about 4.1 s (1 s of
// video, then 3.1 s for the flag), so a show at 25 leaves room for a request at 32.
struct SpacingCase {
  const char* name;
  int remoteInterval;  // 0: none
  std::vector<Request> requests;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const SpacingCase& c, std::ostream* os) {
  *os << c.name;
}

class InterstitialSpacing : public AdControllersTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(InterstitialSpacing, ShownOrRefusedAsTheClockAndCountSay) {
  const SpacingCase& c = GetParam();
  // The file has to exist before Boot, which starts the fetch that reads it. With 0 no file is
  // written and the 20 s default must hold.
  if (c.remoteInterval > 0) {
    std::ofstream(data.path / "remote_config.json") << "{\"inter_ads_interval\": " << c.remoteInterval << "}";
  }
  Boot();
  sdk::WaitForTasks();  // the remote fetch
  Frames(2);
  ASSERT_TRUE(Ads());
  ASSERT_TRUE(Ads()->GetObject()->GetScene() == eng->PersistentScene()) << "it must outlive the main scene";
  EXPECT_FLOAT_EQ(Ads()->TimeShowAds, c.remoteInterval > 0 ? static_cast<float>(c.remoteInterval) : 20.0f);
  for (size_t i = 0; i < c.requests.size(); ++i) {
    const Request& r = c.requests[i];
    SCOPED_TRACE("request " + std::to_string(i + 1) + " at " + std::to_string(r.at) + " s");
    // The reload comes before the wait, so the frames it takes are already on the clock when the
    // request is made at its stated time.
    if (r.reload) {
      eng->LoadScene("Game");
      Frames(3);
    }
    Until(r.at);
    // The attribution event is sent when a request passes the spacing rule, even if no ad is
    // ready, so a growing count tells "loaded" from "refused".
    const int passedBefore = Attributed("af_inters_zivarozov");
    GlobalController::Instance->ShowInterstitial();
    const bool passed = Attributed("af_inters_zivarozov") > passedBefore;
    const bool shown = ads::Overlay().shown;
    // The overlay is tested first because a shown ad has passed as well and would otherwise read
    // as "loaded".
    EXPECT_STREQ(shown ? "shown" : passed ? "loaded" : "refused", r.expect);
    if (shown) {
      Frames(1);
      WatchAndClose();
      Seconds(3.1f);
      EXPECT_FALSE(Ads()->isInterShowing) << "the flag falls 3 s after the ad closed";
    }
  }
}

// Time or count can let a request through. At 15 s the second request passes although 20 s are not
// over, and with a remote interval of 45 the one at 26 passes the same way; 50 is then only 24 s
// later and refused, while 75 is 49 s later and shown. In the reload row, 40 is refused even
// though it follows a refusal, because a reload lies between the two. The names become test names,
// so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, InterstitialSpacing,
    ::testing::Values(
        SpacingCase{"SecondRequestPassesWhateverTheTime", 0, {{10, false, "refused"}, {15, false, "shown"}}},
        SpacingCase{"TwentySecondsBetweenShows",
                    0,
                    {{25, false, "shown"}, {32, false, "refused"}, {50, false, "shown"}}},
        SpacingCase{
            "SpacingHoldsAcrossReloads",
            0,
            {{25, false, "shown"}, {32, true, "refused"}, {40, true, "refused"}, {50, true, "shown"}}},
        SpacingCase{
            "RemoteIntervalApplies",
            45,
            {{25, false, "refused"}, {26, false, "shown"}, {50, true, "refused"}, {75, true, "shown"}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdControllersTest, ARequestThatPassesWithNothingReadyLoadsAndTheNextPassesAgain) {
  Settings("load_latency=1000");
  Boot();
  Until(25);
  GlobalController::Instance->ShowInterstitial();
  EXPECT_EQ(Attributed("af_inters_zivarozov"), 1);
  EXPECT_FALSE(ads::Overlay().shown);
  // A pass without an ad must not start the interval. With the last show still at 0, the request
  // at 26 s is again more than 20 s away from it.
  EXPECT_FLOAT_EQ(Ads()->lastTimeShowAd, 0);
  Until(26);
  GlobalController::Instance->ShowInterstitial();
  EXPECT_EQ(Attributed("af_inters_zivarozov"), 2);
}

TEST_F(AdControllersTest, FailedLoadsBackOffTwoToSixtyFourSecondsAndASuccessResets) {
  Settings("load_latency=0,interstitial.no_fill");
  Boot();
  // The seven gaps add up to 2+4+8+16+32+64+64 = 190 s, so 200 s holds the eight failures needed
  // to measure them.
  Seconds(200);
  std::vector<float> fails;
  for (auto& e : EventsNamed("ad_inter_fail")) fails.push_back(static_cast<float>(e.time));
  ASSERT_GE(fails.size(), 8u);
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i)
    EXPECT_NEAR(fails[i + 1] - fails[i], expected[i], 0.1f) << "after failure " << i + 1;
  EXPECT_EQ(std::get<std::string>(EventsNamed("ad_inter_fail")[0].params[0].value), "No fill");
  // The next load fills: the count starts again.
  Settings("load_latency=0");
  // The pending reload can be at most 64 s away, so 65 s is sure to include it.
  Seconds(65);
  EXPECT_EQ(Ads()->retryAttemptInter, 0);
  EXPECT_EQ(Attributed("af_inters_successfullyloaded"), 1);
}

// ---- rewarded videos ----
TEST_F(AdControllersTest, ARewardIsGrantedOnceAndOnlyWhenWatchedToTheEnd) {
  Settings("load_latency=0,rewarded.no_fill");
  Boot();
  Frames(3);
  int granted = 0;
  auto count = [&granted] { ++granted; };

  // Nothing ready: no callback and no load request, only the request's attribution event.
  ASSERT_FALSE(Ads()->IsRewardReady());
  GlobalController::Instance->ShowRewardedVideo(count);
  Frames(2);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_EQ(Attributed("af_rewarded_zivarozov"), 1);
  EXPECT_EQ(granted, 0);
  // The back-off reload fills once the network has ads again.
  Settings("load_latency=0,ad_seconds=1");
  // The first back-off is 2 s, so the reload after the launch failure falls inside this wait.
  Seconds(2.5f);
  ASSERT_TRUE(Ads()->IsRewardReady());

  // Closed early: nothing, and the flag falls 3 s later.
  GlobalController::Instance->ShowRewardedVideo(count);
  // One frame is far less than the one-second countdown, so the close that follows comes before
  // the reward is earned.
  Frames(1);
  ASSERT_TRUE(ads::Overlay().shown);
  ads::PressClose();
  Frames(2);
  EXPECT_EQ(granted, 0);
  EXPECT_TRUE(Ads()->isRewardShowing);
  Seconds(3.1f);
  EXPECT_FALSE(Ads()->isRewardShowing);

  // Watched: once, before "ad_reward_complete"; a reward reported twice pays once.
  sdk::analytics::ClearSink();
  // Stays -1 if the callback never runs. A 0 afterwards proves both that it ran and that the
  // completion event had not been logged yet.
  int completesAtGrant = -1;
  GlobalController::Instance->ShowRewardedVideo([&] {
    ++granted;
    completesAtGrant = static_cast<int>(EventsNamed("ad_reward_complete").size());
  });
  Frames(1);
  WatchAndClose();
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(completesAtGrant, 0);
  EXPECT_EQ(EventsNamed("ad_reward_complete").size(), 1u);
  // A hand-made second reward message, delivered after the ad has closed, when the callback has
  // already been used.
  ads::max::Callback again;
  again.event = ads::max::Event::RewardReceived;
  again.format = ads::Format::Rewarded;
  ads::max::DeliverForTests(again);
  Frames(2);
  EXPECT_EQ(granted, 1) << "a reward must never be granted twice";
}

// A network that never reports an ad closed: two seconds of real time after the resume that
// follows it (120 s after it was displayed when no resume comes) the ad is taken as closed, the
// flags fall and the next ad loads; what the network says about that ad later is dropped, so it
// cannot pay the caller of the next video.
TEST_F(AdControllersTest, AnAdWhoseCloseIsNeverReportedIsGivenUpAndItsLateNewsDropped) {
  Settings("load_latency=0,ad_seconds=1,never_closes");
  Boot();
  Frames(3);
  std::vector<ads::AdInfo> displayed;
  ads::max::Subscribe(ads::Format::Rewarded, ads::max::Event::Displayed,
                      [&displayed](const ads::max::Callback& cb) { displayed.push_back(cb.info); });

  // The interstitial (the second request passes whatever the time).
  Ads()->ShowInter();
  Ads()->ShowInter();
  Frames(1);
  WatchAndClose();
  Seconds(1.8f);
  EXPECT_TRUE(Ads()->isInterShowing);
  Seconds(0.4f);
  EXPECT_FALSE(Ads()->isInterShowing) << "an app-open ad could never show again";
  Frames(2);
  EXPECT_TRUE(ads::max::IsInterstitialReady(Ads()->adUnitIdInter));

  // A rewarded video closed early: no reward, and the next one is ready.
  int first = 0, second = 0;
  GlobalController::Instance->ShowRewardedVideo([&first] { ++first; });
  Frames(2);
  ASSERT_EQ(displayed.size(), 1u);
  ads::PressClose();
  Seconds(2.2f);
  EXPECT_FALSE(Ads()->isRewardShowing);
  ASSERT_TRUE(Ads()->IsRewardReady()) << "no video for the rest of the run";
  // The next video; the first one's late reward and close arrive while it plays.
  GlobalController::Instance->ShowRewardedVideo([&second] { ++second; });
  Frames(2);
  ASSERT_TRUE(ads::Overlay().shown);
  for (auto e : {ads::max::Event::RewardReceived, ads::max::Event::Hidden}) {
    ads::max::Callback late;
    late.event = e;
    late.format = ads::Format::Rewarded;
    late.info = displayed[0];
    ads::max::DeliverForTests(late);
  }
  Seconds(3.5f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0) << "the first video's late reward paid the second";
  EXPECT_TRUE(Ads()->isRewardShowing) << "the first video's late close lowered the second's flag";
  WatchAndClose();
  EXPECT_EQ(second, 1);

  // No resume at all: given up 120 s after it was displayed.
  Seconds(2.5f);
  Settings("load_latency=0,ad_seconds=600,never_closes");
  Seconds(1);
  GlobalController::Instance->ShowRewardedVideo(nullptr);
  Frames(2);
  ASSERT_TRUE(ads::Overlay().shown);
  Seconds(119);
  EXPECT_TRUE(Ads()->isRewardShowing);
  Seconds(1.2f);
  EXPECT_FALSE(Ads()->isRewardShowing);
}

// The reward callback belongs to a screen that no longer exists when the video ends. It must then
// leave the level alone and log no skip, while the controller still reports the completed video.
TEST_F(AdControllersTest, ASkipWhoseScreenWasReloadedBeforeTheRewardChangesNothing) {
  StoreRecord(RecordAtLevel(2));
  Boot();
  StageController::Instance->StartGame();
  Frames(3);
  const int level = GlobalController::CurrentLevelIndex;
  StageController::Instance->WatchAdsSkipLevel();
  Frames(1);
  ASSERT_TRUE(ads::Overlay().shown);
  eng->LoadScene("Game");  // the screen that asked goes away under the ad
  Frames(3);
  // The overlay has to survive the reload, since this helper first asserts that it is shown.
  WatchAndClose();
  Frames(5);
  EXPECT_EQ(GlobalController::CurrentLevelIndex, level);
  // EventsNamed also matches longer names, so this covers a skip event for any level number.
  EXPECT_TRUE(EventsNamed("skip_").empty());
  EXPECT_EQ(EventsNamed("ad_reward_complete").size(), 1u);
}

TEST_F(AdControllersTest, EarnRewardXAddsTheCoinsAndCommitsThem) {
  game::GameData record = RecordAtLevel(2);
  record.Coin = 2147483600;  // near the top: the grant holds at the int maximum
  StoreRecord(record);
  Boot();
  const int x = StageController::Instance->earningX;
  ASSERT_GT(x, 0);
  StageController::Instance->WatchAdsEarnX();
  Frames(1);
  WatchAndClose();
  const long long expected = std::min(2147483600LL + x, 2147483647LL);
  EXPECT_EQ(game::DataController::Instance->Data.Coin, expected);
  EXPECT_EQ(StoredRecord().Coin, expected);
  auto earn = EventsNamed("earn_virtual_currency");
  ASSERT_EQ(earn.size(), 1u);
  EXPECT_EQ(std::get<std::int64_t>(earn[0].params[1].value), x);
}

TEST_F(AdControllersTest, APaidImpressionIsReportedOnceToAnalyticsAndAttribution) {
  Boot();
  Frames(3);
  // Launch has already produced events of its own, such as the banner's; clearing both sinks
  // leaves those of the rectangle.
  sdk::analytics::ClearSink();
  sdk::attribution::ClearSink();
  GlobalController::Instance->ShowMREC();  // hides the banner, shows the rectangle: one impression
  Frames(2);
  EXPECT_TRUE(ads::MRecVisible());
  EXPECT_FALSE(ads::BannerVisible());
  auto impressions = EventsNamed("ad_impression");
  ASSERT_EQ(impressions.size(), 2u) << "ad_impression and ad_impression_abi, once each";
  EXPECT_EQ(impressions[1].name, "ad_impression_abi");
  std::string names;
  for (auto& p : impressions[0].params) names += p.name + " ";
  // The order is checked as well, because the lines below read the parameters by position: 3 is
  // the format, 5 the country, 6 the value.
  EXPECT_EQ(names, "ad_platform ad_source ad_unit_name ad_format currency country value ");
  EXPECT_EQ(std::get<std::string>(impressions[0].params[3].value), "MREC");
  EXPECT_EQ(std::get<std::string>(impressions[0].params[5].value), "US");
  EXPECT_GT(std::get<double>(impressions[0].params[6].value), 0);
  std::vector<sdk::AttributionEvent> revenue;
  for (auto& e : sdk::attribution::Sink())
    if (e.name == "ad_revenue") revenue.push_back(e);
  ASSERT_EQ(revenue.size(), 1u);
  std::string keys;
  for (auto& [k, v] : revenue[0].values) keys += k + " ";
  // The values are an ordered list of pairs, not a map, so "currency" can appear twice. Index 1
  // below is mediation_network and index 4 is ad_platform.
  EXPECT_EQ(
      keys,
      "monetization_network mediation_network revenue currency ad_platform ad_source ad_unit_name ad_format "
      "placement value currency ");
  EXPECT_EQ(revenue[0].values[1].second, "3");
  EXPECT_EQ(revenue[0].values[4].second, "applovin");
  EXPECT_EQ(Attributed("af_mrec_zivarozov"), 1);
  // Back to the banner: the rectangle goes.
  GlobalController::Instance->ShowBanner();
  Frames(2);
  EXPECT_TRUE(ads::BannerVisible());
  EXPECT_FALSE(ads::MRecVisible());
}

// ---- app-open ads ----
TEST_F(AdControllersTest, LaunchAdsComeFromTheSecondOpeningBeforeTheGameStarts) {
  // First opening: none; the main scene starts without waiting.
  Boot();
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_LT(engine::Time::time(), 1.0f);

  // Second opening: the ad is up while the splash still holds the main scene back.
  game::ResetStatics();
  // A second engine in the same test plays the next launch. The preferences are not reset, so the
  // opening count carries over, but the new engine needs its own ad module.
  eng = std::make_unique<engine::Engine>();
  eng->AddModule(std::make_unique<ads::AdNetworkModule>());
  Settings("load_latency=0,ad_seconds=1");
  eng->LoadScene("Splash");
  for (int i = 0; i < 120 && !ads::Overlay().shown; ++i) Frames(1);
  ASSERT_TRUE(ads::Overlay().shown);
  EXPECT_EQ(ads::Overlay().format, ads::Format::AppOpen);
  EXPECT_EQ(eng->ActiveSceneName(), "Splash");
  // Seven seconds is past the 6 s the bar takes to fill, so the open ad is what still holds the
  // splash.
  Seconds(7);
  EXPECT_EQ(eng->ActiveSceneName(), "Splash") << "the full bar waits for the ad to close";
  ads::PressClose();
  Frames(4);
  EXPECT_EQ(eng->ActiveSceneName(), "Game");
}

TEST_F(AdControllersTest, ALaunchAdThatNeverReportsClosingHoldsTheSplashFiveSecondsPastTheBar) {
  // One stored opening makes this run the second, the first that gets a launch ad.
  engine::Prefs::SetInt("AppOpenCount", 1);
  Settings("load_latency=0,ad_seconds=1,app_open.never_closes");
  eng->LoadScene("Splash");
  Seconds(2);
  ASSERT_TRUE(ads::Overlay().shown);
  ads::PressClose();
  // The clock stands at 2 + 8.8 = 10.8 s, just short of 6 + 5 = 11 s; the further half second
  // crosses that limit.
  Seconds(8.8f);  // the bar is full at 6 s
  EXPECT_EQ(eng->ActiveSceneName(), "Splash");
  Seconds(0.5f);
  EXPECT_EQ(eng->ActiveSceneName(), "Game");
}

TEST_F(AdControllersTest, ResumeShowsAnAdFromTheThirdOpeningButNotRightAfterAFullScreenAd) {
  struct Case {
    int storedOpenings;  // before this run, which adds one
    bool afterRewarded;  // resume within 3 s of a rewarded video closing
    bool expectAd;
  };
  // This run adds one opening: 1 stored makes the second, too early for a resume ad, and 2 stored
  // makes the third. The last row has enough openings but resumes too soon after a video.
  for (Case c : {Case{1, false, false}, Case{2, false, true}, Case{2, true, false}}) {
    SCOPED_TRACE("stored openings " + std::to_string(c.storedOpenings) +
                 (c.afterRewarded ? ", after a video" : ""));
    game::ResetStatics();
    engine::AppLifecycle::ResetForTests();
    eng = std::make_unique<engine::Engine>();
    eng->AddModule(std::make_unique<ads::AdNetworkModule>());
    Settings("load_latency=0,ad_seconds=1,app_open.load_latency=0");
    // Must be set before the splash loads, because the launch reads the count and adds to it.
    engine::Prefs::SetInt("AppOpenCount", c.storedOpenings);
    eng->LoadScene("Splash");
    // From the second opening a launch ad holds the splash, so it is closed as soon as its button
    // appears; otherwise the main scene would not come.
    for (int i = 0; i < 900 && eng->ActiveSceneName() != "Game"; ++i) {
      if (ads::Overlay().shown && ads::Overlay().closeShown) ads::PressClose();
      Frames(1);
    }
    ASSERT_EQ(eng->ActiveSceneName(), "Game");
    Seconds(1);
    if (c.afterRewarded) {
      GlobalController::Instance->ShowRewardedVideo(nullptr);
      Frames(1);
      WatchAndClose();
      // About one second after the close, well inside the 3 s in which a resume shows no ad.
      Seconds(1);
    }
    ASSERT_FALSE(ads::Overlay().shown);
    Resume();
    EXPECT_EQ(ads::Overlay().shown, c.expectAd);
    if (ads::Overlay().shown) WatchAndClose();
  }
}

}  // namespace
}  // namespace gametest
