#include "engine/render/InputModule.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"

namespace engine {

namespace {

InputModule* gInput = nullptr;

struct TypeName {
  const char* name;
  InputEventType type;
};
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

bool KeyFromName(const std::string& name, Key& key, char& character) {
  character = 0;
  for (const KeyNameEntry& k : kKeys)
    if (name == k.name) {
      key = k.key;
      return true;
    }
  if (name.size() == 1) {
    char c = name[0];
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

std::string KeyName(Key key, char character) {
  if (key == Key::Character) return character ? std::string(1, character) : std::string();
  for (const KeyNameEntry& k : kKeys)
    if (k.key == key) return k.name;
  return {};
}

Vec2 DesignToScreen(Vec2 design) {
  float sx = static_cast<float>(Screen::width()) / static_cast<float>(kDesignSize.width);
  float sy = static_cast<float>(Screen::height()) / static_cast<float>(kDesignSize.height);
  return {design.x * sx, (static_cast<float>(kDesignSize.height) - design.y) * sy};
}

Vec2 ScreenToDesign(Vec2 screen) {
  float sx = static_cast<float>(kDesignSize.width) / static_cast<float>(Screen::width());
  float sy = static_cast<float>(kDesignSize.height) / static_cast<float>(Screen::height());
  return {screen.x * sx, static_cast<float>(kDesignSize.height) - screen.y * sy};
}

// ---- InputScript ----

std::optional<InputScript> InputScript::Parse(const Json& data, const std::string& name) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::optional<InputScript> {
    LogError(name + ": " + where + ": " + what + "; the input script is not replayed");
    return std::nullopt;
  };
  if (!data.is_object() || !data.contains("events") || !data["events"].is_array())
    return fail("/", "an input script needs an \"events\" list");
  InputScript script;
  const Json& events = data["events"];
  for (size_t i = 0; i < events.size(); ++i) {
    const Json& e = events[i];
    std::string where = "/events/" + std::to_string(i);
    if (!e.is_object()) return fail(where, "an event must be an object");
    ScriptEvent ev;
    if (!e.contains("t") || !JsonToFloat(e["t"], ev.t) || !(ev.t >= 0.0f))
      return fail(where, "\"t\" must be game seconds >= 0");
    if (!e.contains("type") || !e["type"].is_string()) return fail(where, "\"type\" is missing");
    std::string type = e["type"].get<std::string>();
    bool known = false;
    for (const TypeName& tn : kTypes)
      if (type == tn.name) {
        ev.type = tn.type;
        known = true;
      }
    if (!known) return fail(where, "unknown type '" + type + "'");
    if (e.contains("pointer")) {
      if (!e["pointer"].is_number_integer() || !JsonToInt(e["pointer"], ev.pointer) || ev.pointer < 0)
        return fail(where, "\"pointer\" must be a whole number >= 0");
    }
    if (IsPointer(ev.type)) {
      bool hasX = e.contains("x"), hasY = e.contains("y");
      if (hasX != hasY) return fail(where, "a position needs both \"x\" and \"y\"");
      if (hasX) {
        if (!JsonToFloat(e["x"], ev.position.x) || !JsonToFloat(e["y"], ev.position.y))
          return fail(where, "\"x\" and \"y\" must be numbers in range");
        ev.hasPosition = true;
      } else if (ev.type != InputEventType::PointerUp) {
        return fail(where, "'" + type + "' needs \"x\" and \"y\"");
      }
      std::string units = "design";
      if (e.contains("units")) {
        if (!e["units"].is_string()) return fail(where, "\"units\" must be a text");
        units = e["units"].get<std::string>();
      }
      if (units == "design")
        ev.units = ScriptUnits::Design;
      else if (units == "world")
        ev.units = ScriptUnits::World;
      else
        return fail(where, "unknown units '" + units + "' (design or world)");
    }
    if (ev.type == InputEventType::KeyDown) {
      if (!e.contains("key") || !e["key"].is_string() ||
          !KeyFromName(e["key"].get<std::string>(), ev.key, ev.character))
        return fail(where, "\"key\" must name a key (Escape, Enter, a letter, ...)");
    }
    script.events.push_back(ev);
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  Json data;
  if (!Assets::ReadJsonFile(file, data)) {
    LogError(file.string() + ": the input script cannot be read; nothing is replayed");
    return std::nullopt;
  }
  try {
    return Parse(data, file.string());
  } catch (const std::exception& e) {
    LogError(file.string() + ": " + e.what() + "; the input script is not replayed");
    return std::nullopt;
  }
}

Json InputScript::ToJson() const {
  Json list = Json::array();
  for (const ScriptEvent& e : events) {
    Json j;
    j["t"] = e.t;
    for (const TypeName& tn : kTypes)
      if (tn.type == e.type) j["type"] = tn.name;
    if (IsPointer(e.type)) {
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
  if (gInput == this) gInput = nullptr;
}

InputModule* InputModule::Find() {
  return gInput;
}

void InputModule::SetScript(InputScript script) {
  script_ = std::move(script);
  next_ = 0;
}

bool InputModule::LoadScript(const std::filesystem::path& file) {
  auto s = InputScript::Load(file);
  if (!s) return false;
  SetScript(std::move(*s));
  LogInfo("replaying " + std::to_string(script_.events.size()) + " input events from " + file.string());
  return true;
}

void InputModule::StartRecording(const std::filesystem::path& file) {
  recordFile_ = file;
  recording_ = {};
  recordingOn_ = true;
}

bool InputModule::SaveRecording() {
  if (!recordingOn_) return false;
  return recording_.Save(recordFile_);
}

void InputModule::Apply(const InputEvent& e, bool fromDisplay) {
  if (fromDisplay && recordingOn_) {
    ScriptEvent r;
    r.t = Time::time();
    r.type = e.type;
    r.pointer = e.pointer;
    r.key = e.key;
    r.character = e.character;
    if (IsPointer(e.type)) {
      r.hasPosition = true;
      r.units = ScriptUnits::Design;
      // Display positions are frame pixels with y down, as design pixels are.
      r.position = ScreenToDesign({e.position.x, static_cast<float>(Screen::height()) - e.position.y});
    }
    bool repeatKey = e.type == InputEventType::KeyDown && (e.repeat || e.key == Key::Unknown);
    if (!repeatKey) recording_.events.push_back(r);
  }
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
  if (IsPointer(e.type)) lastPosition_[e.pointer] = fed.position;
  Input::Feed(fed);
}

void InputModule::OnFrameBegin(float) {
  if (display_) {
    const PixelSize window = display_->DrawableSize();
    Screen::SetWindowSize(window.width, window.height);
    polled_.clear();
    display_->PollEvents(polled_);
    for (const InputEvent& e : polled_) Apply(e, true);
  }
  float now = Time::time();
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
        e.position = it != lastPosition_.end() ? it->second : Input::PointerPosition();
      } else if (s.units == ScriptUnits::World) {
        Camera* cam = Camera::main();
        if (!cam) {
          if (!warnedNoCamera_)
            LogError("input script: a world-unit event needs a main camera; such events are dropped");
          warnedNoCamera_ = true;
          continue;
        }
        e.position = cam->WorldToScreenPoint(s.position);
      } else if (s.units == ScriptUnits::Screen) {
        e.position = s.position;
      } else {
        e.position = DesignToScreen(s.position);
      }
    }
    Apply(e, false);
  }
  Input::BeginFrame();
}

}  // namespace engine
