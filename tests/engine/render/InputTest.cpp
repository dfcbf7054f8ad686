/*
 * Drives input one engine frame at a time and compares the static Input state with expected
 * values, for scripted events, events fed directly and events from the display. Events are queued
 * first, then Frames() runs the engine, then the state is read; the down and up flags must be read
 * before the next frame because they last only one. The last test records display events, then
 * replays the file on a rebuilt engine.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"

namespace rendertest {
namespace {

struct FrameState {
  bool down, held, up;
  Vec2 position;
  bool escape;
};

class InputScriptTest : public RenderFixture {
 protected:
  FrameState State() const {
    return {Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), Input::PointerPosition(),
            Input::GetKeyDown(Key::Escape)};
  }
  // Runs a frame before reading each entry, so expected[0] describes the first frame after the
  // call. Positions get a tolerance because they come from float scaling.
  void Expect(const std::vector<FrameState>& expected) {
    for (size_t i = 0; i < expected.size(); ++i) {
      Frames();
      SCOPED_TRACE("frame " + std::to_string(i + 1) + " at t=" + std::to_string(Time::time()));
      FrameState s = State(), e = expected[i];
      EXPECT_EQ(s.down, e.down);
      EXPECT_EQ(s.held, e.held);
      EXPECT_EQ(s.up, e.up);
      EXPECT_NEAR(s.position.x, e.position.x, 0.01f);
      EXPECT_NEAR(s.position.y, e.position.y, 0.01f);
      EXPECT_EQ(s.escape, e.escape);
    }
  }
};

// Frame n runs at game time n/60. Design pixels (1080 x 1920, y down) land on the 100 x 200 frame
// with y up; world units go through the main camera (origin, 10 px per unit).
TEST_F(InputScriptTest, PressDragReleaseLandPerFrame) {
  AddCamera();
  // An event shows in the first frame whose time has reached it: 0.06 is past frame 3 (0.05), so
  // it lands in frame 4 (0.0667). Design point (270, 480) scales to 25 across and 50 down, which
  // is y = 150 counted from the bottom. World point (2, -3) becomes 50 + 20 = 70 and 100 - 30 =
  // 70.
  auto script = InputScript::Parse(Json::parse(R"({"events": [
      {"t": 0.05, "type": "down", "x": 540, "y": 960},
      {"t": 0.06, "type": "move", "x": 270, "y": 480, "units": "design"},
      {"t": 0.07, "type": "move", "x": 2, "y": -3, "units": "world"},
      {"t": 0.09, "type": "up"},
      {"t": 0.11, "type": "key", "key": "Escape"},
      {"t": 0.11, "type": "down", "x": 0, "y": 1920},
      {"t": 0.11, "type": "up", "x": 1080, "y": 0}]})"),
                                   "press.json");
  ASSERT_TRUE(script.has_value());
  input_->SetScript(*script);
  Expect({
      {false, false, false, {0, 0}, false},      // 1/60
      {false, false, false, {0, 0}, false},      // 2/60
      {true, true, false, {50, 100}, false},     // 3/60 = 0.05: the press
      {false, true, false, {25, 150}, false},    // 4/60: dragged to the design point
      {false, true, false, {70, 70}, false},     // 5/60: the world point (2, -3)
      {false, false, true, {70, 70}, false},     // 6/60: released where it was
      {true, false, true, {100, 200}, true},     // 7/60: a tap inside one frame and the back key
      {false, false, false, {100, 200}, false},  // flags last one frame
  });
  EXPECT_TRUE(input_->ScriptFinished());
}

TEST_F(InputScriptTest, BadScriptsLogOneLineAndReplayNothing) {
  // Each entry breaks one rule, such as a missing or negative time, an unknown type or a missing
  // coordinate. The entry with the unknown key starts with a valid event, so one bad event must
  // reject the whole script.
  const char* bad[] = {
      R"([1, 2])",
      R"({"events": {}})",
      R"({"events": [{"type": "down", "x": 1, "y": 2}]})",
      R"({"events": [{"t": -1, "type": "down", "x": 1, "y": 2}]})",
      R"({"events": [{"t": 1, "type": "tap", "x": 1, "y": 2}]})",
      R"({"events": [{"t": 1, "type": "down", "x": 1}]})",
      R"({"events": [{"t": 1, "type": "move"}]})",
      R"({"events": [{"t": 1, "type": "down", "x": "a", "y": 2}]})",
      R"({"events": [{"t": 1, "type": "down", "x": 1, "y": 2, "units": "inches"}]})",
      R"({"events": [{"t": 0, "type": "down", "x": 1, "y": 2}, {"t": 1, "type": "key", "key": "Hyper"}]})",
      R"({"events": [{"t": 1, "type": "down", "x": 1, "y": 2, "pointer": -1}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // A new capture for each script keeps the count of one error from including earlier entries.
    LogCapture log;
    EXPECT_FALSE(InputScript::Parse(Json::parse(text), "bad.json").has_value());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("bad.json"));
  }
  // A file that cannot be read, and one with a bad event after good ones: nothing is replayed.
  std::filesystem::path file = AssetsDir() / "script.json";
  std::ofstream(file) << R"({"events": [{"t": 0, "type": "down", "x": 1, "y": 2}, {"t": 1, "type": "hop"}]})";
  LogCapture log;
  EXPECT_FALSE(input_->LoadScript(AssetsDir() / "missing.json"));
  EXPECT_FALSE(input_->LoadScript(file));
  // Had the good press at t = 0 been kept, the pointer would be held by now.
  Frames(3);
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_TRUE(log.Contains("missing.json") && log.Contains("script.json"));
}

TEST_F(InputScriptTest, TouchesHavePhasesAndMultiTouchCanBeSwitchedOff) {
  // Goes straight to Input, past the display and the script, so positions are already frame pixels
  // with y up and come back unchanged.
  auto fed = [](InputEventType type, int pointer, Vec2 p) {
    InputEvent e;
    e.type = type;
    e.pointer = pointer;
    e.position = p;
    Input::Feed(e);
  };
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch" : "single touch");
    Input::SetMultiTouchEnabled(multi);
    fed(InputEventType::PointerDown, 1, {10, 10});
    fed(InputEventType::PointerDown, 2, {80, 20});
    Frames();
    // With multi-touch off, the second finger's press adds no touch while the first is down.
    ASSERT_EQ(Input::TouchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 10));  // the first finger is the primary pointer
    fed(InputEventType::PointerMove, 1, {15, 12});
    Frames();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the movement since the last frame: (15, 12) - (10, 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 2));
    if (multi) {
      EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    }
    // A lifted touch stays listed for one frame as Ended and is gone in the next. The pointer
    // position then stays at (15, 12) instead of jumping to the second finger's (90, 20).
    fed(InputEventType::PointerUp, 1, {15, 12});
    fed(InputEventType::PointerMove, 2, {90, 20});  // the second finger never becomes primary
    Frames();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames();
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), Vec2(15, 12));
    EXPECT_EQ(Input::TouchCount(), multi ? 1 : 0);
    fed(InputEventType::PointerUp, 2, {90, 20});
    // One frame reports the lifted finger, the next drops it, so the second pass starts with no
    // touches.
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
  }
}

// Display events arrive with y down; they reach Input with y up, are recorded in design pixels, and
// the recording replays to the same states. Lifecycle events go to AppLifecycle and Application.
TEST_F(InputScriptTest, DisplayEventsAreRecordedAndReplayTheSame) {
  std::filesystem::path file = AssetsDir() / "recorded.json";
  input_->StartRecording(file);
  std::vector<bool> pauses;
  AppLifecycle::AddPauseListener([&](bool p) { pauses.push_back(p); });
  auto push = [&](InputEventType type, Vec2 p = {}) {
    InputEvent e;
    e.type = type;
    e.position = p;
    display_->Push(e);
  };
  std::vector<FrameState> seen;
  auto frame = [&] {
    Frames();
    seen.push_back({Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(),
                    Input::PointerPosition(), Input::GetKeyDown(Key::Escape)});
  };
  // An idle frame comes first, so the replay must reproduce when events happened and not just
  // their order.
  frame();
  push(InputEventType::PointerDown, {20, 150});
  frame();
  // Display y 150 on the 200-pixel-tall frame flips to 200 - 150 = 50.
  EXPECT_EQ(Input::PointerPosition(), Vec2(20, 50));
  push(InputEventType::PointerMove, {30, 140});
  push(InputEventType::Paused);
  // The repeated pause must not reach the listener, which ends up with a single true.
  push(InputEventType::Paused);
  frame();
  push(InputEventType::Resumed);
  push(InputEventType::PointerUp, {40, 130});
  InputEvent key;
  key.type = InputEventType::KeyDown;
  key.key = Key::Escape;
  display_->Push(key);
  frame();
  frame();
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Application::quitRequested());
  // Sent after the last sampled frame, so the quit has no entry in the states compared below.
  push(InputEventType::Quit);
  Frames();
  EXPECT_TRUE(Application::quitRequested());
  ASSERT_TRUE(input_->SaveRecording());

  // Loaded before TearDown, which deletes the assets folder holding the recording.
  auto replay = InputScript::Load(file);
  ASSERT_TRUE(replay.has_value());
  // Start again with a fresh engine and the recording as the script.
  TearDown();
  // Rebuilds the engine and points input_ at the new module, so the script must be set after this.
  SetUp();
  input_->SetScript(*replay);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    Frames();
    EXPECT_EQ(Input::GetPointerDown(), seen[i].down);
    EXPECT_EQ(Input::GetPointer(), seen[i].held);
    EXPECT_EQ(Input::GetPointerUp(), seen[i].up);
    EXPECT_NEAR(Input::PointerPosition().x, seen[i].position.x, 0.01f);
    EXPECT_NEAR(Input::PointerPosition().y, seen[i].position.y, 0.01f);
    EXPECT_EQ(Input::GetKeyDown(Key::Escape), seen[i].escape);
  }
}

}  // namespace
}  // namespace rendertest
