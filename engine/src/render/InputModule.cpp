/*
 * Feeds the engine's pointer and key input once per frame, from the display and from a replayed
 * JSON script, and can record display input as such a script. OnFrameBegin polls the display first
 * and then takes the script events that are due. Both go through Apply, which records display
 * events, hands lifecycle events to the application and passes the rest to Input. Scripts are read
 * by InputScript::Parse from a JSON tree or by Load from a file, and both sort by time because the
 * replay cursor only moves forward. Positions reach Input as screen pixels with y up, whatever
 * units they came in.
 */
#include "engine/render/InputModule.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"

namespace engine {

namespace {

// The module most recently constructed, not owned; null when there is none.
InputModule* gInput = nullptr;

struct TypeName {
  const char* name;
  InputEventType type;
};
// Read in both directions: ParseEvent looks up the type by name, ToJson the name by type. A type
// absent here would be saved without a "type", and ParseEvent refuses such an event.
constexpr TypeName kTypes[] = {
    {"down", InputEventType::PointerDown}, {"move", InputEventType::PointerMove},
    {"up", InputEventType::PointerUp},     {"key", InputEventType::KeyDown},
    {"pause", InputEventType::Paused},     {"resume", InputEventType::Resumed},
    {"quit", InputEventType::Quit},        {"focuslost", InputEventType::FocusLost},
};

struct KeyNameEntry {
  const char* name;
  Key key;
};
// Shared by KeyFromName and KeyName, so a named key is written with the same spelling it is read
// by. Matching is case-sensitive: "escape" is not found.
constexpr KeyNameEntry kKeys[] = {
    {"Escape", Key::Escape}, {"Enter", Key::Enter}, {"Space", Key::Space}, {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},       {"Left", Key::Left},   {"Right", Key::Right}, {"Up", Key::Up},
    {"Down", Key::Down},     {"F1", Key::F1},       {"F2", Key::F2},       {"F3", Key::F3},
    {"F4", Key::F4},         {"F5", Key::F5},       {"F6", Key::F6},       {"F7", Key::F7},
    {"F8", Key::F8},         {"F9", Key::F9},       {"F10", Key::F10},     {"F11", Key::F11},
    {"F12", Key::F12},
};

bool IsPointer(InputEventType t) {
  return t == InputEventType::PointerDown || t == InputEventType::PointerMove ||
         t == InputEventType::PointerUp;
}

}  // namespace

// Tries the named keys first, then a single letter or digit. "F5" gives Key::F5 with character 0,
// "A" gives Key::Character with 'a', and ";" gives Key::Unknown and false.
bool KeyFromName(const std::string& name, Key& key, char& character) {
  character = 0;
  for (const KeyNameEntry& k : kKeys)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  if (name.size() == 1) {
    char c = name[0];
    // Letters are folded to lower case, so "A" and "a" name the same key.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      key = Key::Character;
      character = c;
      return true;
    }
  }
  key = Key::Unknown;
  return false;
}

// Empty when the key has no name: a Character key with character 0, or a key not in kKeys.
std::string KeyName(Key key, char character) {
  if (key == Key::Character) return character ? std::string(1, character) : std::string();
  for (const KeyNameEntry& k : kKeys)
    if (k.key == key) return k.name;
  return {};
}

// Design pixels have y down from the top, screen pixels y up from the bottom, so y is flipped
// before it is scaled. With a 1000x2000 design on a 500x1000 screen, design (100, 500) becomes
// (50, (2000 - 500) * 0.5) = (50, 750).
Vec2 DesignToScreen(Vec2 design) {
  float sx = static_cast<float>(Screen::width()) / static_cast<float>(kDesignSize.width);
  float sy = static_cast<float>(Screen::height()) / static_cast<float>(kDesignSize.height);
  return {design.x * sx, (static_cast<float>(kDesignSize.height) - design.y) * sy};
}

// Inverse of DesignToScreen: y is scaled first and flipped afterwards. In the same example (50,
// 750) gives back (100, 2000 - 750 * 2) = (100, 500). Divides by the screen size, so that must not
// be zero.
Vec2 ScreenToDesign(Vec2 screen) {
  float sx = static_cast<float>(kDesignSize.width) / static_cast<float>(Screen::width());
  float sy = static_cast<float>(kDesignSize.height) / static_cast<float>(Screen::height());
  return {screen.x * sx, static_cast<float>(kDesignSize.height) - screen.y * sy};
}

