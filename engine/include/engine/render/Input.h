#pragma once
// The player's input as components read it, updated once per frame in the input phase.
// Positions are screen pixels of the game's frame (Screen::width() x Screen::height()), origin at
// the bottom-left, y up (the usual screen-to-world convention).
#include <vector>

#include "engine/base/Math.h"
#include "engine/gfx/InputEvent.h"

namespace engine {

struct Screen {
  static int width();
  static int height();
  // The frame's size in pixels (the window's framebuffer or the headless image). Tests may set it.
  static void SetSize(int width, int height);
  // The window's client size in pixels, which the frame is letterboxed into: the input module
  // follows the display's window every frame (resizes included). Without a window (headless, or
  // before a display reported one) it is the frame's size.
  static int windowWidth();
  static int windowHeight();
  static void SetWindowSize(int width, int height);  // <= 0: follow the frame again
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct Input {
  // The primary pointer: the left mouse button or the first touch.
  static bool GetPointerDown();   // went down this frame
  static bool GetPointer();       // is held
  static bool GetPointerUp();     // was released this frame
  static Vec2 PointerPosition();  // last known position (also while not held)
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Keys this frame; Key::Escape is the phone's back button.
  static bool GetKeyDown(Key key);
  // Every key press of this frame in arrival order (characters for text fields).
  static const std::vector<InputEvent>& KeyEvents();
  // A modal layer above the game (a full-screen ad) took this frame's input: for the rest of the
  // frame nothing reads a press, hold, release, touch or key, and the pointers down now are
  // forgotten (their later moves and releases are dropped; the next press starts afresh). The
  // position is kept.
  static void SwallowFrame();

  // Fed by the input module (window events, input scripts) and by tests: events of the coming
  // frame, positions already in frame pixels with y up.
  static void Feed(const InputEvent& e);
  // Called by the input module at the start of each frame: applies fed events, clears the
  // per-frame flags.
  static void BeginFrame();
  static void ResetForTests();
};

}  // namespace engine
