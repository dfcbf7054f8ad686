/*
 * Simulates an ad network inside the game process and answers through two callback interfaces, one
 * subscription based and one built on ad objects. State lives in a single Network value reached
 * through N(): a real-time clock, a queue of callbacks, timers, subscriptions, loaded ads and the
 * overlay on screen. A load draws its outcome at once, waits on a timer, then updates its state
 * and posts an event. AdNetworkModule::OnFrameBegin drives it by moving the clock, running posted
 * work and then timers, and finally handling taps. Without those frame calls, loads stay pending
 * and callbacks stay queued.
 */
#include "sdk/Ads.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/core/Guard.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Input.h"
#include "sdk/AdViews.h"

namespace sdk::ads {

namespace {

// splitmix64: small, fast and the same on every platform.
struct Rng {
  // Any value works as a start, zero included, because Next() adds an odd constant before it mixes
  // the bits.
  std::uint64_t state = 1;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 of the 64 bits and divides by 2^53, which a double holds exactly. The result
  // is at least 0 and strictly below 1, so a fill rate of 1 always fills and a rate of 0 never
  // does.
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

// Seconds a new full-screen ad ignores input for.
constexpr double kInputDelaySeconds = 0.5;

// DrawInfo picks an entry with a remainder of 3, so a change in the length of this list needs the
// same change there.
const char* const kNetworks[] = {"Local Exchange", "House Ads", "Sandbox Bidder"};
// Typical revenue of one impression per format, US dollars.
const double kRevenue[kFormatCount] = {0.012, 0.025, 0.0008, 0.003, 0.008};

// One listener. The id is what Emit uses to check, just before the call, that the listener is
// still subscribed.
struct Subscription {
  int id;
  Format format;
  max::Event event;
  max::Handler handler;
};

// A full-screen ad held for one pair of format and unit. The info belongs to a current ad only in
// the Ready state. Showing the ad puts the slot back to Empty.
struct Slot {
  enum State { Empty, Loading, Ready } state = Empty;
  AdInfo info;
};

// A banner or MREC. Visible records what the caller asked for and loaded whether an ad has
// arrived; the view is on screen only when both are true, so the two may come in either order.
struct View {
  bool created = false, visible = false, loaded = false, loading = false;
  std::string unit;
  AdInfo info;
  engine::Color background = engine::Color::White();
};

// Due is a time on Network::clock, not a remaining delay, so waiting timers need no update from
// frame to frame.
struct Timer {
  double due;
  std::function<void()> fire;
};

// The one full-screen ad on screen, shared by both SDK interfaces. The up flag is what keeps a
// second ad from opening over the first.
struct Fullscreen {
  bool up = false;
  Format format = Format::Interstitial;
  AdInfo info;
  double endsAt = 0;
  double openedAt = 0;
  bool earned = false;
  // Runs when the player closes the ad: reports it to whichever SDK showed it.
  std::function<void(bool earned)> onClose;
  std::function<void()> onClick;
};

struct Network {
  Settings settings;
  Rng rng;
  // Moves only in OnFrameBegin, so all work within one frame sees the same time.
  double clock = 0;  // real seconds the module has run
  std::vector<std::function<void()>> queue;
  std::vector<Timer> timers;
  std::vector<Subscription> subs;
  int nextSub = 1;
  std::uint64_t nextAdId = 1;
  std::string sdkKey;
  bool initialized = false, initRequested = false;
  std::map<std::pair<int, std::string>, Slot> slots;
  View banner, mrec;
  Fullscreen fs;
  AdViews views;
};

// Built on first use. Reset() assigns a new value into the same object, so references taken from
// here stay valid across it.
Network& N() {
  static Network n;
  return n;
}

void Post(std::function<void()> f) {
  N().queue.push_back(std::move(f));
}
void After(double seconds, std::function<void()> f) {
  // A negative delay counts as zero. A zero delay asked for by a timer callback can still fire in
  // the same frame, since the timer loop reaches entries appended while it runs.
  N().timers.push_back({N().clock + std::max(0.0, seconds), std::move(f)});
}

// Callbacks into the game go through the engine's guarded call path: one that throws is logged and
// the frame goes on.
void Guarded(const std::function<void()>& f) {
  engine::CallGuarded(engine::HookSite(static_cast<const engine::Object*>(nullptr), "ad network callback"),
                      f);
}

void Emit(max::Callback cb) {
  // The subscriber list is read at delivery, not now, so someone who subscribes between the event
  // and the next frame still hears it.
  Post([cb = std::move(cb)] {
    // A copy: handlers may subscribe or unsubscribe while being told.
    auto subs = N().subs;
    for (auto& s : subs) {
      if (s.event != cb.event) continue;
      if (s.event != max::Event::SdkInitialized && s.format != cb.format) continue;
      // An earlier handler in this same delivery may have unsubscribed this one. The copy would
      // still hold it, so the current list decides. Each handler is guarded separately, and one
      // that throws does not silence the rest.
      bool live =
          std::any_of(N().subs.begin(), N().subs.end(), [&](const Subscription& x) { return x.id == s.id; });
      if (live && s.handler) Guarded([&] { s.handler(cb); });
    }
  });
}
void Emit(max::Event event, Format format, const std::string& unit, const AdInfo& info,
          ErrorInfo error = {}) {
  max::Callback cb;
  cb.event = event;
  cb.format = format;
  cb.adUnitId = unit;
  cb.info = info;
  cb.error = std::move(error);
  Emit(std::move(cb));
}

const Behaviour& B(Format f) {
  return N().settings.Of(f);
}

// Takes two numbers from the random stream. Revenue is the format's typical value times 0.5 up to
// 1.5: for a rewarded ad, a draw of 0.25 gives 0.025 * 0.75 = 0.01875 dollars.
AdInfo DrawInfo(Format f, const std::string& unit) {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.format = FormatLabel(f);
  info.networkName = kNetworks[N().rng.Next() % 3];
  info.revenue = kRevenue[static_cast<int>(f)] * (0.5 + N().rng.Uniform());
  info.adId = N().nextAdId++;
  return info;
}

// One load: after the latency it fills or fails, drawn from the network's own stream at request
// time so the outcome does not depend on what else happens meanwhile.
void RequestFill(Format f, const std::string& unit,
                 std::function<void(std::optional<AdInfo>, ErrorInfo)> done) {
  const Behaviour& b = B(f);
  // Both draws come before the check for an empty unit, so a request uses three random numbers
  // whatever its outcome. Moving them below that check would shift the results of later loads for
  // a given seed.
  const double draw = N().rng.Uniform();
  AdInfo info = DrawInfo(f, unit);
  if (unit.empty()) {
    After(b.loadLatency, [done] { done(std::nullopt, ErrorInfo{-1, "Ad unit id is empty"}); });
    return;
  }
  // Decided here, so a later change of settings does not alter a load already under way. With a
  // fill rate of 0.75, a draw of 0.8 gives "No fill" and a draw of 0.3 fills.
  const bool fills = !b.noFill && draw < b.fillRate;
  After(b.loadLatency, [done, fills, info] {
    if (fills)
      done(info, {});
    else
      done(std::nullopt, ErrorInfo{204, "No fill"});
  });
}

void LoadFullscreen(Format f, const std::string& unit) {
  Slot& slot = N().slots[{static_cast<int>(f), unit}];
  // The repeated request is dropped without any event; the caller hears only the answer to the
  // first one.
  if (slot.state != Slot::Empty) return;  // already loading or ready
  slot.state = Slot::Loading;
  RequestFill(f, unit, [f, unit](std::optional<AdInfo> info, ErrorInfo error) {
    // Looked up again by key, as this runs frames later. The state changes before the event is
    // posted, so a Loaded handler finds the ad ready and a LoadFailed handler can request a new
    // load at once.
    Slot& s = N().slots[{static_cast<int>(f), unit}];
    if (info) {
      s.state = Slot::Ready;
      s.info = *info;
      Emit(max::Event::Loaded, f, unit, *info);
    } else {
      s.state = Slot::Empty;
      AdInfo none;
      none.adUnitIdentifier = unit;
      none.format = FormatLabel(f);
      Emit(max::Event::LoadFailed, f, unit, none, error);
    }
  });
}

bool Ready(Format f, const std::string& unit) {
  // Uses find because indexing the map would add an empty slot for each unit that is merely asked
  // about.
  auto it = N().slots.find({static_cast<int>(f), unit});
  return it != N().slots.end() && it->second.state == Slot::Ready;
}

// Opens the overlay. The pause notification comes first, as the app leaves the foreground.
void OpenOverlay(Format f, const AdInfo& info, std::function<void(bool)> onClose,
                 std::function<void()> onClick) {
  Fullscreen& fs = N().fs;
  fs.up = true;
  fs.format = f;
  fs.info = info;
  // The end is a fixed point on the clock: opened at 10 with 5 ad seconds, it ends at 15.
  // Overlay() and OnFrameBegin work out the remaining time from it.
  fs.endsAt = N().clock + std::max(0.0, B(f).adSeconds);
  fs.openedAt = N().clock;
  fs.earned = false;
  fs.onClose = std::move(onClose);
  fs.onClick = std::move(onClick);
  N().views.OpenOverlay(f, info.networkName);
  N().views.UpdateOverlay(f, fs.endsAt - N().clock, false, false);
  Post([] { engine::AppLifecycle::NotifyPause(true); });
  engine::LogInfo(std::string("ads: showing ") + FormatKey(f) + " from " + info.networkName);
}

void CloseOverlay() {
  Fullscreen& fs = N().fs;
  if (!fs.up) return;
  // Cleared first, so a second close returns above and the closing events go out once.
  fs.up = false;
  N().views.CloseOverlay();
  const bool earned = fs.earned;
  auto onClose = std::move(fs.onClose);
  fs.onClose = nullptr;
  fs.onClick = nullptr;
  // Posted before onClose runs, so the app's resume notification is queued ahead of the Hidden or
  // closed callback.
  Post([] { engine::AppLifecycle::NotifyPause(false); });
  engine::LogInfo(std::string("ads: ") + FormatKey(fs.format) + " closed" +
                  (fs.format == Format::Rewarded ? (earned ? ", reward earned" : ", no reward") : ""));
  if (onClose) onClose(earned);
}

void ShowFullscreen(Format f, const std::string& unit) {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.format = FormatLabel(f);
  auto it = N().slots.find({static_cast<int>(f), unit});
  // The order of the checks decides whether the ad survives. When another ad is showing, this one
  // stays in its slot and can be shown later; a display failure comes after the slot is emptied,
  // so that ad is spent.
  if (it == N().slots.end() || it->second.state != Slot::Ready) {
    Emit(max::Event::DisplayFailed, f, unit, info, ErrorInfo{-24, "Ad not ready"});
    return;
  }
  info = it->second.info;
  if (N().fs.up) {
    Emit(max::Event::DisplayFailed, f, unit, info, ErrorInfo{-25, "Another full-screen ad is showing"});
    return;
  }
  it->second = Slot{};  // an ad is shown once
  if (B(f).displayFails) {
    Emit(max::Event::DisplayFailed, f, unit, info, ErrorInfo{-23, "Display failed"});
    return;
  }
  OpenOverlay(
      f, info,
      [f, unit, info](bool earned) {
        // The reward is reported ahead of Hidden, so a game that settles the result on Hidden
        // already knows of it. With neverCloses the reward still arrives and only Hidden is
        // withheld.
        if (f == Format::Rewarded && earned) Emit(max::Event::RewardReceived, f, unit, info);
        if (!B(f).neverCloses) Emit(max::Event::Hidden, f, unit, info);
      },
      [f, unit, info] { Emit(max::Event::Clicked, f, unit, info); });
  Emit(max::Event::Displayed, f, unit, info);
  if (f != Format::AppOpen) Emit(max::Event::RevenuePaid, f, unit, info);
}

// ---- banner and MREC views ----
View& ViewOf(Format f) {
  return f == Format::Banner ? N().banner : N().mrec;
}

void LoadView(Format f) {
  View& v = ViewOf(f);
  // A filled view keeps its ad; nothing here replaces it with a newer one.
  if (v.loading || v.loaded) return;
  v.loading = true;
  RequestFill(f, v.unit, [f](std::optional<AdInfo> info, ErrorInfo error) {
    View& view = ViewOf(f);
    view.loading = false;
    if (info) {
      view.loaded = true;
      view.info = *info;
      Emit(max::Event::Loaded, f, view.unit, *info);
      // Covers a view that was shown before its ad arrived. When the ad arrives first,
      // SetViewVisible reports the revenue instead.
      if (view.visible) Emit(max::Event::RevenuePaid, f, view.unit, view.info);
    } else {
      AdInfo none;
      none.adUnitIdentifier = view.unit;
      none.format = FormatLabel(f);
      Emit(max::Event::LoadFailed, f, view.unit, none, error);
      After(10, [f] { LoadView(f); });  // the view keeps trying by itself
    }
    N().views.SetView(f, view.visible && view.loaded, view.background);
  });
}

void CreateView(Format f, const std::string& unit) {
  View& v = ViewOf(f);
  // The first creation wins. A later call is ignored even when it names another unit, which also
  // keeps a single load and retry chain per view.
  if (v.created) return;
  v.created = true;
  v.unit = unit;
  LoadView(f);
}

void SetViewVisible(Format f, const std::string& unit, bool visible) {
  View& v = ViewOf(f);
  if (!v.created || v.unit != unit) return;
  const bool was = v.visible;
  v.visible = visible;
  // Reports on each change from hidden to shown, so show, hide, show on a filled view gives two
  // reports with the same adId. Showing a view that is already visible gives none.
  if (visible && !was && v.loaded) Emit(max::Event::RevenuePaid, f, v.unit, v.info);
  N().views.SetView(f, v.visible && v.loaded, v.background);
}

void PressView(Format f) {
  View& v = ViewOf(f);
  if (!v.visible || !v.loaded) return;
  Emit(max::Event::Clicked, f, v.unit, v.info);
  // Nothing really expands here, so both events are posted together, right after Clicked and in
  // that order.
  if (f == Format::MRec) {
    Emit(max::Event::Expanded, f, v.unit, v.info);
    Emit(max::Event::Collapsed, f, v.unit, v.info);
  }
}

// ---- settings ----
bool SetKey(Settings& s, const std::string& fullKey, const nlohmann::json& value, std::string& error) {
  // Writes straight into s and reports failure by filling error; the comma expressions below
  // assign the message and return false. Seed and country are matched on the full key, so
  // "rewarded.seed" ends as an unknown setting.
  if (fullKey == "seed") {
    // Any whole number from 0 to 18446744073709551615 (the generator's whole 64-bit state).
    if (!value.is_number_unsigned() && !(value.is_number_integer() && value.get<std::int64_t>() >= 0))
      return error = "seed needs a whole number from 0 to 18446744073709551615", false;
    s.seed = value.get<std::uint64_t>();
    return true;
  }
  if (fullKey == "country") {
    if (!value.is_string()) return error = "country needs a text", false;
    s.country = value.get<std::string>();
    return true;
  }
  std::string section, key = fullKey;
  if (auto dot = fullKey.find('.'); dot != std::string::npos) {
    section = fullKey.substr(0, dot);
    key = fullKey.substr(dot + 1);
    if (section.empty()) return error = "a setting before a dot needs its ad format (rewarded.no_fill, ...)", false;
  }
  // The range of formats to change. A key without a section covers all five; "rewarded.no_fill"
  // splits into "rewarded" and "no_fill" and narrows the range to index 1 alone.
  int first = 0, last = kFormatCount;
  if (!section.empty()) {
    first = -1;
    for (int i = 0; i < kFormatCount; ++i)
      if (section == FormatKey(static_cast<Format>(i))) first = i;
    if (first < 0) return error = "unknown ad format '" + section + "'", false;
    last = first + 1;
  }
  // Both limits are allowed values. The output is written only after the check passes.
  auto number = [&](double lo, double hi, double& out) {
    if (!value.is_number() || value.get<double>() < lo || value.get<double>() > hi) {
      std::ostringstream m;
      m << key << " needs a number from " << lo << " to " << hi;
      error = m.str();
      return false;
    }
    out = value.get<double>();
    return true;
  };
  auto flag = [&](bool& out) {
    if (!value.is_boolean()) return error = key + " needs true or false", false;
    out = value.get<bool>();
    return true;
  };
  for (int i = first; i < last; ++i) {
    Behaviour& b = s.formats[i];
    bool ok;
    if (key == "fill_rate")
      ok = number(0, 1, b.fillRate);
    else if (key == "load_latency")
      ok = number(0, 3600, b.loadLatency);
    else if (key == "ad_seconds")
      ok = number(0, 3600, b.adSeconds);
    else if (key == "no_fill")
      ok = flag(b.noFill);
    else if (key == "display_fails")
      ok = flag(b.displayFails);
    else if (key == "never_closes")
      ok = flag(b.neverCloses);
    else
      return error = "unknown setting '" + fullKey + "'", false;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

const char* FormatLabel(Format f) {
  switch (f) {
    case Format::Interstitial:
      return "INTER";
    case Format::Rewarded:
      return "REWARDED";
    case Format::Banner:
      return "BANNER";
    case Format::MRec:
      return "MREC";
    case Format::AppOpen:
      return "APPOPEN";
  }
  return "?";
}

// SetKey compares section names with these strings, so changing one also changes which settings
// files and flags are accepted.
const char* FormatKey(Format f) {
  switch (f) {
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::Banner:
      return "banner";
    case Format::MRec:
      return "mrec";
    case Format::AppOpen:
      return "app_open";
  }
  return "?";
}

bool ParseSettingsText(const std::string& text, Settings& settings, std::string& error) {
  // Items are applied to a copy that replaces the caller's settings only at the end. They run from
  // left to right, so in "rewarded.no_fill=false,no_fill" the later, general item wins for
  // rewarded as well.
  Settings s = settings;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // Trims only the ends of the item. A space before the equals sign stays in the key and makes
    // it unknown.
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    if (item.empty()) continue;
    std::string key = item, text_value;
    nlohmann::json value = true;
    if (auto eq = item.find('='); eq != std::string::npos) {
      key = item.substr(0, eq);
      text_value = item.substr(eq + 1);
      if (text_value == "true" || text_value == "false") {
        value = text_value == "true";
      } else {
        // Parsed without exceptions. "0.5" becomes a number, while "US" is not valid JSON and
        // stays text, so country needs no quotes.
        value = nlohmann::json::parse(text_value, nullptr, false);
        if (value.is_discarded() || !(value.is_number() || value.is_boolean())) value = text_value;
      }
    }
    if (!SetKey(s, key, value, error)) {
      error = "'" + item + "': " + error;
      return false;
    }
  }
  settings = s;
  return true;
}

bool ParseSettingsJson(const std::string& json, Settings& settings, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return error = "not a JSON object", false;
  Settings s = settings;
  // Settings for all formats first, so a format's own section wins whatever the key order.
  for (int pass = 0; pass < 2; ++pass)
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Plain values are applied in the first pass and sections in the second. With a general
      // fill_rate of 0 and an app_open section that sets it to 1, all formats get 0 and then
      // app_open gets 1; a single pass could apply them the other way round.
      if (it->is_object()) {
        if (pass == 0) continue;
        for (auto kv = it->begin(); kv != it->end(); ++kv)
          if (kv->is_object() || !SetKey(s, it.key() + "." + kv.key(), *kv, error)) {
            if (kv->is_object()) error = "settings nest one level only";
            error = "'" + it.key() + "." + kv.key() + "': " + error;
            return false;
          }
      } else if (pass == 0 && !SetKey(s, it.key(), *it, error)) {
        error = "'" + it.key() + "': " + error;
        return false;
      }
    }
  settings = s;
  return true;
}

void Configure(const std::filesystem::path& dataDir, const std::string& overrides) {
  // Starts from the defaults, not from the current settings. The parsers leave s alone when they
  // fail, so a bad flag still keeps what the file set.
  Settings s;
  std::error_code ec;
  const std::filesystem::path file = dataDir / "ads.json";
  // exists() follows links: a dangling one counts as present, so it is reported, not skipped.
  if (!dataDir.empty() && (std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec))) {
    std::string text, error;
    if (!engine::ReadFileText(file, text, error, engine::kMaxSettingsBytes, dataDir))
      engine::LogError("ads: " + file.string() + ": cannot be read (" + error + "); the ad network uses its defaults");
    else if (!ParseSettingsJson(text, s, error))
      engine::LogError("ads: " + file.string() + ": " + error + "; the ad network uses its defaults");
  }
  if (!overrides.empty()) {
    std::string error;
    if (!ParseSettingsText(overrides, s, error))
      engine::LogError("ads: --ads " + error + "; that flag is ignored");
  }
  SetSettings(s);
}

void SetSettings(const Settings& settings) {
  N().settings = settings;
  // Restarts the random stream, so applying the same settings again repeats the same draws. Loads
  // already waiting keep the outcome they drew.
  N().rng.state = settings.seed;
}

const Settings& CurrentSettings() {
  return N().settings;
}

void Reset() {
  Network& n = N();
  // Comes before the assignment below, which replaces the AdViews and with it the references to
  // the objects on screen.
  n.views.Clear();
  n = Network{};
  n.rng.state = n.settings.seed;
}

void AdNetworkModule::OnFrameBegin(float realDelta) {
  Network& n = N();
  n.clock += std::max(0.0f, realDelta);
  // What was posted before this frame; anything posted meanwhile waits for the next one.
  std::vector<std::function<void()>> due;
  // The swap leaves an empty queue for the callbacks to post into. Timers run after it, so an
  // event from a load that completes in this frame reaches its subscribers in the next one.
  due.swap(n.queue);
  for (auto& f : due) Guarded(f);
  for (size_t i = 0; i < n.timers.size();) {
    // The small margin absorbs rounding in the summed frame times; without it a timer could fire
    // one frame late.
    if (n.timers[i].due <= n.clock + 1e-9) {
      // Taken out and erased before the call, because the callback may add timers or reset the
      // network, either of which would invalidate the entry. The index stays put, since the next
      // timer moves into this place.
      auto fire = std::move(n.timers[i].fire);
      n.timers.erase(n.timers.begin() + static_cast<long>(i));
      Guarded(fire);
    } else {
      ++i;
    }
  }
  n.views.Keep(n.banner.visible && n.banner.loaded, n.banner.background, n.mrec.visible && n.mrec.loaded,
               n.mrec.background);
  if (n.views.TakeBannerPress()) PressView(Format::Banner);
  if (n.views.TakeMRecPress()) PressView(Format::MRec);
  if (!n.fs.up) return;
  const double left = std::max(0.0, n.fs.endsAt - n.clock);
  // Set before Overlay() is read, and kept until the next ad opens. A rewarded ad closed on an
  // earlier frame leaves it false and gives no reward.
  if (left <= 0 && n.fs.format == Format::Rewarded) n.fs.earned = true;
  const OverlayState state = Overlay();
  n.views.UpdateOverlay(n.fs.format, left, state.closeShown, n.fs.earned);
  // The overlay takes every press: the close button (or the back key) closes, the card clicks.
  // A new ad waits a moment before it listens, so a tap aimed at the screen it just covered (a
  // button that appeared with it) lands on neither. A press that began before the ad never
  // reaches it at all: the first swallowed frame forgets every pointer that was down.
  const bool listening = n.clock - n.fs.openedAt >= kInputDelaySeconds - 1e-9;
  if (listening && engine::Input::GetPointerDown()) {
    const engine::Vec2 p = engine::Input::PointerPosition();
    // The close button is tested first, so a point inside both areas closes the ad instead of
    // clicking it.
    if (state.closeShown && n.views.CloseContains(p))
      PressClose();
    else if (n.views.CardContains(p))
      PressAd();
  } else if (listening && engine::Input::GetKeyDown(engine::Key::Escape) && state.closeShown) {
    PressClose();
  }
  // Runs even when the press has just closed the ad, so that same press does not reach the game
  // underneath.
  engine::Input::SwallowFrame();
}

OverlayState Overlay() {
  const Network& n = N();
  OverlayState s;
  s.shown = n.fs.up;
  if (!s.shown) return s;
  s.format = n.fs.format;
  // Clamped at zero once the end has passed. With the end at 15, a clock of 12 gives 3 seconds and
  // no close button for an interstitial; from 15 on it gives 0 and the button shows.
  s.secondsLeft = std::max(0.0, n.fs.endsAt - n.clock);
  s.rewardEarned = n.fs.earned;
  // A rewarded video may be closed at any time (without the reward before its end).
  s.closeShown = s.secondsLeft <= 0 || n.fs.format == Format::Rewarded;
  return s;
}

void PressClose() {
  // With no ad up, Overlay() returns its default state, where closeShown is false, so the call
  // does nothing. The input delay after opening is applied in OnFrameBegin, not here: a direct
  // call acts at once.
  if (!Overlay().closeShown) return;
  CloseOverlay();
}

void PressAd() {
  // Leaves the overlay open, so repeated taps report repeated clicks.
  if (N().fs.up && N().fs.onClick) N().fs.onClick();
}

engine::Object* CloseButton() {
  return N().fs.up ? N().views.CloseButton() : nullptr;
}

bool BannerVisible() {
  return N().banner.visible && N().banner.loaded;
}
bool MRecVisible() {
  return N().mrec.visible && N().mrec.loaded;
}

// ---- the mediation SDK ----
namespace max {

int Subscribe(Format format, Event event, Handler handler) {
  // Ids start at 1 and rise by one. An empty handler is accepted, and Emit skips it at delivery.
  int id = N().nextSub++;
  N().subs.push_back({id, format, event, std::move(handler)});
  return id;
}

void Unsubscribe(int id) {
  auto& v = N().subs;
  // Also stops events already queued, since Emit looks at the list when it delivers. An unknown id
  // removes nothing.
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Subscription& s) { return s.id == id; }), v.end());
}

