#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "../../support/ChildProcess.h"
#include "engine/base/Log.h"
#include "engine/gfx/Display.h"

namespace engine {
namespace {

TEST(Display, LetterboxKeepsTheAspectAndMapsPointsBack) {
  struct Case {
    PixelSize window, content;
    Rect expected;
  };
  // The content is scaled by the smaller of the two side ratios and centred. For 540x1200 and
  // 1080x1920 that is 0.5, giving 540x960 with (1200 - 960) / 2 = 120 above it. A window with a
  // zero side gives an empty rectangle.
  const Case cases[] = {
      {{540, 960}, {540, 960}, {0, 0, 540, 960}},
      {{1000, 960}, {540, 960}, {230, 0, 540, 960}},    // wide window: bars left and right
      {{540, 1200}, {1080, 1920}, {0, 120, 540, 960}},  // tall window: bars top and bottom
      {{0, 100}, {540, 960}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LetterboxRect(c.window, c.content), c.expected);
  }
  // Window centre -> content centre; the bar left of the picture maps to negative x.
  EXPECT_EQ(WindowToContent({500, 480}, {1000, 960}, {540, 960}), Vec2(270, 480));
  // The picture is drawn at half size from y = 120, so window y 600 becomes (600 - 120) / 0.5 =
  // 960.
  EXPECT_EQ(WindowToContent({0, 600}, {540, 1200}, {1080, 1920}), Vec2(0, 960));
  EXPECT_LT(WindowToContent({100, 480}, {1000, 960}, {540, 960}).x, 0);
}

// A window of `points` (what SDL reports pointer positions in) on a screen with `scale` pixels per
// point: the frame is drawn at the drawable's pixels in the shape FrameSizeFor picks, letterboxed
// only where the shape asks for it, and a pointer at the window point where a frame pixel is shown
// maps back to that pixel.
TEST(Display, FramesFillTheDrawableAndPointersLandOnWhatIsDrawnAtEveryScale) {
  struct Case {
    const char* name;
    PixelSize points;
    PixelSize frame1, frame15, frame2, frame3;  // the frame at scales 1, 1.5, 2 and 3
  };
  const Case cases[] = {
      {"9:16 window", {540, 960}, {540, 960}, {810, 1440}, {1080, 1920}, {1620, 2880}},
      {"tall phone 390x844", {390, 844}, {390, 844}, {585, 1266}, {780, 1688}, {1170, 2532}},
      {"wide window: 9:16 of its height", {1000, 960}, {540, 960}, {810, 1440}, {1080, 1920}, {1620, 2880}},
      {"taller than 9:21: 9:21 of its width", {300, 800}, {300, 700}, {450, 1050}, {600, 1400}, {900, 2100}},
  };
  const float scales[] = {1.0f, 1.5f, 2.0f, 3.0f};
  for (const Case& c : cases) {
    const PixelSize expected[] = {c.frame1, c.frame15, c.frame2, c.frame3};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scales[i]));
      const PixelSize drawable{static_cast<int>(std::lround(c.points.width * scales[i])),
                               static_cast<int>(std::lround(c.points.height * scales[i]))};
      const PixelSize frame = FrameSizeFor(drawable);
      EXPECT_EQ(frame, expected[i]);
      // The frame is shown 1:1, centred: bars exactly where the drawable is larger.
      const Rect box = LetterboxRect(drawable, frame);
      EXPECT_EQ(box.w, frame.width);
      EXPECT_EQ(box.h, frame.height);
      EXPECT_EQ(box.x, (drawable.width - frame.width) / 2);
      EXPECT_EQ(box.y, (drawable.height - frame.height) / 2);
      const Vec2 pixels[] = {{0, 0}, {frame.width * 0.5f, frame.height * 0.5f}, {frame.width - 1.0f, 17.0f}};
      for (Vec2 p : pixels) {
        const Vec2 point{(box.x + p.x) * c.points.width / drawable.width,
                         (box.y + p.y) * c.points.height / drawable.height};
        const Vec2 back = WindowPointToContent(point, c.points, drawable, frame);
        EXPECT_NEAR(back.x, p.x, 0.01f);
        EXPECT_NEAR(back.y, p.y, 0.01f);
      }
    }
  }
  // A page's size rounded to device pixels may come out a pixel off the shape: no hairline bar.
  EXPECT_EQ(FrameSizeFor({1217, 2160}), (PixelSize{1217, 2160}));
  EXPECT_EQ(FrameSizeFor({1300, 2160}), (PixelSize{1215, 2160}));
  EXPECT_EQ(FrameSizeFor({0, 960}), PixelSize{});
  // A frame drawn before a resize still maps through the letterbox of the new drawable.
  EXPECT_EQ(WindowPointToContent({270, 480}, {540, 960}, {1080, 1920}, {540, 960}), Vec2(270, 480));
}

