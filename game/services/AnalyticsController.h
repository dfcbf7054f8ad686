#pragma once
// Reports levels, currency and custom events to the analytics service, and applies the remote
// interstitial interval ("inter_ads_interval", whole seconds) to the ad mediation controller.
//
// When first started it asks the service to check its dependencies; the check and the remote fetch
// complete on a worker thread, which only logs, starts the activation and raises fetchDone. The
// interval is written on the main thread, in the first frame that sees the flag.
// Level numbers are written with at least three digits ("007", "123", "1234").
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/Reflect.h"
#include "game/common/Singleton.h"
#include "sdk/Services.h"

namespace game {

class AnalyticsController : public Singleton<AnalyticsController> {
 public:
  std::atomic<int> dependencyStatus{static_cast<int>(sdk::DependencyStatus::UnavailableOther)};
  std::atomic<bool> fetchDone{false};

  static std::string LevelText(int level);

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void LogLevelStart(int level);
  void LogLevelSkip(int level, int playtime, int numAttempts);
  void LogLevelComplete(int level, int playtime, int numAttempts);
  void LogLevelFail(int level, int playtime, int numAttempts);
  void LogUnlock(const std::string& name, int level);
  void LogCustomEvent(const std::string& name, const std::string& param, const std::string& value);
  void LogEarnCurrency(const std::string& currencyName, std::int64_t value, const std::string& source);
  void LogSpendCurrency(const std::string& currencyName, std::int64_t value, const std::string& itemName);

 private:
  void FetchDataAsync();
  void FetchComplete(sdk::remote_config::FetchTask task);
  void ReadConfig();
};

}  // namespace game
