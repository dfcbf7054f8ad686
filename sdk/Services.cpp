/*
 * Keeps all service state in one mutex-guarded State and offers it through free functions grouped
 * by service. Logging calls stamp an event with game time, then add it to an in-memory sink and to
 * a JSON-lines file under one lock. Remote values move in steps: FetchAsync fills the fetched map
 * on a background task, FetchAndActivateAsync copies it to the active map, and GetLong reads
 * active values before defaults. Callbacks run with the mutex released, because it is not
 * recursive and they may call back into these functions. WaitForTasks must run before the process
 * ends, so that no joinable thread is left in the task list.
 */
#include "sdk/Services.h"

#include <atomic>
#include <cstdint>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/base/CharConv.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/Time.h"

// Without threads (the browser build) a worker task is queued for the main thread and runs before
// the next frame (engine/core/FrameTasks.h), or when the game waits for its tasks.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SDK_QUEUED_TASKS 1
#else
#define SDK_QUEUED_TASKS 0
#endif

namespace sdk {
namespace {

using OJson = nlohmann::ordered_json;

// Captured during static initialisation, so it holds the id of the thread that runs it, normally
// the one that enters main. GameTime relies on this to decide who may read the engine clock.
const std::thread::id kMainThread = std::this_thread::get_id();

// The mutex guards every field here. The done flags are atomic as well, since WaitForTasks reads
// them after it has released the lock.
struct State {
  std::mutex mutex;
  std::filesystem::path dataDir;
  // One worker and its finished flag. The flag is shared with the worker's lambda, so it outlives
  // this entry if the thread is detached. Destroying a std::thread that is still joinable
  // terminates the process, so an entry must be joined or detached before it is dropped.
  struct Task {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Task> tasks;
  std::condition_variable taskEnded;
  std::vector<AnalyticsEvent> analytics;
  std::vector<AttributionEvent> attribution;
  DependencyStatus dependency = DependencyStatus::Available;
  remote_config::FetchMode fetchMode = remote_config::FetchMode::Succeed;
  remote_config::FetchInfo info;
  // The three stages of remote values: defaults are merged in by the game, fetched holds the last
  // successful read, and active is what GetLong looks at first.
  std::map<std::string, remote_config::Value> defaults, fetched, active;
  // Tells "never fetched" apart from "fetched an empty configuration"; an empty map alone could
  // mean either.
  bool hasFetched = false;
  bool adRevenue = false;
  bool signInOk = true, signedIn = false, reviewOk = true;
  int reviewLaunches = 0;
};
State& S() {
  static State s;
  return s;
}
// Atomic and outside State, so GameTime needs no lock and can be called before the mutex is taken.
std::atomic<double> lastMainTime{0.0};

// Only the main thread reads the engine clock, and only while an engine exists; other callers get
// the last stored value, 0 at first. The store happens on these calls, not every frame: if the
// main thread logs at 12.5 and a worker logs at 20 with no main-thread event between, the worker's
// event carries 12.5.
double GameTime() {
  if (std::this_thread::get_id() == kMainThread && engine::Engine::Exists()) {
    double t = engine::Time::time();
    lastMainTime.store(t);
    return t;
  }
  return lastMainTime.load();
}

// An exception leaving a std::thread's function would terminate the process, so everything is
// caught here and logged. It also lets the worker go on to set its done flag after a failed body.
void RunTaskBody(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    engine::LogException("background task", e);
  } catch (...) {
    engine::LogError("background task: unknown exception");
  }
}

// Takes the mutex itself in the threaded build, so callers must have released it first.
void StartTask(std::function<void()> body) {
#if SDK_QUEUED_TASKS
  engine::PostFrameTask([body = std::move(body)] { RunTaskBody(body); });
#else
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Held across thread creation and push_back: a fast worker cannot mark itself done until its
  // entry is in the list.
  std::lock_guard lock(S().mutex);
  S().tasks.push_back({std::thread([body = std::move(body), done] {
                         RunTaskBody(body);
                         std::lock_guard l(S().mutex);
                         // Set under the mutex so that a waiter cannot miss the wake-up between
                         // testing the flags and going to sleep.
                         done->store(true);
                         S().taskEnded.notify_all();
                       }),
                       done});
#endif
}

// Appends one line; the caller holds the mutex.
void AppendLine(const char* file, const OJson& line) {
  // With no data folder the event lives in the sink only.
  if (S().dataDir.empty()) return;
  std::filesystem::path path = S().dataDir / file;
  std::string error, rotated;
  // Event logs rotate like the game's log: a full one moves to "<file>.1".
  if (!engine::AppendFileText(path, line.dump(-1, ' ', false, OJson::error_handler_t::replace) + "\n", error,
                              engine::log::kMaxFileBytes, &rotated))
    engine::LogError("cannot append to " + path.string() + ": " + error);
  if (!rotated.empty()) engine::LogError("event log: " + rotated);
}

// Stores the type beside the value, so a reader can tell a long 3 from a double 3.0. The JSON
// library writes a NaN or infinite double as null.
OJson ParamJson(const Parameter& p) {
  OJson o;
  o["name"] = p.name;
  if (auto* s = std::get_if<std::string>(&p.value))
    o["type"] = "string", o["value"] = *s;
  else if (auto* i = std::get_if<std::int64_t>(&p.value))
    o["type"] = "long", o["value"] = *i;
  else
    o["type"] = "double", o["value"] = std::get<double>(p.value);
  return o;
}

std::string LocalTimeText(std::chrono::system_clock::time_point tp) {
  std::time_t t = std::chrono::system_clock::to_time_t(tp);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The format yields 19 characters for a four-digit year, plus the terminator, so 32 is enough.
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace

void SetDataDir(const std::filesystem::path& dir) {
  std::lock_guard lock(S().mutex);
  S().dataDir = dir;
}
std::filesystem::path DataDir() {
  std::lock_guard lock(S().mutex);
  return S().dataDir;
}

void WaitForTasks(std::chrono::milliseconds limit) {
#if SDK_QUEUED_TASKS
  // Queued tasks are never put in S().tasks, so in this build the loop below finds an empty list
  // and returns on its first pass.
  engine::RunFrameTasks();  // the tasks queued for the main thread, and what they queue
#endif
  // Fixed once before the loop, so all rounds share one limit: with 3000 ms, if the first round
  // takes 2000, tasks started meanwhile have 1000 left.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::vector<State::Task> running;
    {
      std::unique_lock lock(S().mutex);
      S().taskEnded.wait_until(lock, deadline, [] {
        for (auto& t : S().tasks)
          if (!t.done->load()) return false;
        return true;
      });
      // Takes the list out so that joining happens without the mutex, which a finishing worker
      // needs. The loop then goes round again for tasks that were started by these tasks, and ends
      // when the list is empty.
      running.swap(S().tasks);
    }
    if (running.empty()) return;
    for (auto& t : running) {
      // After a timeout the batch can mix finished and unfinished tasks. Joining a finished one is
      // brief, as only the tail of its lambda remains.
      if (t.done->load()) {
        t.thread.join();
      } else {
        // A task stuck on the outside world must not hold the game open; it dies with the process.
        engine::LogError("a background service task did not finish within " + std::to_string(limit.count()) +
                         " ms; not waiting for it");
        t.thread.detach();
      }
    }
  }
}

void ResetForTests() {
  // Comes before the lock because it takes the same mutex, and before the clearing so that a fetch
  // which finishes during the wait cannot put old values back afterwards.
  WaitForTasks();
  std::lock_guard lock(S().mutex);
  State& s = S();
  s.dataDir.clear();
  s.analytics.clear();
  s.attribution.clear();
  s.dependency = DependencyStatus::Available;
  s.fetchMode = remote_config::FetchMode::Succeed;
  s.info = {};
  s.defaults.clear();
  s.fetched.clear();
  s.active.clear();
  s.hasFetched = false;
  s.adRevenue = false;
  s.signInOk = true;
  s.signedIn = false;
  s.reviewOk = true;
  s.reviewLaunches = 0;
  lastMainTime.store(0.0);
}

std::string DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

// ---- analytics ----
namespace analytics {
// The JSON is built before locking to keep the locked part short. The sink and the file are then
// written under one lock, so both hold events in the same order.
void LogEvent(const std::string& name, const std::vector<Parameter>& params) {
  AnalyticsEvent e{GameTime(), name, params};
  OJson line;
  line["time"] = e.time;
  line["event"] = name;
  line["params"] = OJson::array();
  for (auto& p : params) line["params"].push_back(ParamJson(p));
  std::lock_guard lock(S().mutex);
  S().analytics.push_back(std::move(e));
  AppendLine("analytics.jsonl", line);
}
void LogEvent(const std::string& name) {
  LogEvent(name, {});
}
void LogAppOpen() {
  LogEvent(kEventAppOpen, {});
}

// The status is sampled at the call, not when the task runs, so a later
// SetDependencyStatusForTests does not change an answer already under way. An empty `done` is
// allowed.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status;
  {
    std::lock_guard lock(S().mutex);
    status = S().dependency;
  }
  StartTask([status, done = std::move(done)] {
    if (done) done(status);
  });
}
void SetDependencyStatusForTests(DependencyStatus status) {
  std::lock_guard lock(S().mutex);
  S().dependency = status;
}
std::vector<AnalyticsEvent> Sink() {
  std::lock_guard lock(S().mutex);
  return S().analytics;
}
void ClearSink() {
  std::lock_guard lock(S().mutex);
  S().analytics.clear();
}
}  // namespace analytics

// ---- remote configuration ----
namespace remote_config {
void SetFetchModeForTests(FetchMode mode) {
  std::lock_guard lock(S().mutex);
  S().fetchMode = mode;
}

// Merges into the existing defaults: a repeated key takes the last value, and keys not named here
// keep theirs.
void SetDefaultsAsync(const std::vector<std::pair<std::string, Value>>& defaults) {
  std::lock_guard lock(S().mutex);
  for (auto& [k, v] : defaults) S().defaults[k] = v;
}

// Mode and folder are copied at the call, so later changes affect only later fetches. The cache
// time is ignored: in Succeed mode each call looks at the file again.
void FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(FetchTask)> done) {
  FetchMode mode;
  std::filesystem::path dir;
  {
    std::lock_guard lock(S().mutex);
    mode = S().fetchMode;
    dir = S().dataDir;
  }
  StartTask([mode, dir, done = std::move(done)] {
    FetchTask task;
    FetchInfo info;
    std::map<std::string, Value> values;
    bool fetchedOk = false;
    switch (mode) {
      case FetchMode::Succeed: {
        std::filesystem::path file = dir.empty() ? std::filesystem::path() : dir / "remote_config.json";
        std::error_code ec;
        bool ok = true;
        std::string text, error;
        // A symlink whose target is gone does not "exist", but it still counts as present, so it
        // goes to the read step instead of passing for a missing file. The error_code overloads
        // keep file system errors from throwing.
        const bool present = !file.empty() && (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec));
        if (present && !engine::ReadFileText(file, text, error, engine::kMaxSettingsBytes, dir)) {
          engine::LogError(file.string() + ": cannot be read (" + error + "); fetch failed");
          ok = false;
        } else if (present) {
          // With exceptions off, malformed text gives a discarded value, which is not an object
          // and so fails the check below.
          nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
          if (!j.is_object()) {
            engine::LogError(file.string() + ": not a JSON object of remote values; fetch failed");
            ok = false;
          } else {
            // The unsigned test must come first, because the library's is_number_integer is also
            // true for unsigned numbers. So 5 is stored as 5, 18446744073709551615 is held at
            // 9223372036854775807, and -3 takes the signed branch. Null, arrays and nested objects
            // are skipped without failing the fetch.
            for (auto it = j.begin(); it != j.end(); ++it) {
              if (it->is_number_unsigned())  // above the int64 range: held at its top
                values[it.key()] = it->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                                       ? INT64_MAX
                                       : static_cast<std::int64_t>(it->get<std::uint64_t>());
              else if (it->is_number_integer())
                values[it.key()] = it->get<std::int64_t>();
              else if (it->is_number())
                values[it.key()] = it->get<double>();
              else if (it->is_boolean())
                values[it.key()] = it->get<bool>();
              else if (it->is_string())
                values[it.key()] = it->get<std::string>();
              else
                engine::LogError(file.string() + ": remote value '" + it.key() +
                                 "' has an unusable type; skipped");
            }
          }
        }
        // A missing file also lands here with an empty map, which counts as a success and replaces
        // earlier fetched values.
        if (ok) {
          task.isCompleted = true;
          info.lastFetchStatus = LastFetchStatus::Success;
          fetchedOk = true;
        } else {
          task.isFaulted = true;
          info.lastFetchStatus = LastFetchStatus::Failure;
          info.lastFetchFailureReason = FetchFailureReason::Error;
        }
        break;
      }
      case FetchMode::Fail:
        task.isFaulted = true;
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        break;
      case FetchMode::Throttled:
        task.isFaulted = true;
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Throttled;
        // One hour from now in local time: a fetch at 14:30:00 reports 15:30:00 when no clock
        // change falls between.
        info.throttledEndTime = LocalTimeText(std::chrono::system_clock::now() + std::chrono::hours(1));
        break;
      // The task completes while the status says Pending, and fetchedOk stays false, so earlier
      // fetched values remain.
      case FetchMode::Pending:
        task.isCompleted = true;
        info.lastFetchStatus = LastFetchStatus::Pending;
        break;
      case FetchMode::Cancel:
        task.isCanceled = true;
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Invalid;
        break;
    }
    {
      // Published before `done` runs, so the callback can read Info() or activate the new values.
      // Any outcome replaces the info, but only a successful read replaces the values.
      std::lock_guard lock(S().mutex);
      S().info = info;
      if (fetchedOk) {
        S().fetched = std::move(values);
        S().hasFetched = true;
      }
    }
    if (done) done(task);
  });
}