// ---- InputScript ----

namespace {

// One event of a script; false with `what` set when it is not one.
bool Bad(std::string& what, std::string why) {
  what = std::move(why);
  return false;
}
// Stops at the first problem and may leave `ev` half filled, so callers drop it on false. Members
// it does not look for are ignored.
bool ParseEvent(const Json& e, ScriptEvent& ev, std::string& what) {
  if (!e.is_object()) return Bad(what, "an event must be an object");
    // contains() comes first because operator[] on a const Json must not be given a missing key.
    // Writing the test as !(t >= 0) also turns away NaN, which t < 0 would let through.
    if (!e.contains("t") || !JsonToFloat(e["t"], ev.t) || !(ev.t >= 0.0f))
      return Bad(what, "\"t\" must be game seconds >= 0");
    if (!e.contains("type") || !e["type"].is_string()) return Bad(what, "\"type\" is missing");
    std::string type = e["type"].get<std::string>();
    bool known = false;
    for (const TypeName& tn : kTypes)
      if (type == tn.name) {
        ev.type = tn.type;
        known = true;
      }
    if (!known) return Bad(what, "unknown type '" + type + "'");
    if (e.contains("pointer")) {
      // is_number_integer() refuses 1.0 as well as 1.5. The check applies to every event type,
      // even those that make no use of a pointer.
      if (!e["pointer"].is_number_integer() || !JsonToInt(e["pointer"], ev.pointer) || ev.pointer < 0)
        return Bad(what, "\"pointer\" must be a whole number >= 0");
    }
    if (IsPointer(ev.type)) {
      bool hasX = e.contains("x"), hasY = e.contains("y");
      if (hasX != hasY) return Bad(what, "a position needs both \"x\" and \"y\"");
      if (hasX) {
        if (!JsonToFloat(e["x"], ev.position.x) || !JsonToFloat(e["y"], ev.position.y))
          return Bad(what, "\"x\" and \"y\" must be numbers in range");
        ev.hasPosition = true;
      } else if (ev.type != InputEventType::PointerUp) {
        return Bad(what, "'" + type + "' needs \"x\" and \"y\"");
      }
      std::string units = "design";
      if (e.contains("units")) {
        if (!e["units"].is_string()) return Bad(what, "\"units\" must be a text");
        units = e["units"].get<std::string>();
      }
      if (units == "design")
        ev.units = ScriptUnits::Design;
      else if (units == "world")
        ev.units = ScriptUnits::World;
      else
        return Bad(what, "unknown units '" + units + "' (design or world)");
    }
    if (ev.type == InputEventType::KeyDown) {
      if (!e.contains("key") || !e["key"].is_string() ||
          !KeyFromName(e["key"].get<std::string>(), ev.key, ev.character))
        return Bad(what, "\"key\" must name a key (Escape, Enter, a letter, ...)");
    }
  return true;
}


// Reads an input script's text one event at a time: only the event being read is held as JSON, so
// the memory a script takes grows with its events, not with the size of a whole JSON tree (a
// 200 MB script once took 2.5 GB that way).
class ScriptReader final : public nlohmann::json_sax<Json> {
 public:
  using Event = std::function<bool(const Json&, size_t index)>;
  explicit ScriptReader(Event onEvent) : onEvent_(std::move(onEvent)) {}

  std::string error;  // set when the text is not a script; empty after a parse error (see failed)
  bool sawEvents = false;
  // Set only by parse_error. A refusal from Fail or from onEvent_ also ends the parse but leaves
  // this false, which is how Load tells the cases apart.
  bool failed = false;