TEST(Display, NullDisplayQueuesEventsAndCountsFrames) {
  NullDisplay display({540, 960}, true);
  InputEvent e;
  e.type = InputEventType::PointerDown;
  e.position = {10, 20};
  display.Push(e);
  std::vector<InputEvent> events;
  display.PollEvents(events);
  // The second poll must add nothing and must also leave the earlier event in the vector: polling
  // appends, and it empties the queue.
  display.PollEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].position, Vec2(10, 20));
  display.Present(Image(4, 4, {1, 2, 3, 255}));
  EXPECT_EQ(display.PresentCount(), 1);
  EXPECT_EQ(display.LastFrame().Get(3, 3), (Rgba8{1, 2, 3, 255}));
}

using testsupport::RunInChild;

// Returns 1 from the enclosing lambda, so the failure travels to the parent as the child's result
// and the details go to stderr. It fits only functions that return int.
#define CHILD_CHECK(cond)                                                     \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      return 1;                                                               \
    }                                                                         \
  } while (0)

// Needs an X server (e.g. `Xvfb :99 &` and DISPLAY=:99); skipped without one.
TEST(Display, SdlWindowPresentsAndMapsInputThroughTheLetterbox) {
  int code = RunInChild([] {
    DisplayOptions opt;
    opt.hidden = true;
    opt.windowSize = {540, 960};
    auto display = CreateSdlDisplay(opt);
    // 77 is distinct from both 0 and 1, so the parent can tell a skip from a pass or a failure.
    if (!display) return 77;
    PixelSize win = display->WindowSize();
    CHILD_CHECK(win.width > 0 && win.height > 0);
    // A 1080x1920 framebuffer: pointer positions come back in its pixels.
    display->Present(Image(1080, 1920, {200, 30, 30, 255}));
    std::vector<InputEvent> events;
    display->PollEvents(events);  // window setup noise
    events.clear();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = win.width / 4;
    e.button.y = win.height / 2;
    SDL_PushEvent(&e);
    SDL_Event touch{};  // SDL's mouse copy of a touch must not become a second pointer
    touch = e;
    touch.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&touch);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, so 0.5 and 0.5 must land on the
    // content's centre, (540, 960).
    f.tfinger.fingerId = 12345;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.5f;
    SDL_PushEvent(&f);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&k);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    display->PollEvents(events);

    std::vector<InputEvent> downs;
    bool escape = false, quit = false;
    for (const InputEvent& ev : events) {
      if (ev.type == InputEventType::PointerDown) downs.push_back(ev);
      escape |= ev.type == InputEventType::KeyDown && ev.key == Key::Escape;
      quit |= ev.type == InputEventType::Quit;
    }
    // Three pointer events went in: mouse, the mouse copy of a touch, and finger. Only the copy
    // may be dropped.
    CHILD_CHECK(downs.size() == 2);
    Vec2 expected = WindowToContent({win.width / 4.0f, win.height / 2.0f}, win, {1080, 1920});
    CHILD_CHECK(downs[0].pointer == kMousePointer);
    CHILD_CHECK(std::fabs(downs[0].position.x - expected.x) < 0.01f);
    CHILD_CHECK(std::fabs(downs[0].position.y - expected.y) < 0.01f);
    // The finger was pushed with id 12345, so this also checks that raw SDL ids are turned into
    // small pointer numbers.
    CHILD_CHECK(downs[1].pointer == 1);
    CHILD_CHECK(std::fabs(downs[1].position.x - 540) < 1 && std::fabs(downs[1].position.y - 960) < 1);
    CHILD_CHECK(escape && quit);
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "no video device";
  EXPECT_EQ(code, 0);
}

TEST(Display, NoVideoDeviceGivesNullAndOneInfoLine) {
  int code = RunInChild([] {
    // Set inside the child, so the bad driver name does not reach the other tests.
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    LogCapture log;
    auto display = CreateSdlDisplay();
    CHILD_CHECK(display == nullptr);
    CHILD_CHECK(log.Contains("headless"));
    CHILD_CHECK(log.Errors() == 0);
    return 0;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace engine