FetchInfo Info() {
  std::lock_guard lock(S().mutex);
  return S().info;
}

// Starts no fetch. The active map is replaced whole, so a key that has left the file falls back to
// its default; before the first successful fetch nothing changes.
void FetchAndActivateAsync() {
  std::lock_guard lock(S().mutex);
  if (S().hasFetched) S().active = S().fetched;
}

// The first map that has the key decides, even if its value does not convert: active "abc" with
// default 5 gives 0, not 5.
std::int64_t GetLong(const std::string& key) {
  std::lock_guard lock(S().mutex);
  auto asLong = [](const Value& v) -> std::int64_t {
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return engine::math::ClampToInt<std::int64_t>(*d);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    try {
      // Reads a leading number and ignores the rest, so "12abc" gives 12 and "2.9" gives 2. Text
      // without a number, or out of range, throws and becomes 0.
      return std::stoll(std::get<std::string>(v));
    } catch (...) {
      return 0;
    }
  };
  if (auto it = S().active.find(key); it != S().active.end()) return asLong(it->second);
  if (auto it = S().defaults.find(key); it != S().defaults.end()) return asLong(it->second);
  return 0;
}
}  // namespace remote_config

// ---- attribution ----
namespace attribution {
void StartAdRevenue() {
  std::lock_guard lock(S().mutex);
  S().adRevenue = true;
}
bool AdRevenueStarted() {
  std::lock_guard lock(S().mutex);
  return S().adRevenue;
}
void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  AttributionEvent e{GameTime(), name, values};
  OJson line;
  line["time"] = e.time;
  line["event"] = name;
  line["values"] = OJson::object();
  // A repeated key keeps only its last value in the file line, while the sink keeps every pair.
  for (auto& [k, v] : values) line["values"][k] = v;
  std::lock_guard lock(S().mutex);
  S().attribution.push_back(std::move(e));
  AppendLine("attribution.jsonl", line);
}
// Flattens the report to text pairs and sends it as an ordinary event. If the revenue cannot be
// formatted into the buffer, "0" is sent in its place.
void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                  const std::string& currency,
                  const std::vector<std::pair<std::string, std::string>>& additional) {
  char buf[64];
  auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, revenue);
  std::vector<std::pair<std::string, std::string>> values{
      {"monetization_network", monetizationNetwork},
      {"mediation_network", std::to_string(mediationNetwork)},
      {"revenue", ec == std::errc() ? std::string(buf, end) : "0"},
      {"currency", currency}};
  values.insert(values.end(), additional.begin(), additional.end());
  SendEvent("ad_revenue", values);
}
std::vector<AttributionEvent> Sink() {
  std::lock_guard lock(S().mutex);
  return S().attribution;
}
void ClearSink() {
  std::lock_guard lock(S().mutex);
  S().attribution.clear();
}
}  // namespace attribution