void SetSdkKey(const std::string& key) {
  N().sdkKey = key;
}

void InitializeSdk() {
  // Later calls are ignored until Reset(), so the key has to be set before the first one to be
  // part of the reported result.
  if (N().initRequested) return;
  N().initRequested = true;
  const bool ok = !N().sdkKey.empty();
  if (!ok) engine::LogError("ads: no SDK key set; the ad network starts without an account");
  // True at once, and also without a key; the SdkInitialized event follows at the next frame.
  // Success is told apart by the configuration, not by this flag.
  N().initialized = true;
  Callback cb;
  cb.event = Event::SdkInitialized;
  cb.configuration = {ok, N().settings.country};
  Emit(std::move(cb));
}

bool IsInitialized() {
  return N().initialized;
}

SdkConfiguration GetSdkConfiguration() {
  return {N().initialized && !N().sdkKey.empty(), N().settings.country};
}

void CreateBanner(const std::string& unit) {
  CreateView(Format::Banner, unit);
}
void SetBannerWidth(const std::string& unit, float widthDp) {
  // The unit is empty until CreateBanner stores one, so a width set for a named unit before that
  // is ignored. The background colour follows the same rule.
  if (N().banner.unit == unit) N().views.SetBannerWidth(widthDp);
}
void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {
  // Our banners are always fixed-size; the parameter is accepted and has nothing to change.
}
void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b, float a) {
  if (N().banner.unit == unit) N().banner.background = engine::Color{r, g, b, a};
}
void ShowBanner(const std::string& unit) {
  SetViewVisible(Format::Banner, unit, true);
}
void HideBanner(const std::string& unit) {
  SetViewVisible(Format::Banner, unit, false);
}
void CreateMRec(const std::string& unit) {
  CreateView(Format::MRec, unit);
}
void ShowMRec(const std::string& unit) {
  SetViewVisible(Format::MRec, unit, true);
}
void HideMRec(const std::string& unit) {
  SetViewVisible(Format::MRec, unit, false);
}

