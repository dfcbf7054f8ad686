// The SDL window: presents a software-drawn frame by copying it into the window's own surface (no
// GPU renderer: the frame is drawn in software anyway, and a GL context would cost tens of MB and a
// slow start on machines without a GPU driver) and turns SDL events into InputEvents in framebuffer
// coordinates. Frames are drawn at the window's size in the screen's pixels (DrawableSize), so a
// high-density screen gets every one of its pixels; pointer positions, which SDL reports in window
// units, are scaled to those pixels before they go through the letterbox.
//
// In the browser the window is the page's canvas. The page lays the canvas out (CSS pixels); its
// backing store is set here to that size times devicePixelRatio, and each frame is put into it
// from the game's own pixels. SDL's window surface would be the canvas's CSS size, drawn into the
// top-left corner of a larger backing store.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/gfx/Display.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// Letters and digits return Key::Character with the lower-case letter or digit in `character`; for
// other keys `character` stays 0 and only the returned Key matters. SDLK_c, for example, gives 'a'
// + 2 = 'c'. Keys with no mapping come back as Key::Unknown and are still reported by Translate.
Key MapKey(SDL_Keycode k, char& character) {
  character = 0;
  if (k >= SDLK_a && k <= SDLK_z) {
    character = static_cast<char>('a' + (k - SDLK_a));
    return Key::Character;
  }
  if (k >= SDLK_0 && k <= SDLK_9) {
    character = static_cast<char>('0' + (k - SDLK_0));
    return Key::Character;
  }
  // Works by offset, so Key::F1 to Key::F12 must stay consecutive and in order in the enum:
  // SDLK_F3 becomes Key::F1 + 2.
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Unknown;
  }
}

class SdlDisplay final : public IDisplay {
 public:
  SdlDisplay(SDL_Window* window, PixelSize framebuffer) : window_(window), framebuffer_(framebuffer) {}

  ~SdlDisplay() override {
    if (source_) SDL_FreeSurface(source_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

#ifdef __EMSCRIPTEN__
  void Present(const Image& frame) override {
    const PixelSize canvas = DrawableSize();
    if (!frame.Empty()) framebuffer_ = {frame.Width(), frame.Height()};
    const Rect box = LetterboxRect(canvas, framebuffer_);
    const bool bars = frame.Empty() || box.w != canvas.width || box.h != canvas.height;
    // The frame is shown unscaled at its letterbox place: the game draws it at the canvas's size
    // (FrameSizeFor), so a mismatch lasts only the one frame after a resize.
    const int x = static_cast<int>((canvas.width - framebuffer_.width) / 2);
    const int y = static_cast<int>((canvas.height - framebuffer_.height) / 2);
    // clang-format off
    EM_ASM({
      var c = Module['canvas'];
      if (!c) return;
      if (c.width !== $0) c.width = $0;
      if (c.height !== $1) c.height = $1;
      var s = Module['skyhookPresent'] || (Module['skyhookPresent'] = {});
      if (s.canvas !== c) { s.canvas = c; s.ctx = c.getContext('2d', { alpha: false }); }
      var ctx = s.ctx;
      if (!ctx) return;
      if ($2) { ctx.fillStyle = '#000'; ctx.fillRect(0, 0, $0, $1); }
      if ($3 > 0 && $4 > 0)
        ctx.putImageData(
          new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $5, $3 * $4 * 4), $3, $4), $6, $7);
    }, canvas.width, canvas.height, bars ? 1 : 0, frame.Empty() ? 0 : frame.Width(),
       frame.Empty() ? 0 : frame.Height(), frame.Empty() ? nullptr : frame.Pixels(), x, y);
    // clang-format on
  }
#else
  void Present(const Image& frame) override {
    SDL_Surface* target = SDL_GetWindowSurface(window_);  // SDL remakes it after a resize
    if (!target) {
      if (!failed_) LogError(std::string("cannot draw into the window: ") + SDL_GetError());
      failed_ = true;
      return;
    }
    if (!frame.Empty()) {
      framebuffer_ = {frame.Width(), frame.Height()};
      // A surface over the frame's own pixels: nothing is copied until the blit.
      if (!source_ || source_->pixels != frame.Pixels() || source_->w != frame.Width() ||
          source_->h != frame.Height()) {
        if (source_) SDL_FreeSurface(source_);
        source_ =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(frame.Pixels()), frame.Width(),
                                               frame.Height(), 32, frame.Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (source_) SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
      }
    }
    const Rect box = LetterboxRect({target->w, target->h}, framebuffer_);
    SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                 static_cast<int>(box.h)};
    // Black bars only where the frame does not cover the window.
    if (!source_ || frame.Empty() || dst.w != target->w || dst.h != target->h)
      SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (source_ && !frame.Empty()) {
      const bool sameSize = dst.w == source_->w && dst.h == source_->h;
      if ((sameSize ? SDL_BlitSurface(source_, nullptr, target, &dst)
                    : SDL_BlitScaled(source_, nullptr, target, &dst)) != 0 &&
          !failed_) {
        LogError(std::string("cannot copy the frame into the window: ") + SDL_GetError());
        failed_ = true;
      }
    }
    SDL_UpdateWindowSurface(window_);
  }