  bool null() override { return Value(Json(nullptr)); }
  bool boolean(bool v) override { return Value(Json(v)); }
  bool number_integer(number_integer_t v) override { return Value(Json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
  bool string(string_t& v) override { return Value(Json(std::move(v))); }
  // JSON text has no binary values; the override is here because json_sax declares it pure
  // virtual.
  bool binary(binary_t&) override { return Value(Json()); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& k) override {
    // Inside an event the key is kept for the Add that follows. Outside, only a key of the
    // top-level object matters, so an "events" nested in some other member is not mistaken for the
    // list.
    if (!stack_.empty()) {
      key_ = std::move(k);
      return true;
    }
    if (depth_ == 1) eventsNext_ = k == "events";
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    failed = true;
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }

 private:
  // Inside an event: adds `v` to the value being built. Elsewhere: a plain value is skipped.
  bool Value(Json v) {
    if (!stack_.empty()) {
      Add(std::move(v));
      return true;
    }
    if (depth_ == 0) return Fail("an input script needs an \"events\" list");
    if (depth_ == 1 && eventsNext_) return Fail("an input script needs an \"events\" list");
    // A plain value directly in the list, such as a number, is still passed on as an element, so
    // that ParseEvent refuses it instead of it being skipped.
    if (inEvents_ && depth_ == eventsDepth_) return Element(std::move(v));
    return true;
  }
  bool Open(Json v) {
    if (!stack_.empty()) {
      // The event itself counts as the first level: 32 nested containers are accepted and opening
      // a 33rd fails.
      if (stack_.size() >= kMaxDepth) return Fail("an event nests deeper than " + std::to_string(kMaxDepth) + " levels");
      stack_.push_back(Add(std::move(v)));
      return true;
    }
    if (depth_ == 0 && !v.is_object()) return Fail("an input script needs an \"events\" list");
    // An element of the list starts a new event. From here until it closes, stack_ tracks the
    // nesting and depth_ stays as it is.
    if (inEvents_ && depth_ == eventsDepth_) {
      current_ = std::move(v);
      stack_.push_back(&current_);
      return true;
    }
    if (depth_ == 1 && eventsNext_) {
      eventsNext_ = false;
      if (!v.is_array()) return Fail("an input script needs an \"events\" list");
      sawEvents = true;
      inEvents_ = true;
      eventsDepth_ = depth_ + 1;
    }
    ++depth_;
    return true;
  }
  bool Close() {
    if (!stack_.empty()) {
      stack_.pop_back();
      // The event's outermost container has closed, so the event is complete and goes to onEvent_.
      if (stack_.empty()) return Element(std::move(current_));
      return true;
    }
    --depth_;
    // Leaving the list itself, not a container within it.
    if (inEvents_ && depth_ < eventsDepth_) inEvents_ = false;
    return true;
  }
  // Puts `v` into the innermost open container and returns its address there, which Open pushes on
  // stack_. Overwriting key_ for a nested object does no harm, since the slot has already been
  // chosen.
  Json* Add(Json v) {
    Json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    Json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  // A false from onEvent_ travels back through the handler and stops the parse, so nothing after a
  // bad event is read.
  bool Element(Json e) {
    const bool ok = onEvent_(e, index_++);
    current_ = Json();
    return ok;
  }
  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }

  static constexpr size_t kMaxDepth = 32;
  Event onEvent_;
  // Path from current_ to the innermost open container, empty outside an event. The pointers stay
  // valid because values are added only to the last container, so a parent array cannot reallocate
  // while a child is open.
  std::vector<Json*> stack_;
  Json current_;
  std::string key_;
  // Counts open containers outside events. For {"events":[{...}]} the object makes it 1 and the
  // list 2, which becomes eventsDepth_; the event leaves it at 2, and closing the list drops it to
  // 1.
  int depth_ = 0;
  int eventsDepth_ = -1;
  bool inEvents_ = false, eventsNext_ = false;
  size_t index_ = 0;
};

}  // namespace


// One bad event rejects the whole script; the log names it by its path, such as /events/3.
std::optional<InputScript> InputScript::Parse(const Json& data, const std::string& name) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::optional<InputScript> {
    LogError(name + ": " + where + ": " + what + "; the input script is not replayed");
    return std::nullopt;
  };
  if (!data.is_object() || !data.contains("events") || !data["events"].is_array())
    return fail("/", "an input script needs an \"events\" list");
  InputScript script;
  const Json& events = data["events"];
  if (events.size() > InputScript::kMaxEvents)
    return fail("/events", "more than " + std::to_string(InputScript::kMaxEvents) + " events");
  for (size_t i = 0; i < events.size(); ++i) {
    ScriptEvent ev;
    std::string what;
    if (!ParseEvent(events[i], ev, what)) return fail("/events/" + std::to_string(i), what);
    script.events.push_back(ev);
  }
  // The replay stops at the first event not yet due, so times must ascend. The stable sort keeps
  // the written order for equal times: a down and an up both at 0.5 stay in that order.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::string text, error;
  if (!ReadFileText(file, text, error, kMaxBytes)) {
    LogError(name + ": cannot be read (" + error + ")");
    LogError(name + ": the input script cannot be read; nothing is replayed");
    return std::nullopt;
  }
  InputScript script;
  std::string where, what;
  // Runs for each element as it completes. `where` and `what` outlive the reader, so the log below
  // can name the event that stopped it.
  ScriptReader reader([&](const Json& e, size_t i) {
    where = "/events/" + std::to_string(i);
    if (i >= kMaxEvents) return Bad(what, "more than " + std::to_string(kMaxEvents) + " events");
    ScriptEvent ev;
    if (!ParseEvent(e, ev, what)) return false;
    script.events.push_back(ev);
    return true;
  });
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &reader);
  } catch (const std::exception& e) {
    what = e.what();
  }
  // A refused event, an exception or a refusal by the reader itself; malformed JSON is reported
  // separately below.
  if (!what.empty() || (!parsed && !reader.failed)) {
    LogError(name + ": " + (where.empty() ? "/" : where) + ": " + (what.empty() ? reader.error : what) +
             "; the input script is not replayed");
    return std::nullopt;
  }
  if (reader.failed) {
    LogError(name + ": " + reader.error + "; the input script is not replayed");
    return std::nullopt;
  }
  // The text was a valid object with no "events" member. An empty list passes and gives a script
  // with no events.
  if (!reader.sawEvents) {
    LogError(name + ": /: an input script needs an \"events\" list; the input script is not replayed");
    return std::nullopt;
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
  return script;
}