// ---- platform ----
namespace platform {
// Calls `done` before returning, on the caller's thread, after releasing the mutex so that it may
// call IsSignedIn(). A failed attempt also clears an earlier sign-in.
void Authenticate(std::function<void(bool)> done) {
  bool ok;
  {
    std::lock_guard lock(S().mutex);
    ok = S().signInOk;
    S().signedIn = ok;
  }
  if (done) done(ok);
}
bool IsSignedIn() {
  std::lock_guard lock(S().mutex);
  return S().signedIn;
}
void ShowLeaderboardUI() {
  engine::LogInfo("leaderboard: shown (local stand-in)");
}
// Takes effect at the next Authenticate; the current signed-in state is left alone.
void SetSignInResultForTests(bool ok) {
  std::lock_guard lock(S().mutex);
  S().signInOk = ok;
}
// Like Authenticate, this answers before returning, on the caller's thread.
void RequestReviewFlow(std::function<void(bool)> done) {
  bool ok;
  {
    std::lock_guard lock(S().mutex);
    ok = S().reviewOk;
  }
  if (done) done(ok);
}
// Counts each launch, whatever the last review request answered.
void LaunchReviewFlow() {
  {
    std::lock_guard lock(S().mutex);
    ++S().reviewLaunches;
  }
  engine::LogInfo("review: flow launched (local stand-in)");
}
int ReviewLaunchCount() {
  std::lock_guard lock(S().mutex);
  return S().reviewLaunches;
}
void SetReviewResultForTests(bool ok) {
  std::lock_guard lock(S().mutex);
  S().reviewOk = ok;
}
void InitHaptics() {}
}  // namespace platform

}  // namespace sdk
