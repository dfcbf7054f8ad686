/*
 * Holds the frame size and turns a queue of input events into per-frame pointer, touch and key
 * state. Feed() only queues; BeginFrame() clears what lasted one frame and then applies the queue,
 * so queries give the same answers until the next BeginFrame() or SwallowFrame(). The first finger
 * down becomes the primary pointer, which drives the single-pointer queries.
 */
#include "engine/render/Input.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

int gWidth = 540;
int gHeight = 960;
int gWindowWidth = 0, gWindowHeight = 0;  // 0: the frame's size

struct TouchState {
  Touch touch;
  // Keeps a lifted touch visible, with phase Ended, for the rest of its frame; the next
  // BeginFrame() erases it.
  bool endedThisFrame = false;
};

struct InputState {
  std::vector<InputEvent> pending;
  std::vector<InputEvent> keys;
  std::map<int, TouchState> touches;  // by pointer id
  int primary = -1;                   // pointer id of the primary pointer while it is down
  int primaryTouch = -1;              // pointer id reported when multi-touch is off
  // down and up last one frame, held lasts from press to release. A press and release within one
  // frame set both down and up and leave held false.
  bool down = false, held = false, up = false;
  Vec2 position;
  bool multiTouch = true;
};

// The engine's input state (Engine::Context).
InputState& S() {
  return Engine::Get().Context<InputState>();
}

void ApplyEvent(InputState& s, const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
      s.keys.push_back(e);
      return;
    case InputEventType::PointerDown: {
      TouchState& t = s.touches[e.pointer];
      t.touch.fingerId = e.pointer;
      t.touch.position = e.position;
      t.touch.deltaPosition = {};
      t.touch.phase = TouchPhase::Began;
      t.endedThisFrame = false;
      // Further fingers are recorded as touches only, until the primary one lifts.
      if (s.primary < 0) {
        s.primary = e.pointer;
        s.primaryTouch = e.pointer;
        s.down = true;
        s.held = true;
        s.position = e.position;
      }
      return;
    }
    case InputEventType::PointerMove: {
      auto it = s.touches.find(e.pointer);
      // A move never creates a touch, so a pointer that is not down can only affect the position
      // below.
      if (it != s.touches.end() && !it->second.endedThisFrame) {
        Touch& t = it->second.touch;
        // Several moves in one frame add up: x going 10, 14, 20 gives a delta of 10.
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        // Began is kept, so a press followed by a move in the same frame is still seen as a press.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      }
      // A move of the primary pointer, or a hover of the mouse while nothing is held.
      if (e.pointer == s.primary || (s.primary < 0 && e.pointer == kMousePointer)) s.position = e.position;
      return;
    }
    case InputEventType::PointerUp: {
      auto it = s.touches.find(e.pointer);
      if (it != s.touches.end()) {
        Touch& t = it->second.touch;
        t.deltaPosition += e.position - t.position;
        t.position = e.position;
        t.phase = TouchPhase::Ended;
        it->second.endedThisFrame = true;
      }
      if (e.pointer == s.primary) {
        s.up = true;
        s.held = false;
        // primaryTouch stays set until the next BeginFrame(); otherwise the Ended touch would
        // vanish when multi-touch is off.
        s.primary = -1;
        s.position = e.position;
      }
      return;
    }
    default:
      return;  // lifecycle events are the input module's business
  }
}

// The touches come in order of pointer id, not of pressing. The pointers lead into the map and
// hold only until a touch is erased.
std::vector<const Touch*> VisibleTouches() {
  InputState& s = S();
  std::vector<const Touch*> out;
  for (auto& [id, t] : s.touches)
    if (s.multiTouch || id == s.primaryTouch) out.push_back(&t.touch);
  return out;
}

}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
void Screen::SetSize(int width, int height) {
  // At least 1, because the camera and the design conversions divide by these sizes.
  gWidth = std::max(1, width);
  gHeight = std::max(1, height);
}
int Screen::windowWidth() {
  return gWindowWidth > 0 && gWindowHeight > 0 ? gWindowWidth : gWidth;
}
int Screen::windowHeight() {
  return gWindowWidth > 0 && gWindowHeight > 0 ? gWindowHeight : gHeight;
}
void Screen::SetWindowSize(int width, int height) {
  // Both sizes are stored or neither, so the getters never mix a window width with a frame height.
  gWindowWidth = width > 0 && height > 0 ? width : 0;
  gWindowHeight = width > 0 && height > 0 ? height : 0;
}

bool Input::GetPointerDown() {
  return S().down;
}
bool Input::GetPointer() {
  return S().held;
}
bool Input::GetPointerUp() {
  return S().up;
}
Vec2 Input::PointerPosition() {
  return S().position;
}
int Input::TouchCount() {
  return static_cast<int>(VisibleTouches().size());
}
Touch Input::GetTouch(int index) {
  auto v = VisibleTouches();
  if (index < 0 || index >= static_cast<int>(v.size())) return {};
  // Hands out a copy, so the caller's Touch survives the next frame.
  return *v[index];
}
bool Input::MultiTouchEnabled() {
  return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  S().multiTouch = enabled;
}
bool Input::GetKeyDown(Key key) {
  for (const InputEvent& e : S().keys)
    if (e.key == key) return true;
  return false;
}
// The referenced list is refilled by BeginFrame(), so copy what must last longer.
const std::vector<InputEvent>& Input::KeyEvents() {
  return S().keys;
}

// Forgets fingers that are still down: their later moves and releases create no touch, and a new
// press is needed. Queued events, the last position and the multi-touch setting stay.
void Input::SwallowFrame() {
  InputState& s = S();
  s.down = s.up = s.held = false;
  s.keys.clear();
  s.touches.clear();
  s.primary = -1;
  s.primaryTouch = -1;
}

void Input::Feed(const InputEvent& e) {
  S().pending.push_back(e);
}

void Input::BeginFrame() {
  InputState& s = S();
  s.down = s.up = false;
  s.keys.clear();
  for (auto it = s.touches.begin(); it != s.touches.end();) {
    if (it->second.endedThisFrame) {
      if (it->first == s.primaryTouch) s.primaryTouch = -1;
      it = s.touches.erase(it);
      continue;
    }
    // The starting point for a held finger; a move among this frame's events changes it to Moved.
    // This must therefore come before the events are applied.
    it->second.touch.phase = TouchPhase::Stationary;
    it->second.touch.deltaPosition = {};
    ++it;
  }
  std::vector<InputEvent> events;
  events.swap(s.pending);
  for (const InputEvent& e : events) ApplyEvent(s, e);
  // The primary touch went up and was removed: the earliest remaining finger is not promoted, as a
  // second finger never becomes the drawing finger mid-gesture.
}

void Input::ResetForTests() {
  if (Engine::Exists()) S() = InputState{};  // a new engine starts with fresh input anyway
  Screen::SetWindowSize(0, 0);
}

}  // namespace engine
