// The local ad network: settings, callbacks at a later frame, its own random stream, the overlay's
// countdown, input and pause notifications, and the rewarded video's reward.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/gfx/Display.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "sdk/Ads.h"

namespace {

namespace ads = sdk::ads;
namespace max = sdk::ads::max;
using ads::Format;
using Ev = max::Event;

// One flag text and what it should give. Where ok is false the three expected values are not read,
// since the test returns before them.
struct SettingsCase {
  const char* text;
  bool ok;
  // Expected no_fill of interstitial and rewarded, and the rewarded fill rate.
  bool interNoFill, rewardNoFill;
  double rewardFill;
};

class AdSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// A plain key sets both formats and a key with a format prefix sets just that one.
TEST_P(AdSettingsTest, FlagTextAppliesToAllFormatsOrOne) {
  const SettingsCase& c = GetParam();
  ads::Settings s;
  std::string error;
  EXPECT_EQ(ads::ParseSettingsText(c.text, s, error), c.ok) << error;
  if (!c.ok) {
    EXPECT_FALSE(error.empty());
    // Most bad rows start with a valid no_fill, so a parser that applied entries as it read them
    // would leave the flag set here.
    EXPECT_FALSE(s.Of(Format::Interstitial).noFill) << "a bad flag must leave the settings as they were";
    return;
  }
  EXPECT_EQ(s.Of(Format::Interstitial).noFill, c.interNoFill);
  EXPECT_EQ(s.Of(Format::Rewarded).noFill, c.rewardNoFill);
  EXPECT_DOUBLE_EQ(s.Of(Format::Rewarded).fillRate, c.rewardFill);
}

// In the second row the plain fill_rate reaches the rewarded format too, giving 0.25, and the
// space after the comma is accepted. In the third the prefixed value 1 stands over the general
// 0.5. A rate of 2, an unknown key, an unknown format and a value that is not a boolean are each
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsTest,
    ::testing::Values(SettingsCase{"no_fill", true, true, true, 1.0},
                      SettingsCase{"rewarded.no_fill=true, fill_rate=0.25", true, false, true, 0.25},
                      SettingsCase{"fill_rate=0.5,rewarded.fill_rate=1", true, false, false, 1.0},
                      SettingsCase{"no_fill,fill_rate=2", false, false, false, 1.0},
                      SettingsCase{"no_fill,shiny", false, false, false, 1.0},
                      SettingsCase{"no_fill,video.no_fill", false, false, false, 1.0},
                      SettingsCase{"no_fill,no_fill=maybe", false, false, false, 1.0},
                      // A dot with no format before it once set every format.
                      SettingsCase{".no_fill", false, false, false, 1.0}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The seed is the generator's whole 64-bit state: every value of it is accepted, nothing past it.
TEST(AdSettingsSeed, TakesTheWholeUnsigned64BitRange) {
  // The second seed is 2 to the power 63, one past the signed range, and the third is the largest
  // unsigned 64-bit value. The fourth is one more than that and must be refused instead of
  // wrapping round to 0. Refused rows expect 1, the seed of settings that were never changed.
  struct Case {
    const char* text;
    bool ok;
    std::uint64_t seed;
  } cases[] = {{"seed=0", true, 0},
               {"seed=9223372036854775808", true, 9223372036854775808ull},
               {"seed=18446744073709551615", true, 18446744073709551615ull},
               {"seed=18446744073709551616", false, 1},
               {"seed=-1", false, 1},
               {"seed=1.5", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ads::Settings s;
    std::string error;
    EXPECT_EQ(ads::ParseSettingsText(c.text, s, error), c.ok) << error;
    EXPECT_EQ(s.seed, c.seed);
    ads::Settings j;
    // Adding 5 skips the "seed=" prefix, so the same digits are tried as a JSON number.
    EXPECT_EQ(ads::ParseSettingsJson(std::string("{\"seed\": ") + (c.text + 5) + "}", j, error), c.ok) << error;
  }
}

// The rewarded section stands before the general key on purpose. Parsing strictly in reading order
// would overwrite its 2 with 0.1.
TEST(AdSettingsJson, AFormatSectionWinsWhateverTheKeyOrder) {
  ads::Settings s;
  std::string error;
  ASSERT_TRUE(ads::ParseSettingsJson(R"({"rewarded": {"load_latency": 2}, "load_latency": 0.1, "seed": 9})",
                                     s, error))
      << error;
  EXPECT_DOUBLE_EQ(s.Of(Format::Rewarded).loadLatency, 2);
  EXPECT_DOUBLE_EQ(s.Of(Format::Interstitial).loadLatency, 0.1);
  EXPECT_EQ(s.seed, 9u);
  // The top level has to be an object, and a format section may not hold a further object.
  EXPECT_FALSE(ads::ParseSettingsJson("[1, 2]", s, error));
  EXPECT_FALSE(ads::ParseSettingsJson(R"({"rewarded": {"deep": {"no_fill": true}}})", s, error));
}

// Runs the ad network inside a headless engine and writes pause notices and ad events into one
// list. Because both share it, a test can check their order against each other, such as pause
// before displayed.
class AdNetworkTest : public ::testing::Test {
 protected:
  // Static ad and lifecycle state is cleared before the engine is built, so nothing from an
  // earlier test reaches this one. The listeners are added last and capture the fixture.
  void SetUp() override {
    ads::Reset();
    engine::AppLifecycle::ResetForTests();
    eng = std::make_unique<engine::Engine>();  // a fresh engine: fresh input and UI
    engine::AppOptions options;
    options.headless = true;
    engine::AddEngineModules(*eng, nullptr, options);
    eng->AddModule(std::make_unique<ads::AdNetworkModule>());
    eng->RegisterScene("Empty", [](engine::Scene&) {});
    eng->LoadScene("Empty");
    pauseListener = engine::AppLifecycle::AddPauseListener(
        [this](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    // Clicked is not among these events, so clicks do not show up in Seen(); the test that needs
    // them subscribes for itself.
    for (Format f : {Format::Interstitial, Format::Rewarded})
      for (Ev e : {Ev::Loaded, Ev::LoadFailed, Ev::Displayed, Ev::DisplayFailed, Ev::Hidden,
                   Ev::RewardReceived, Ev::RevenuePaid})
        max::Subscribe(f, e, [this](const max::Callback& cb) {
          seen.push_back(std::string(ads::FormatKey(cb.format)) + " " + Name(cb.event));
        });
  }
  // The listener captures this fixture, so it is removed by its id before the fixture goes away.
  // The engine is destroyed before the static state is cleared.
  void TearDown() override {
    engine::AppLifecycle::RemovePauseListener(pauseListener);
    eng.reset();
    ads::Reset();
    engine::AppLifecycle::ResetForTests();
  }
  static std::string Name(Ev e) {
    switch (e) {
      case Ev::Loaded:
        return "loaded";
      case Ev::LoadFailed:
        return "load failed";
      case Ev::Displayed:
        return "displayed";
      case Ev::DisplayFailed:
        return "display failed";
      case Ev::Hidden:
        return "hidden";
      case Ev::RewardReceived:
        return "reward";
      case Ev::RevenuePaid:
        return "revenue";
      default:
        return "other";
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) eng->RunFrame(1.0f / 60.0f);
  }
  // Adding 0.5 rounds to the nearest frame, so 0.4 s is 24 frames and 3.1 s is 186.
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Joins the events logged so far and empties the list, so each check covers only what came after
  // the previous call. A bare Seen() is used to drop events a test does not care about.
  std::string Seen() {
    std::string out;
    for (auto& s : seen) out += (out.empty() ? "" : ", ") + s;
    seen.clear();
    return out;
  }
  // Parses into a new Settings object, so keys the text does not name go back to their defaults
  // instead of keeping values from an earlier call.
  void Settings(const std::string& text) {
    ads::Settings s;
    std::string error;
    ASSERT_TRUE(ads::ParseSettingsText(text, s, error)) << error;
    ads::SetSettings(s);
  }

  std::unique_ptr<engine::Engine> eng;
  std::vector<std::string> seen;
  int pauseListener = 0;
};

// Even with a latency of 0 the result waits for a frame, so callers can finish their own
// bookkeeping before a callback arrives. The game is paused before the ad is reported as
// displayed.
TEST_F(AdNetworkTest, CallbacksComeAtALaterFrameNeverInsideTheCall) {
  Settings("load_latency=0");
  max::LoadInterstitial("inter");
  EXPECT_EQ(Seen(), "");
  EXPECT_FALSE(max::IsInterstitialReady("inter"));
  Frames(2);
  EXPECT_EQ(Seen(), "interstitial loaded");
  ASSERT_TRUE(max::IsInterstitialReady("inter"));
  max::ShowInterstitial("inter");
  EXPECT_EQ(Seen(), "") << "a show reports nothing from inside the call";
  Frames(1);
  EXPECT_EQ(Seen(), "pause, interstitial displayed, interstitial revenue");
  // A show of an ad that is not loaded fails to display, also at the next frame.
  max::ShowRewardedAd("reward");
  EXPECT_EQ(Seen(), "");
  Frames(1);
  EXPECT_EQ(Seen(), "rewarded display failed");
}

TEST_F(AdNetworkTest, TheLatencyAndAnEmptyUnitOrNoFillFailTheLoad) {
  Settings("load_latency=0.5,rewarded.no_fill");
  max::LoadInterstitial("inter");
  max::LoadRewardedAd("reward");
  max::LoadInterstitial("");
  Seconds(0.4);
  EXPECT_EQ(Seen(), "");
  Seconds(0.2);
  EXPECT_EQ(Seen(), "interstitial loaded, rewarded load failed, interstitial load failed");
  EXPECT_TRUE(max::IsInterstitialReady("inter"));
  EXPECT_FALSE(max::IsRewardedAdReady("reward"));
}

TEST_F(AdNetworkTest, FillsComeFromItsOwnSeededStreamNotTheEngines) {
  // Starts the network afresh with the given seed and records 24 loads as a string of 1 for filled
  // and 0 for not. Each load uses its own unit name, so an ad that is ready from one step cannot
  // count for the next.
  auto run = [this](std::uint64_t seed) {
    ads::Reset();
    ads::Settings s;
    s.seed = seed;
    for (auto& b : s.formats) b.fillRate = 0.5, b.loadLatency = 0;
    ads::SetSettings(s);
    std::string fills;
    for (int i = 0; i < 24; ++i) {
      const std::string unit = "u" + std::to_string(i);
      max::LoadInterstitial(unit);
      Frames(2);
      fills += max::IsInterstitialReady(unit) ? '1' : '0';
    }
    return fills;
  };
  engine::Random::Seed(42);
  // Notes the first number after seed 42, then seeds again. If the ad loads drew even one number
  // from the engine's stream, the next draw after the run would be a later one.
  const std::uint32_t untouched = engine::Random::Next();
  engine::Random::Seed(42);
  const std::string a = run(7);
  EXPECT_EQ(engine::Random::Next(), untouched) << "ad loads must not draw from the engine's stream";
  EXPECT_EQ(run(7), a) << "the same seed gives the same fills";
  EXPECT_NE(run(8), a);
  // At a fill rate of one half, both outcomes should appear among the 24 loads. The seed is fixed,
  // so the result does not vary from run to run.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

// Follows one interstitial of two seconds from showing to closing. Until the countdown ends, a
// press, the back key and PressClose all leave it up.
TEST_F(AdNetworkTest, TheOverlayCountsDownTakesAllInputAndClosesAfter) {
  Settings("load_latency=0,ad_seconds=2");
  max::LoadInterstitial("inter");
  Frames(2);
  max::ShowInterstitial("inter");
  Frames(1);
  Seen();
  ASSERT_TRUE(ads::Overlay().shown);
  EXPECT_FALSE(ads::Overlay().closeShown);
  EXPECT_EQ(ads::CloseButton()->ActiveInHierarchy(), false);

  // A press while the ad is up reaches neither the game's input nor the UI below.
  engine::InputEvent down;
  down.type = engine::InputEventType::PointerDown;
  down.position = {270, 480};
  engine::Input::Feed(down);
  eng->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(engine::Input::GetPointerDown());
  EXPECT_FALSE(engine::Input::GetPointer());
  EXPECT_TRUE(engine::UiSystem::Get().IsPointerOverUI());
  engine::InputEvent key;
  key.type = engine::InputEventType::KeyDown;
  key.key = engine::Key::Escape;
  engine::Input::Feed(key);
  eng->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Escape));
  EXPECT_TRUE(ads::Overlay().shown) << "the back key cannot close the ad before its close button is up";

  ads::PressClose();  // not yet possible
  EXPECT_TRUE(ads::Overlay().shown);
  // These 120 frames come on top of those already spent on the press and the key, so the two
  // seconds have surely passed.
  Seconds(2);
  ASSERT_TRUE(ads::Overlay().closeShown);
  engine::Object* close = ads::CloseButton();
  ASSERT_TRUE(close && close->ActiveInHierarchy());
  // A tap on the close button as a finger would do it.
  auto* rt = close->GetComponent<engine::RectTransform>();
  ASSERT_TRUE(rt);
  engine::Vec2 c[4];
  ASSERT_TRUE(rt->GetPixelCorners(c));
  // Takes the middle of two opposite corners and flips y, because corners are measured from the
  // bottom and pointer positions from the top. With corners at 900 and 940 on a screen 960 high,
  // the tap goes to 960 - 920 = 40.
  down.position = {(c[0].x + c[2].x) / 2, engine::Screen::height() - (c[0].y + c[2].y) / 2};
  engine::Input::Feed(down);
  // The press alone closes the ad, with no release fed. The resume and hidden notices follow one
  // frame later.
  eng->RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_EQ(Seen(), "");
  Frames(1);
  EXPECT_EQ(Seen(), "resume, interstitial hidden");
}

// The interstitial comes up with the end screen: a tap meant for a button there must not click it.
TEST_F(AdNetworkTest, ATapBegunBeforeTheAdOrInItsFirstHalfSecondNeverActsOnIt) {
  Settings("load_latency=0,ad_seconds=0");  // the close button is up from the start
  int clicks = 0;
  max::Subscribe(Format::Interstitial, Ev::Clicked, [&clicks](const max::Callback&) { ++clicks; });
  max::LoadInterstitial("inter");
  Frames(2);
  const engine::Vec2 card{270, 480};  // the middle of the screen is on the ad's card
  auto feed = [](engine::InputEventType type, engine::Vec2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    engine::Input::Feed(e);
  };
  auto tap = [&](engine::Vec2 at) {
    feed(engine::InputEventType::PointerDown, at);
    Frames(1);
    feed(engine::InputEventType::PointerUp, at);
    Frames(1);
  };
  // The finger goes down before the ad exists and comes up on top of it, which must not count as a
  // tap on the ad.
  feed(engine::InputEventType::PointerDown, card);
  Frames(3);  // 50 ms
  max::ShowInterstitial("inter");
  Frames(3);
  feed(engine::InputEventType::PointerUp, card);
  Frames(3);
  ASSERT_TRUE(ads::Overlay().shown);
  engine::Object* close = ads::CloseButton();
  ASSERT_TRUE(close && close->ActiveInHierarchy());
  engine::Vec2 c[4];
  ASSERT_TRUE(close->GetComponent<engine::RectTransform>()->GetPixelCorners(c));
  const engine::Vec2 closeAt{(c[0].x + c[2].x) / 2, engine::Screen::height() - (c[0].y + c[2].y) / 2};
  Seconds(0.2);
  tap(card);
  tap(closeAt);
  // The close button is already up here, so it is the half-second guard that holds the back key
  // off, not the countdown.
  engine::InputEvent back;
  back.type = engine::InputEventType::KeyDown;
  back.key = engine::Key::Escape;
  engine::Input::Feed(back);
  Frames(2);
  EXPECT_EQ(clicks, 0) << "a tap in the ad's first half second clicked it";
  EXPECT_TRUE(ads::Overlay().shown) << "a tap or the back key in the ad's first half second closed it";
  // Another 18 frames bring the total to about 0.7 s, past the guard. The same two taps now click
  // the card and close the ad.
  Seconds(0.3);
  tap(card);
  EXPECT_EQ(clicks, 1) << "after half a second the ad takes taps";
  tap(closeAt);
  EXPECT_FALSE(ads::Overlay().shown);
}

// Both rounds run in one engine, so the second also shows that an ad closed early does not block
// the next. The video lasts 3 s: closing after 1.0 s pays nothing, after 3.1 s it pays.
TEST_F(AdNetworkTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  Settings("load_latency=0,ad_seconds=3");
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    max::LoadRewardedAd("reward");
    Frames(2);
    max::ShowRewardedAd("reward");
    Frames(1);
    Seen();
    Seconds(watch ? 3.1 : 1.0);
    EXPECT_EQ(ads::Overlay().rewardEarned, watch);
    ASSERT_TRUE(ads::Overlay().closeShown) << "a rewarded video can always be closed";
    ads::PressClose();
    Frames(1);
    // The reward is reported after the game resumes and before hidden, so a handler of hidden can
    // already know whether the player was paid.
    EXPECT_EQ(Seen(), watch ? "resume, rewarded reward, rewarded hidden" : "resume, rewarded hidden");
  }
}

// Each fault is set for one format only, so the rewarded ad fails to display while the
// interstitial still comes up.
TEST_F(AdNetworkTest, NeverClosesAndDisplayFailsMisbehaveAsTold) {
  Settings("load_latency=0,ad_seconds=0,interstitial.never_closes,rewarded.display_fails");
  max::LoadInterstitial("inter");
  max::LoadRewardedAd("reward");
  Frames(2);
  Seen();
  max::ShowRewardedAd("reward");
  Frames(1);
  EXPECT_EQ(Seen(), "rewarded display failed");
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_FALSE(max::IsRewardedAdReady("reward")) << "a failed show uses the ad up";
  max::ShowInterstitial("inter");
  Frames(1);
  Seen();
  // With ad_seconds=0 the ad can be closed straight away. The overlay goes and the game resumes,
  // but a caller waiting for the hidden event alone would wait for ever.
  ads::PressClose();
  Frames(2);
  EXPECT_FALSE(ads::Overlay().shown);
  EXPECT_EQ(Seen(), "resume") << "the ad went away but the network never reports it hidden";
}

}  // namespace
