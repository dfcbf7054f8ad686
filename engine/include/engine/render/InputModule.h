#pragma once
// The input phase: each frame (modules' OnFrameBegin) the input module takes the display's events
// and the input script's events due by this frame's game time, feeds them to Input (frame pixels,
// y up), reports pause/resume to AppLifecycle and turns a quit event into Application::Quit().
//
// Input scripts (--input FILE) and recordings (--record FILE) share one JSON format:
//   {"events": [
//     {"t": 1.5, "type": "down", "x": 540, "y": 900, "units": "design"},
//     {"t": 1.6, "type": "move", "x": 3.2, "y": -1, "units": "world"},
//     {"t": 2.0, "type": "up"},
//     {"t": 3, "type": "key", "key": "Escape"},
//     {"t": 4, "type": "pause"}, {"t": 5, "type": "resume"}, {"t": 9, "type": "quit"}]}
// "t" is game seconds; an event is applied in the first frame whose game time reaches it. Types:
// down, move, up, key, pause, resume, quit. Positions: "design" (the default) are pixels of the
// 1080 x 1920 design screen with the origin at the TOP-left and y down, as people read screens;
// they are scaled to the frame per axis. "world" are world units through the main camera at the
// time the event is applied. "up" without a position keeps the pointer where it is. "pointer"
// (optional, default 0 = the mouse; 1, 2, ... are fingers) picks the pointer. Keys: Escape, Enter,
// Space, Backspace, Tab, Left, Right, Up, Down, F1..F12, or one letter or digit.
// A script that cannot be read or has any bad event logs one error line and replays nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/InputEvent.h"

namespace engine {

enum class ScriptUnits { Design, World, Screen };

struct ScriptEvent {
  float t = 0.0f;
  InputEventType type = InputEventType::PointerMove;
  bool hasPosition = false;
  Vec2 position;  // in `units`; Screen = frame pixels, y up (used internally)
  ScriptUnits units = ScriptUnits::Design;
  int pointer = kMousePointer;
  Key key = Key::Unknown;
  char character = 0;
};

struct InputScript {
  // Bounds of a script file: Load reads it one event at a time, so a script takes memory for its
  // text and its events only (about 40 bytes an event), never a whole JSON tree.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxEvents = 1000000;

  std::vector<ScriptEvent> events;  // sorted by time (stable)

  // Null (with one error line naming `name` and the bad event) when anything is wrong.
  static std::optional<InputScript> Parse(const Json& data, const std::string& name);
  static std::optional<InputScript> Load(const std::filesystem::path& file);
  Json ToJson() const;
  bool Save(const std::filesystem::path& file) const;
};

// Design pixels (1080 x 1920, y down) <-> frame pixels (Screen, y up).
Vec2 DesignToScreen(Vec2 design);
Vec2 ScreenToDesign(Vec2 screen);
// Key names of the script format ("Escape", "a", "F3"); Unknown / empty for anything else.
bool KeyFromName(const std::string& name, Key& key, char& character);
std::string KeyName(Key key, char character);

class InputModule final : public EngineModule {
 public:
  // `display` (may be null) must outlive the module; its events are polled every frame.
  explicit InputModule(IDisplay* display = nullptr);
  ~InputModule() override;  // writes the recording, if one was started

  static InputModule* Find();

  // Replays `script` from now on (replacing any other). LoadScript: false when the file is bad.
  void SetScript(InputScript script);
  bool LoadScript(const std::filesystem::path& file);
  bool ScriptFinished() const { return next_ >= script_.events.size(); }

  // Records every event taken from the display (in design pixels) to `file`, written when the
  // module goes away or on SaveRecording().
  void StartRecording(const std::filesystem::path& file);
  bool SaveRecording();
  const InputScript& Recording() const { return recording_; }

  void OnFrameBegin(float realDelta) override;

 private:
  void Apply(const InputEvent& e, bool fromDisplay);
  IDisplay* display_;
  InputScript script_;
  size_t next_ = 0;
  std::filesystem::path recordFile_;
  InputScript recording_;
  bool recordingOn_ = false;
  std::vector<InputEvent> polled_;
  bool warnedNoCamera_ = false;
  std::map<int, Vec2> lastPosition_;  // per pointer, frame pixels with y up
};

}  // namespace engine