Json InputScript::ToJson() const {
  Json list = Json::array();
  for (const ScriptEvent& e : events) {
    Json j;
    j["t"] = e.t;
    for (const TypeName& tn : kTypes)
      if (tn.type == e.type) j["type"] = tn.name;
    if (IsPointer(e.type)) {
      // The mouse pointer is left implicit; on reading, ParseEvent then keeps ScriptEvent's
      // default.
      if (e.pointer != kMousePointer) j["pointer"] = e.pointer;
      if (e.hasPosition) {
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        j["units"] = e.units == ScriptUnits::World ? "world" : "design";
      }
    }
    if (e.type == InputEventType::KeyDown) j["key"] = KeyName(e.key, e.character);
    list.push_back(std::move(j));
  }
  return Json{{"events", std::move(list)}};
}

bool InputScript::Save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::trunc);
  if (out) out << ToJson().dump(1) << "\n";
  // One test covers both a file that did not open and a write the stream reported as failed.
  if (!out) {
    LogError(file.string() + ": cannot write the input recording");
    return false;
  }
  return true;
}

// ---- InputModule ----

InputModule::InputModule(IDisplay* display) : display_(display) {
  gInput = this;
}

InputModule::~InputModule() {
  if (recordingOn_) SaveRecording();
  // A newer module may have registered itself since; its registration must survive this one's
  // destruction.
  if (gInput == this) gInput = nullptr;
}

InputModule* InputModule::Find() {
  return gInput;
}

// Rewinds to the first event. The events must already be in time order, as they are not sorted
// here, and those whose time has passed are all applied in the next OnFrameBegin.
void InputModule::SetScript(InputScript script) {
  script_ = std::move(script);
  next_ = 0;
}

bool InputModule::LoadScript(const std::filesystem::path& file) {
  auto s = InputScript::Load(file);
  // On failure the script already in place carries on.
  if (!s) return false;
  SetScript(std::move(*s));
  LogInfo("replaying " + std::to_string(script_.events.size()) + " input events from " + file.string());
  return true;
}

// Drops what an earlier recording had gathered. Nothing is written until SaveRecording or the
// destructor runs.
void InputModule::StartRecording(const std::filesystem::path& file) {
  recordFile_ = file;
  recording_ = {};
  recordingOn_ = true;
}