// This and the wrappers below only fix the format. Slots are keyed by format and unit together, so
// the same unit text under two formats holds two separate ads.
void LoadInterstitial(const std::string& unit) {
  LoadFullscreen(Format::Interstitial, unit);
}
bool IsInterstitialReady(const std::string& unit) {
  return Ready(Format::Interstitial, unit);
}
void ShowInterstitial(const std::string& unit) {
  ShowFullscreen(Format::Interstitial, unit);
}
void LoadRewardedAd(const std::string& unit) {
  LoadFullscreen(Format::Rewarded, unit);
}
bool IsRewardedAdReady(const std::string& unit) {
  return Ready(Format::Rewarded, unit);
}
void ShowRewardedAd(const std::string& unit) {
  ShowFullscreen(Format::Rewarded, unit);
}
void LoadAppOpenAd(const std::string& unit) {
  LoadFullscreen(Format::AppOpen, unit);
}
bool IsAppOpenAdReady(const std::string& unit) {
  return Ready(Format::AppOpen, unit);
}
void ShowAppOpenAd(const std::string& unit) {
  ShowFullscreen(Format::AppOpen, unit);
}

void DeliverForTests(const Callback& callback) {
  // Goes through the usual queue and subscriber filter but touches no slot or view: a Loaded event
  // sent this way does not make IsInterstitialReady true.
  Emit(callback);
}

}  // namespace max

