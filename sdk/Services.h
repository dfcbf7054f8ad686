#pragma once
// Local stand-ins for the outside services the game talks to: an analytics service with a
// remote configuration, an attribution service and a few platform services (social sign-in,
// in-app review, haptics). They keep everything on this machine:
//   - analytics events go to <data folder>/analytics.jsonl, one JSON object per line, and to an
//     in-memory sink that tests read;
//   - attribution events go to <data folder>/attribution.jsonl and to their own sink;
//   - the remote configuration is read from <data folder>/remote_config.json ({"key": value, ...})
//     on a worker thread.
// Every line carries "time": the game time in seconds when the event was handed over (events sent
// from a worker thread carry the last game time seen on the main thread).
// All members are safe to call from any thread. Asynchronous tasks run on worker threads and call
// their completion there; WaitForTasks() joins every task started so far. Where there are no
// threads (the browser build) they are queued instead and run on the main thread before the next
// frame (engine/core/FrameTasks.h) or in WaitForTasks().
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

// Folder of the event logs and the remote configuration file; empty = sinks only, no files.
void SetDataDir(const std::filesystem::path& dir);
std::filesystem::path DataDir();
// Joins every worker task started so far (also the ones those tasks started), waiting at most
// `limit` in all; a task still running then is logged and left behind, so exit never hangs.
void WaitForTasks(std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
// Clears sinks, test switches, remote values and the data folder (tests).
void ResetForTests();

// ---- analytics ----
using ParamValue = std::variant<std::string, std::int64_t, double>;
struct Parameter {
  std::string name;
  ParamValue value;
};
struct AnalyticsEvent {
  double time = 0;
  std::string name;
  std::vector<Parameter> params;
};

// Status of the dependency check; 0 is available.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
std::string DependencyStatusName(DependencyStatus s);

namespace analytics {
// The service's predefined app-open event name.
inline constexpr const char* kEventAppOpen = "app_open";
void LogEvent(const std::string& name, const std::vector<Parameter>& params);
void LogEvent(const std::string& name);
void LogAppOpen();
// Asynchronous: `done` runs on a worker thread with the status (Available unless a test says
// otherwise).
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
void SetDependencyStatusForTests(DependencyStatus status);
// Everything logged since the last reset.
std::vector<AnalyticsEvent> Sink();
void ClearSink();
}  // namespace analytics

// ---- remote configuration ----
namespace remote_config {
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::string throttledEndTime;  // local date-time text, set when throttled
};
// How a fetch task ends.
struct FetchTask {
  bool isCanceled = false;
  bool isFaulted = false;
  bool isCompleted = false;
};
// What the next fetches do (tests). Succeed reads remote_config.json (a missing file is an empty
// configuration, a malformed one fails with reason Error).
enum class FetchMode { Succeed, Fail, Throttled, Pending, Cancel };
void SetFetchModeForTests(FetchMode mode);

using Value = std::variant<std::int64_t, double, bool, std::string>;
// Asynchronous, not awaited by the game: applied before the call returns.
void SetDefaultsAsync(const std::vector<std::pair<std::string, Value>>& defaults);
// Asynchronous: reads the file on a worker thread and calls `done` there.
void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTask)> done);
FetchInfo Info();
// Activates the values of the last successful fetch (applied before the call returns).
void FetchAndActivateAsync();
// The active value of `key` as a whole number, else its default, else 0.
std::int64_t GetLong(const std::string& key);
}  // namespace remote_config

// ---- attribution ----
struct AttributionEvent {
  double time = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;  // in the caller's order
};
namespace attribution {
void StartAdRevenue();
bool AdRevenueStarted();
void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
// The ad-revenue module's report of one paid impression. It is kept (sink and attribution.jsonl) as
// an event named "ad_revenue" whose values are monetization_network, mediation_network (the
// service's mediation-network code as decimal text), revenue, currency, then `additional` in order.
void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                  const std::string& currency,
                  const std::vector<std::pair<std::string, std::string>>& additional);
std::vector<AttributionEvent> Sink();
void ClearSink();
}  // namespace attribution

// ---- platform services ----
namespace platform {
// Social sign-in: reports success unless a test switches it off.
void Authenticate(std::function<void(bool)> done);
bool IsSignedIn();
void ShowLeaderboardUI();
void SetSignInResultForTests(bool ok);
// In-app review: the request succeeds unless a test switches it off; launching only logs.
void RequestReviewFlow(std::function<void(bool ok)> done);
void LaunchReviewFlow();
int ReviewLaunchCount();
void SetReviewResultForTests(bool ok);
void InitHaptics();
}  // namespace platform

}  // namespace sdk
