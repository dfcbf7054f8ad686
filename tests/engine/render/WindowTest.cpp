// The render test scene of the app (assets/Scenes/RenderTest.json), headless and in a real window.
// The window half needs an X server (e.g. `Xvfb :99 &` and DISPLAY=:99) and is skipped without one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "../../support/ChildProcess.h"
#include "RenderTestSupport.h"
#include "engine/base/Log.h"

namespace rendertest {
namespace {

// The same gesture for both runs: a press, a drag across the screen, a release (frame pixels of the
// 540 x 960 window, y down as displays report them).
struct Step {
  int frame;
  InputEventType type;
  Vec2 position;
};
std::vector<Step> Gesture() {
  std::vector<Step> steps{{5, InputEventType::PointerDown, {120, 620}}};
  for (int i = 1; i <= 16; ++i)
    steps.push_back({5 + i, InputEventType::PointerMove, {120.0f + 18.0f * i, 620.0f - 6.0f * i}});
  steps.push_back({22, InputEventType::PointerUp, {408, 524}});
  return steps;
}
constexpr int kFrames = 30;

// Runs the scene for kFrames frames with `push` delivering each step before its frame, and returns
// the last frame; `atEnd` runs after it, while the display still lives.
Image RunScene(std::unique_ptr<IDisplay> display, IDisplay* poll,
               const std::function<void(const Step&)>& push, const std::function<void()>& atEnd = {}) {
  Screen::SetSize(540, 960);
  Image last;
  {
    Engine engine(EngineConfig{true, 3});
    engine.AddModule(std::make_unique<InputModule>(poll));
    engine.AddModule(std::make_unique<RenderModule>(std::move(display)));
    engine.LoadScene("RenderTest");
    std::vector<Step> steps = Gesture();
    for (int f = 1; f <= kFrames; ++f) {
      for (const Step& s : steps)
        if (s.frame == f) push(s);
      engine.RunFrame(kFrame);
    }
    last = RenderModule::Find()->LastFrame();
    if (atEnd) atEnd();
  }
  ClearRenderAssetCache();
  return last;
}

Image RunHeadless() {
  auto display = std::make_unique<NullDisplay>(PixelSize{540, 960});
  NullDisplay* raw = display.get();
  return RunScene(std::move(display), raw, [raw](const Step& s) {
    InputEvent e;
    e.type = s.type;
    e.position = s.position;
    raw->Push(e);
  });
}

TEST(RenderTestScene, LoadsCleanlyAndReactsToTheGesture) {
  LogCapture log;
  Image frame = RunHeadless();
  EXPECT_EQ(log.Errors(), 0) << log.Text();
  ASSERT_EQ(frame.Width(), 540);
  ASSERT_EQ(frame.Height(), 960);
  if (const char* dump = std::getenv("SKYHOOK_RENDER_DUMP")) frame.SavePng(dump);
  // 50 px per world unit, the camera at the origin: world (x, y) is pixel (270 + 50x, 480 - 50y).
  EXPECT_EQ(frame.Get(5, 5), (Rgba8{0x9F, 0xD3, 0xF0, 255}));                       // sky
  EXPECT_EQ(frame.Get(270, 480 + 50 * 8), (Rgba8{0x6D, 0xBB, 0x5A, 255}));          // terrain at (0, -8)
  EXPECT_EQ(frame.Get(270 + 130, 480 + 170 - 30), (Rgba8{0xB8, 0xC0, 0xCC, 255}));  // the saw at (2.6, -3.4)
  // The cursor followed the pointer to the release point, and the sketch line runs along the drag.
  EXPECT_EQ(frame.Get(408, 524), (Rgba8{0xF6, 0xC4, 0x45, 255}));
  Rgba8 onLine = frame.Get(120 + 18 * 8, 620 - 6 * 8);
  EXPECT_LT(onLine.r, 0x70) << int(onLine.r);
  EXPECT_LT(onLine.g, 0x80);
}

using testsupport::RunInChild;

// The window shows exactly the frame a headless run draws, with the mouse going through SDL.
TEST(RenderTestScene, WindowShowsTheHeadlessFrame) {
  int code = RunInChild([] {
    Image headless = RunHeadless();
    // The frame is copied into the window's own surface, which can be read back.
    DisplayOptions options;
    options.resizable = false;
    auto display = CreateSdlDisplay(options);
    if (!display) return 77;
    IDisplay* raw = display.get();
    if (!(raw->WindowSize() == PixelSize{540, 960})) {
      std::fprintf(stderr, "window is %dx%d, not 540x960\n", raw->WindowSize().width,
                   raw->WindowSize().height);
      return 77;
    }
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    if (!window) return 2;
    Image shown(540, 960);
    bool read = false;
    Image drawn = RunScene(
        std::move(display), raw,
        [](const Step& s) {
          SDL_Event e{};
          if (s.type == InputEventType::PointerMove) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = static_cast<int>(s.position.x);
            e.motion.y = static_cast<int>(s.position.y);
            e.motion.state = SDL_BUTTON_LMASK;
          } else {
            e.type = s.type == InputEventType::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = s.type == InputEventType::PointerDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(s.position.x);
            e.button.y = static_cast<int>(s.position.y);
          }
          SDL_PushEvent(&e);
        },
        [&] {
          SDL_Surface* surface = SDL_GetWindowSurface(window);
          read = surface && surface->w == 540 && surface->h == 960 &&
                 SDL_ConvertPixels(540, 960, surface->format->format, surface->pixels, surface->pitch,
                                   SDL_PIXELFORMAT_RGBA32, shown.Pixels(), 540 * 4) == 0;
        });
    if (!read) {
      std::fprintf(stderr, "cannot read the window back: %s\n", SDL_GetError());
      return 2;
    }
    if (const char* dump = std::getenv("SKYHOOK_WINDOW_DUMP")) shown.SavePng(dump);
    int drawnDiffers = 0, shownDiffers = 0;
    for (int i = 0; i < 540 * 960; ++i) {
      drawnDiffers += drawn.Pixels()[i] != headless.Pixels()[i];
      // The window has no alpha of its own: compare colours.
      shownDiffers += (shown.Pixels()[i] & 0xFFFFFFu) != (headless.Pixels()[i] & 0xFFFFFFu);
    }
    if (drawnDiffers || shownDiffers) {
      std::fprintf(stderr, "pixels differ: %d in the drawn frame, %d in the window\n", drawnDiffers,
                   shownDiffers);
      return 1;
    }
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "no video device";
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace rendertest
