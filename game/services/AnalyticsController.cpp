/*
 * Reports game events to the analytics service and brings the remotely configured ad interval into
 * the game. OnStart checks the service's dependencies, and only if they are available is the
 * remote configuration fetched. The completion callback does not touch the ads itself: it raises
 * `fetchDone`, which OnUpdate polls until an ad controller exists to take the value. The Log
 * methods stand apart from this sequence and turn their arguments straight into named events.
 */
#include "game/services/AnalyticsController.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/common/Collaborators.h"

namespace game {

namespace rc = sdk::remote_config;
using sdk::Parameter;

// Pads with zeros to three digits, so that names sort in level order up to 999: 7 gives "007",
// while 1234 stays "1234". The buffer has room for the longest 32-bit int and its sign.
std::string AnalyticsController::LevelText(int level) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", level);
  return buf;
}

void AnalyticsController::OnStart() {
  // The continuation runs on a worker thread; the controller lives under the persistent root and
  // joins the service's tasks before it is destroyed, so `this` outlives it.
  sdk::analytics::CheckAndFixDependenciesAsync([this](sdk::DependencyStatus status) {
    dependencyStatus.store(static_cast<int>(status));
    if (status == sdk::DependencyStatus::Available) {
      sdk::analytics::LogAppOpen();
      FetchDataAsync();
    } else {
      engine::LogError("Could not resolve all analytics service dependencies: " +
                       sdk::DependencyStatusName(status));
    }
  });
}

void AnalyticsController::FetchDataAsync() {
  engine::LogInfo("Fetching data...");
  // This callback holds `this` too, so it relies on the same wait in OnDestroy.
  rc::FetchAsync(0, [this](rc::FetchTask task) { FetchComplete(task); });
}

void AnalyticsController::FetchComplete(rc::FetchTask task) {
  if (task.isCanceled)
    engine::LogInfo("Fetch canceled.");
  else if (task.isFaulted)
    engine::LogInfo("Fetch encountered an error.");
  else if (task.isCompleted)
    engine::LogInfo("Fetch completed successfully!");

  // The task's flags above only choose a log line; what happens next depends on the status the
  // service reports here. Failure and Pending leave the flag down, so the ad interval stays as it
  // was.
  rc::FetchInfo info = rc::Info();
  switch (info.lastFetchStatus) {
    case rc::LastFetchStatus::Success:
      rc::FetchAndActivateAsync();
      fetchDone.store(true);
      engine::LogInfo("Call fetch done");
      break;
    case rc::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == rc::FetchFailureReason::Throttled)
        engine::LogInfo("Fetch throttled until " + info.throttledEndTime);
      else if (info.lastFetchFailureReason == rc::FetchFailureReason::Error)
        engine::LogInfo("Fetch failed for unknown reason");
      break;
    case rc::LastFetchStatus::Pending:
      engine::LogInfo("Latest Fetch call still pending.");
      break;
  }
}

void AnalyticsController::OnUpdate() {
  // The fetch may finish while the splash scene is up, before the ad mediation controller of the
  // main scene exists: the flag then stays raised until there is one to give the interval to.
  if (!fetchDone.load() || !Find<IAdMediation>()) return;
  // Lowered before reading: a fetch that completes during ReadConfig raises it again and is
  // handled on a later frame, whereas clearing it afterwards would lose that signal.
  fetchDone.store(false);
  ReadConfig();
}

void AnalyticsController::ReadConfig() {
  IAdMediation* ads = Find<IAdMediation>();
  if (!ads) return;
  // The interval now in use becomes the key's default, the value to fall back on when the service
  // supplies none.
  rc::SetDefaultsAsync({{"inter_ads_interval", static_cast<double>(ads->GetTimeShowAds())}});
  ads->SetTimeShowAds(static_cast<float>(rc::GetLong("inter_ads_interval")));
}

void AnalyticsController::OnDestroy() {
  // Has to come before the base class's teardown, because a callback still running stores into
  // this object's fields.
  sdk::WaitForTasks();
  Singleton<AnalyticsController>::OnDestroy();
}

void AnalyticsController::LogLevelStart(int level) {
  sdk::analytics::LogEvent("level_start", {Parameter{"level", LevelText(level)}});
}

void AnalyticsController::LogLevelSkip(int level, int playtime, int numAttempts) {
  // The level is part of the event name, so level 12 is reported as "skip_012" and needs no level
  // parameter.
  sdk::analytics::LogEvent("skip_" + LevelText(level), {Parameter{"playtime", std::int64_t{playtime}},
                                                        Parameter{"attempts", std::int64_t{numAttempts}}});
}

void AnalyticsController::LogLevelComplete(int level, int playtime, int /*numAttempts*/) {
  std::vector<Parameter> params{Parameter{"level", LevelText(level)},
                                Parameter{"timeplayed", std::int64_t{playtime}}};
  // Sent twice with the same parameters, once under a name shared by the levels and once under the
  // level's own, such as "complete_level_007".
  sdk::analytics::LogEvent("level_complete", params);
  sdk::analytics::LogEvent("complete_level_" + LevelText(level), params);
}

void AnalyticsController::LogLevelFail(int level, int playtime, int numAttempts) {
  // The two events differ: the shared one carries the number of attempts, the level's own one the
  // time played.
  sdk::analytics::LogEvent("level_fail", {Parameter{"level", LevelText(level)},
                                          Parameter{"failcount", std::int64_t{numAttempts}}});
  sdk::analytics::LogEvent(
      "fail_level_" + LevelText(level),
      {Parameter{"level", LevelText(level)}, Parameter{"timeplayed", std::int64_t{playtime}}});
}

void AnalyticsController::LogUnlock(const std::string& name, int level) {
  // Nothing is put between the two parts, so `name` must bring its own separator: "hero_" with
  // level 5 gives "hero_005".
  sdk::analytics::LogEvent(name + LevelText(level));
}

void AnalyticsController::LogCustomEvent(const std::string& name, const std::string& param,
                                         const std::string& value) {
  sdk::analytics::LogEvent(name, {Parameter{param, value}});
}

void AnalyticsController::LogEarnCurrency(const std::string& currencyName, std::int64_t value,
                                          const std::string& source) {
  sdk::analytics::LogEvent("earn_virtual_currency", {Parameter{"virtual_currency_name", currencyName},
                                                     Parameter{"value", value}, Parameter{"source", source}});
}

void AnalyticsController::LogSpendCurrency(const std::string& currencyName, std::int64_t value,
                                           const std::string& itemName) {
  // The amount is passed on with its sign unchanged; it is the event name that marks it as spent
  // rather than earned.
  sdk::analytics::LogEvent("spend_virtual_currency",
                           {Parameter{"virtual_currency_name", currencyName}, Parameter{"value", value},
                            Parameter{"item_name", itemName}});
}

SKYHOOK_REGISTER_APP_COMPONENT(AnalyticsController);

}  // namespace game