// Writes everything recorded so far and keeps recording, so a later save replaces the file with a
// longer one.
bool InputModule::SaveRecording() {
  if (!recordingOn_) return false;
  return recording_.Save(recordFile_);
}

// `fromDisplay` decides two things: only display events are recorded, so a replay does not record
// itself, and only their y needs flipping.
void InputModule::Apply(const InputEvent& e, bool fromDisplay) {
  if (fromDisplay && recordingOn_) {
    ScriptEvent r;
    r.t = Time::time();
    r.type = e.type;
    r.pointer = e.pointer;
    r.key = e.key;
    r.character = e.character;
    // Design pixels keep the recording independent of the window size. ScreenToDesign expects y
    // up, hence the flip before the call.
    if (IsPointer(e.type)) {
      r.hasPosition = true;
      r.units = ScriptUnits::Design;
      // Display positions are frame pixels with y down, as design pixels are.
      r.position = ScreenToDesign({e.position.x, static_cast<float>(Screen::height()) - e.position.y});
    }
    // Repeats are left out because ScriptEvent gets no repeat mark and they would replay as fresh
    // presses. Key::Unknown has no name, so ParseEvent would refuse the saved event and with it
    // the whole file.
    bool repeatKey = e.type == InputEventType::KeyDown && (e.repeat || e.key == Key::Unknown);
    if (!repeatKey) recording_.events.push_back(r);
  }
  // Lifecycle events return here and never reach Input, though display ones have been recorded
  // above.
  switch (e.type) {
    case InputEventType::Quit:
      Application::Quit();
      return;
    case InputEventType::Paused:
      AppLifecycle::NotifyPause(true);
      return;
    case InputEventType::Resumed:
      AppLifecycle::NotifyPause(false);
      return;
    case InputEventType::FocusLost:
      AppLifecycle::NotifyFocusLost();
      return;
    default:
      break;
  }
  InputEvent fed = e;
  // Displays report y down; Input works with y up.
  if (fromDisplay && IsPointer(e.type)) fed.position.y = static_cast<float>(Screen::height()) - e.position.y;
  // Kept with y up, after the flip, for a scripted release that has no position.
  if (IsPointer(e.type)) lastPosition_[e.pointer] = fed.position;
  Input::Feed(fed);
}

void InputModule::OnFrameBegin(float) {
  if (display_) {
    // The size is set before any event is applied, because the y flip and the design conversion
    // both read Screen.
    const PixelSize window = display_->DrawableSize();
    Screen::SetWindowSize(window.width, window.height);
    polled_.clear();
    display_->PollEvents(polled_);
    for (const InputEvent& e : polled_) Apply(e, true);
  }
  float now = Time::time();
  // Applies every event that has come due, several in one frame if need be. The small tolerance
  // absorbs rounding: an event at 0.5 fires when the clock reads 0.499995.
  while (next_ < script_.events.size() && script_.events[next_].t <= now + 1e-5f) {
    const ScriptEvent& s = script_.events[next_++];
    InputEvent e;
    e.type = s.type;
    e.pointer = s.pointer;
    e.key = s.key;
    e.character = s.character;
    if (IsPointer(s.type)) {
      if (!s.hasPosition) {
        auto it = lastPosition_.find(s.pointer);
        // A pointer that has not been seen before has no entry, so Input's current position stands
        // in.
        e.position = it != lastPosition_.end() ? it->second : Input::PointerPosition();
      } else if (s.units == ScriptUnits::World) {
        Camera* cam = Camera::main();
        if (!cam) {
          if (!warnedNoCamera_)
            LogError("input script: a world-unit event needs a main camera; such events are dropped");
          warnedNoCamera_ = true;
          // next_ has already advanced, so the event is dropped, not retried once a camera exists.
          continue;
        }
        e.position = cam->WorldToScreenPoint(s.position);
      } else if (s.units == ScriptUnits::Screen) {
        // Taken as y-up pixels, since Apply does not flip scripted events. ParseEvent accepts only
        // design and world, so these units come from a script built in code.
        e.position = s.position;
      } else {
        e.position = DesignToScreen(s.position);
      }
    }
    Apply(e, false);
  }
  // Comes after both sources, so display and scripted events are all fed before Input begins the
  // frame.
  Input::BeginFrame();
}

}  // namespace engine