#endif

  // Drains SDL's queue and appends to `out` without clearing it. One SDL event yields at most one
  // InputEvent.
  void PollEvents(std::vector<InputEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
  }

  PixelSize WindowSize() const override {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
  }

  PixelSize DrawableSize() const override {
#ifdef __EMSCRIPTEN__
    // The canvas as the page lays it out, in device pixels (0 while it is not laid out). No commas
    // outside brackets in these scripts: the preprocessor would split them.
    // clang-format off
    const int packed = EM_ASM_INT({
      var c = Module['canvas'];
      if (!c) return 0;
      var r = c.getBoundingClientRect();
      var d = window.devicePixelRatio || 1;
      var w = Math.round(r.width * d);
      var h = Math.round(r.height * d);
      return w > 0 && h > 0 && w < 32768 && h < 32768 ? w * 32768 + h : 0;
    });
    // clang-format on
    if (packed > 0) return {packed / 32768, packed % 32768};
    return WindowSize();
#elif SDL_VERSION_ATLEAST(2, 26, 0)
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
#else
    return WindowSize();
#endif
  }

 private:
  Vec2 FromWindow(float x, float y) const {
    return WindowPointToContent({x, y}, WindowSize(), DrawableSize(), framebuffer_);
  }

  // Gives each finger the lowest free number from 1 up. With 1 and 2 held, lifting 1 and touching
  // again yields 1, so ids stay small however large SDL's finger ids are. An unknown finger
  // returns -1 unless `create` is set.
  int TouchId(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
  }

  void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        ev.type = InputEventType::Quit;
        out.push_back(ev);
        return;
      case SDL_APP_WILLENTERBACKGROUND:
        ev.type = InputEventType::Paused;
        out.push_back(ev);
        return;
      case SDL_APP_DIDENTERFOREGROUND:
        ev.type = InputEventType::Resumed;
        out.push_back(ev);
        return;
      case SDL_WINDOWEVENT:
        // Minimised or out of focus is the desktop's "in the background"; one pause per stay there.
        if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
            !minimised_) {
          // Minimising can send both a focus loss and a minimise event; the flag makes the second
          // one produce no further pause. It is cleared by the first event that brings the window
          // back, so Resumed is also sent once.
          minimised_ = true;
          ev.type = InputEventType::Paused;
          out.push_back(ev);
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) &&
                   minimised_) {
          minimised_ = false;
          ev.type = InputEventType::Resumed;
          out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ev.type = InputEventType::FocusLost;
          out.push_back(ev);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          ev.type = InputEventType::Quit;
          out.push_back(ev);
        }
        return;
      case SDL_KEYDOWN:
        ev.type = InputEventType::KeyDown;
        ev.key = MapKey(e.key.keysym.sym, ev.character);
        ev.repeat = e.key.repeat != 0;
        out.push_back(ev);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        // Remembered so that mouse motion is reported only while the left button is held.
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        ev.type = mouseDown_ ? InputEventType::PointerDown : InputEventType::PointerUp;
        ev.position = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        out.push_back(ev);
        return;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        ev.type = InputEventType::PointerMove;
        ev.position = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        out.push_back(ev);
        return;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Only a finger-down may create an id, so motion or release of a finger not seen going
        // down is dropped.
        int id = TouchId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        PixelSize win = WindowSize();
        ev.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                  : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                           : InputEventType::PointerMove;
        ev.pointer = id;
        // Finger positions are 0..1 of the window.
        ev.position = FromWindow(e.tfinger.x * win.width, e.tfinger.y * win.height);
        // The id is already in ev, so the release still carries it while the number becomes free
        // for the next touch.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        out.push_back(ev);
        return;
      }
      default:
        return;
    }
  }

  SDL_Window* window_;
  SDL_Surface* source_ = nullptr;
  PixelSize framebuffer_;
  [[maybe_unused]] bool failed_ = false;
  bool mouseDown_ = false;
  bool minimised_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

std::unique_ptr<IDisplay> CreateSdlDisplay(const DisplayOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogInfo(std::string("no video device (") + SDL_GetError() + "): running headless");
    return nullptr;
  }
  // Without a screen SDL falls back to drivers that show nothing; that is headless too, unless the
  // user asked for one of them through SDL_VIDEODRIVER.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(requested && name == requested)) {
    LogInfo("no video device (only the '" + name + "' video driver): running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas and the display its backing store: SDL is kept from doing either
  // (with these flags it would shrink the backing store to whole CSS pixels on each resize).
  Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
#else
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
#endif
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.windowSize.width), std::max(1, options.windowSize.height), flags);
  if (!window) {
    LogInfo(std::string("cannot open a window (") + SDL_GetError() + "): running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  const std::string how = "canvas";
#else
  // The window's own framebuffer (shared memory on X11). Drivers without one get SDL's texture
  // framebuffer, unless the user chose otherwise through SDL_FRAMEBUFFER_ACCELERATION.
  const bool userChoice = SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION") != nullptr;
  if (!userChoice) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string how = "window surface";
  if (!SDL_GetWindowSurface(window)) {
    if (!userChoice) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    how = "texture framebuffer";
    if (userChoice || !SDL_GetWindowSurface(window)) {
      LogInfo(std::string("cannot draw into the window (") + SDL_GetError() + "): running headless");
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return nullptr;
    }
  }
#endif
  LogInfo("window " + std::to_string(options.windowSize.width) + "x" +
          std::to_string(options.windowSize.height) + " (SDL video '" + name + "', " + how + ")");
  return std::make_unique<SdlDisplay>(window, options.framebufferSize);
}

}  // namespace engine