// ---- the app-open ad SDK ----
namespace appopen {

void Initialize(std::function<void()> done) {
  Post([done = std::move(done)] {
    if (done) done();
  });
}

void Load(const std::string& unit,
          std::function<void(std::shared_ptr<AppOpenAd>, std::optional<ErrorInfo>)> done) {
  // Bypasses the slots, so several ads of one unit can load side by side, apart from those of the
  // max interface. The done callback runs directly from the timer, and the network keeps no
  // reference to the ad it hands over.
  RequestFill(Format::AppOpen, unit, [unit, done](std::optional<AdInfo> info, ErrorInfo error) {
    if (!done) return;
    if (!info) {
      done(nullptr, error);
      return;
    }
    auto ad = std::make_shared<AppOpenAd>();
    ad->adUnitId = unit;
    ad->info = *info;
    done(ad, std::nullopt);
  });
}

void AppOpenAd::Show() {
  // The handlers as they are now: the callbacks run at a later frame, when the owner may have
  // dropped the ad.
  auto fail = [this](ErrorInfo e) {
    auto handler = OnAdFullScreenContentFailed;
    Post([handler, e] {
      if (handler) handler(e);
    });
  };
  if (shown) return fail({-26, "This ad was already shown"});
  // Marked before the checks below, so an ad refused because another is showing is spent, unlike
  // one in a max slot.
  shown = true;
  if (N().fs.up) return fail({-25, "Another full-screen ad is showing"});
  if (B(Format::AppOpen).displayFails) return fail({-23, "Display failed"});
  auto closed = OnAdFullScreenContentClosed;
  auto opened = OnAdFullScreenContentOpened;
  auto impression = OnAdImpressionRecorded;
  auto paid = OnAdPaid;
  // Dollars to millionths, with the fraction cut off: 0.0078125 dollars is 7812.5 and becomes
  // 7812.
  const auto micros = static_cast<std::int64_t>(info.revenue * 1e6);
  OpenOverlay(
      Format::AppOpen, info,
      [closed](bool) {
        if (B(Format::AppOpen).neverCloses || !closed) return;
        Post(closed);
      },
      [] {});
  // One job calls all three in this order, so an exception in an earlier handler skips the later
  // ones.
  Post([opened, impression, paid, micros] {
    if (opened) opened();
    if (impression) impression();
    if (paid) paid("USD", micros);
  });
}

}  // namespace appopen

}  // namespace sdk::ads
