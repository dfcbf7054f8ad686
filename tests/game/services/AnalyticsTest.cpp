// Event names, parameter names, types and order; the remote interstitial interval; the loading bar.
#include <sys/stat.h>

#include "tests/game/GameTestSupport.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AppsflyerController.h"
#include "game/ui/UIProgress.h"

namespace gametest {
namespace {

using game::AnalyticsController;
using sdk::ParamValue;

// "name=value:type" per parameter, events joined by " | ".
std::string Describe(const std::vector<sdk::AnalyticsEvent>& events) {
  std::string out;
  for (auto& e : events) {
    // The service records this event on its own when it becomes available, so it is skipped to
    // leave just what the tested call sent.
    if (e.name == "app_open") continue;
    if (!out.empty()) out += " | ";
    out += e.name;
    for (auto& p : e.params) {
      out += " " + p.name + "=";
      // The suffix keeps types apart that would print alike: "007:s" is text and "42:i" a whole
      // number. The last branch may take the value as a double without asking because the other
      // kinds have been ruled out.
      if (auto* s = std::get_if<std::string>(&p.value))
        out += *s + ":s";
      else if (auto* i = std::get_if<std::int64_t>(&p.value))
        out += std::to_string(*i) + ":i";
      else
        out += std::to_string(std::get<double>(p.value)) + ":d";
    }
  }
  return out;
}

class AnalyticsTest : public GameTest {
 protected:
  // The component is only created here. Its start-up check and fetch wait for the first frame, so
  // a test can set up files and modes or log events before then.
  AnalyticsController* Make() {
    return engine::Object::Create("Analytics")->AddComponent<AnalyticsController>();
  }
};

TEST_F(AnalyticsTest, EachOperationSendsItsEventsInOrder) {
  AnalyticsController* a = Make();
  struct Case {
    std::function<void()> call;
    const char* expected;
  };
  // Level numbers are padded to three digits, so 7 becomes "007" while 1000 stays as it is.
  // Completing or failing a level sends a general event and then one named after the level. For a
  // failure the count goes in the first and the time in the second. The amount 5000000000 doesn't
  // fit in 32 bits and must arrive whole.
  const Case cases[] = {
      {[&] { a->LogLevelComplete(7, 42, 3); },
       "level_complete level=007:s timeplayed=42:i | complete_level_007 level=007:s timeplayed=42:i"},
      {[&] { a->LogLevelFail(12, 30, 2); },
       "level_fail level=012:s failcount=2:i | fail_level_012 level=012:s timeplayed=30:i"},
      {[&] { a->LogLevelSkip(5, 61, 0); }, "skip_005 playtime=61:i attempts=0:i"},
      {[&] { a->LogLevelStart(1000); }, "level_start level=1000:s"},
      {[&] { a->LogLevelComplete(123, 1, 0); },
       "level_complete level=123:s timeplayed=1:i | complete_level_123 level=123:s timeplayed=1:i"},
      {[&] { a->LogUnlock("unlock_", 4); }, "unlock_004"},
      {[&] { a->LogCustomEvent("checkpoint_009", "", ""); }, "checkpoint_009 =:s"},
      {[&] { a->LogEarnCurrency("cash", 250, "x5watchads"); },
       "earn_virtual_currency virtual_currency_name=cash:s value=250:i source=x5watchads:s"},
      {[&] { a->LogSpendCurrency("cash", 5000000000LL, "skin_3"); },
       "spend_virtual_currency virtual_currency_name=cash:s value=5000000000:i item_name=skin_3:s"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, since the sink otherwise keeps the events of the rows before it.
    sdk::analytics::ClearSink();
    c.call();
    EXPECT_EQ(Describe(sdk::analytics::Sink()), c.expected);
  }
}

TEST_F(AnalyticsTest, AttributionEventsCarryTheCurrencyAfterTheCallersPair) {
  auto* af = engine::Object::Create("Attribution")->AddComponent<game::AppsflyerController>();
  // The revenue part starts with the component's first frame, so the check below needs this step.
  Frames(1);
  EXPECT_TRUE(sdk::attribution::AdRevenueStarted());
  af->LogCustomEvent("af_level_achieved", "af_level", "004");
  af->LogEvent("af_inters");
  auto events = sdk::attribution::Sink();
  ASSERT_EQ(events.size(), 2u);
  using V = std::vector<std::pair<std::string, std::string>>;
  // The values are a list of pairs, not a map, so order counts: the caller's pair first, the
  // currency last. An event logged without a pair carries the currency alone.
  EXPECT_EQ(events[0].values, (V{{"af_level", "004"}, {"af_currency", "USD"}}));
  EXPECT_EQ(events[1].values, (V{{"af_currency", "USD"}}));
}

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLines) {
  AnalyticsController* a = Make();
  a->LogLevelFail(3, 9, 1);
  // The file is read while the game is still running, so lines must reach it as events are logged,
  // not at shutdown.
  std::ifstream in(data.path / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // One failed level sends two events and hence writes two lines. No frame has run, which is why
  // the time in the first one is 0.0.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      lines[0],
      "{\"time\":0.0,\"event\":\"level_fail\",\"params\":[{\"name\":\"level\",\"type\":\"string\",\"value\":"
      "\"003\"},{\"name\":\"failcount\",\"type\":\"long\",\"value\":1}]}");
}

// One outcome of the remote fetch: how the service behaves, what the file holds, the interval the
// ads must end up with and a piece of text the log must contain. An expected 20 means the stub's
// initial interval was left alone.
struct RemoteCase {
  const char* name;
  sdk::remote_config::FetchMode mode;
  const char* file;  // nullptr = none
  sdk::DependencyStatus dependency;
  float expected;
  const char* logLine;
};

class RemoteIntervalTest : public AnalyticsTest, public ::testing::WithParamInterface<RemoteCase> {};

// Follows the hand-over between threads: the worker fetches and raises fetchDone, and a later
// update on the main thread copies the interval to the ads and lowers the flag. File, modes and
// stub have to be in place before the first frame starts the worker.
TEST_P(RemoteIntervalTest, IntervalAppliedOnTheFrameAfterASuccessfulFetchOnly) {
  const RemoteCase c = GetParam();
  if (c.file) std::ofstream(data.path / "remote_config.json") << c.file;
  sdk::analytics::SetDependencyStatusForTests(c.dependency);
  sdk::remote_config::SetFetchModeForTests(c.mode);
  StubAds* ads = AddPersistent<StubAds>("Ads");
  // Opened before the component exists so that messages from the worker are caught as well.
  engine::LogCapture log;
  AnalyticsController* a = Make();
  Frames(1);  // first start: the check and the fetch run on a worker thread
  // The fetch may end before or after this frame's update saw it; either way the worker itself
  // never writes the interval: it holds still from the end of the frame until the next one.
  const float afterFirstFrame = ads->timeShowAds;
  EXPECT_TRUE(afterFirstFrame == 20 || afterFirstFrame == c.expected) << afterFirstFrame;
  sdk::WaitForTasks();
  // The worker has now finished for certain but no further frame has run, so a change here could
  // only come from the worker writing the interval itself.
  EXPECT_EQ(ads->timeShowAds, afterFirstFrame) << "game state is only touched on the main thread";
  Frames(1);
  EXPECT_EQ(ads->timeShowAds, c.expected);
  // The flag must be down again, or later frames would apply the same result over and over.
  EXPECT_FALSE(a->fetchDone.load());
  EXPECT_TRUE(log.Contains(c.logLine)) << log.Text();
  // Logging must work in every row, even with dependencies missing. Only the service's own
  // app_open event depends on their status.
  a->LogLevelStart(2);
  EXPECT_EQ(EventsNamed("level_start").size(), 1u) << "events still reach the service";
  EXPECT_EQ(EventsNamed("app_open").size(), c.dependency == sdk::DependencyStatus::Available ? 1u : 0u);
}

// The range is that of a signed 64-bit integer, whose maximum 9223372036854775807 is about
// 9.223372e18 as a float. 1e19, 1e308 and 18446744073709551615 all end there, and -1e308 ends at
// the negative limit. A successful fetch without the value still logs success but leaves 20 in
// place.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteIntervalTest,
    ::testing::Values(
        RemoteCase{"Remote45", sdk::remote_config::FetchMode::Succeed, "{\"inter_ads_interval\": 45}",
                   sdk::DependencyStatus::Available, 45, "Call fetch done"},
        // Values past the integer range are held at its ends (a cast of them was undefined).
        RemoteCase{"AboveTheRange", sdk::remote_config::FetchMode::Succeed, "{\"inter_ads_interval\": 1e19}",
                   sdk::DependencyStatus::Available, 9.223372e18f, "Call fetch done"},
        RemoteCase{"FarAboveTheRange", sdk::remote_config::FetchMode::Succeed,
                   "{\"inter_ads_interval\": 1e308}", sdk::DependencyStatus::Available, 9.223372e18f,
                   "Call fetch done"},
        RemoteCase{"AWholeNumberAboveTheRange", sdk::remote_config::FetchMode::Succeed,
                   "{\"inter_ads_interval\": 18446744073709551615}", sdk::DependencyStatus::Available,
                   9.223372e18f, "Call fetch done"},
        RemoteCase{"FarBelowTheRange", sdk::remote_config::FetchMode::Succeed,
                   "{\"inter_ads_interval\": -1e308}", sdk::DependencyStatus::Available, -9.223372e18f,
                   "Call fetch done"},
        RemoteCase{"NoRemoteValue", sdk::remote_config::FetchMode::Succeed, nullptr,
                   sdk::DependencyStatus::Available, 20, "Fetch completed successfully!"},
        RemoteCase{"MalformedFile", sdk::remote_config::FetchMode::Succeed, "{\"inter_ads_interval\": ",
                   sdk::DependencyStatus::Available, 20, "Fetch failed for unknown reason"},
        RemoteCase{"Fails", sdk::remote_config::FetchMode::Fail, "{\"inter_ads_interval\": 45}",
                   sdk::DependencyStatus::Available, 20, "Fetch encountered an error."},
        RemoteCase{"Throttled", sdk::remote_config::FetchMode::Throttled, "{\"inter_ads_interval\": 45}",
                   sdk::DependencyStatus::Available, 20, "Fetch throttled until "},
        RemoteCase{"Pending", sdk::remote_config::FetchMode::Pending, "{\"inter_ads_interval\": 45}",
                   sdk::DependencyStatus::Available, 20, "Latest Fetch call still pending."},
        RemoteCase{"Cancelled", sdk::remote_config::FetchMode::Cancel, "{\"inter_ads_interval\": 45}",
                   sdk::DependencyStatus::Available, 20, "Fetch canceled."},
        RemoteCase{"DependenciesMissing", sdk::remote_config::FetchMode::Succeed,
                   "{\"inter_ads_interval\": 45}", sdk::DependencyStatus::UnavailableMissing, 20,
                   "UnavailableMissing"}),
    [](const ::testing::TestParamInfo<RemoteCase>& p) { return std::string(p.param.name); });

TEST_F(AnalyticsTest, ARemoteFileThatIsAFifoFailsTheFetchWithoutHoldingTheWorker) {
  const auto file = data.path / "remote_config.json";
  // Opening a FIFO for reading normally blocks until someone opens it for writing. No one does
  // here, so a plain open would hang the worker, and the wait below with it.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  StubAds* ads = AddPersistent<StubAds>("Ads");
  engine::LogCapture log;
  Make();
  Frames(1);
  sdk::WaitForTasks();  // a FIFO in place of the file is refused at once, never waited on
  Frames(1);
  EXPECT_EQ(ads->timeShowAds, 20);
  EXPECT_TRUE(log.Contains("remote_config.json: cannot be read (is not a regular file)")) << log.Text();
}

TEST_F(AnalyticsTest, FetchBeforeTheAdControllerExistsWaitsForIt) {
  std::ofstream(data.path / "remote_config.json") << "{\"inter_ads_interval\": 30}";
  AnalyticsController* a = Make();
  Frames(1);
  sdk::WaitForTasks();
  // Several updates pass with the result ready and no ad controller present. None of them may
  // discard it.
  Frames(3);
  EXPECT_TRUE(a->fetchDone.load()) << "kept until there is an interval to set";
  StubAds* ads = AddPersistent<StubAds>("Ads");
  // A single frame after the controller appears is enough to deliver the stored interval.
  Frames(1);
  EXPECT_EQ(ads->timeShowAds, 30);
}

TEST_F(AnalyticsTest, LoadingBarFillsOverItsDurationOrAtOnce) {
  engine::Object* bar = engine::Object::Create("Bar");
  engine::Object* text = engine::Object::Create("Percent", bar);
  std::vector<engine::Object*> stars{engine::Object::Create("S1", bar), engine::Object::Create("S2", bar)};
  auto* p = bar->AddComponent<game::UIProgress>();
  p->txtPercent.Reset(text);
  // Two stars are registered so that the checks can tell lighting one from lighting all.
  for (auto* s : stars) p->starsPass.emplace_back(s);
  int called = 0;
  // With a duration of 0 the bar is full inside the call itself, no percentage is written and the
  // callback is never run, not even a second later.
  p->SetProgress(1, 1, 0, [&] { ++called; });
  EXPECT_EQ(p->fillAmount, 1);
  EXPECT_EQ(p->percentText, "");
  EXPECT_TRUE(stars[0]->ActiveSelf());
  EXPECT_FALSE(stars[1]->ActiveSelf());
  Seconds(1);
  EXPECT_EQ(called, 0);

  // The first call left the bar full, so it is emptied before the timed fill is measured.
  p->fillAmount = 0;
  p->SetProgress(1, 0, 6, [&] { ++called; });
  Frames(1);
  EXPECT_EQ(p->percentText, "0%");
  Seconds(3);
  // Halfway through 6 seconds the bar is at 3/6. The tolerance of 0.01 equals 0.06 seconds of
  // filling and absorbs the extra frame stepped above.
  EXPECT_NEAR(p->fillAmount, 0.5f, 0.01f);
  // Brings the total just past 6 seconds, so the fill has ended and its callback has run once; the
  // count of 1 includes nothing from the first call.
  Seconds(3.1f);
  EXPECT_EQ(p->percentText, "100%");
  EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace gametest
