#pragma once
// Where frames go: a window, or nothing (headless runs and tests). A display shows an Image the
// game has drawn itself; it never draws anything of its own besides black letterbox bars.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Geometry.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/InputEvent.h"

namespace engine {

struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

// The game's design resolution (portrait phone).
constexpr PixelSize kDesignSize{1080, 1920};

class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Shows `frame` scaled to fit the window with its aspect kept (black bars). Its size also sets the
  // framebuffer coordinates that later pointer events use. An empty frame shows black.
  virtual void Present(const Image& frame) = 0;
  // Appends events since the last call (never blocks).
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // Current client size of the window in window pixels: the units pointer events arrive in.
  virtual PixelSize WindowSize() const = 0;
  // The same area in the screen's own pixels (larger than WindowSize on a high-density screen):
  // the size a frame is drawn at to be shown pixel for pixel.
  virtual PixelSize DrawableSize() const { return WindowSize(); }
};

struct DisplayOptions {
  std::string title = "Skyhook";
  PixelSize windowSize{540, 960};
  // Framebuffer size assumed for pointer mapping until the first Present.
  PixelSize framebufferSize{540, 960};
  bool resizable = true;
  bool hidden = false;  // for tests: create the window without showing it
};

// Where a `content`-sized picture lands inside a `window`-sized area when fitted with its aspect
// kept and centred (window pixels). Empty sizes give an empty rect.
Rect LetterboxRect(PixelSize window, PixelSize content);
// Window pixels -> content pixels through that letterbox (may fall outside the content).
Vec2 WindowToContent(Vec2 windowPoint, PixelSize window, PixelSize content);
// A pointer position in window units (`window`, what events report) -> content pixels, where the
// content is letterboxed into the window's `drawable` pixels (a high-density screen has more
// pixels than window units).
Vec2 WindowPointToContent(Vec2 windowPoint, PixelSize window, PixelSize drawable, PixelSize content);

// The shapes of screen the game fills: from the design's 9:16 to phones as tall as 9:21. The frame
// for a screen of `drawable` pixels is the whole screen within those shapes; a wider screen gets a
// 9:16 frame of its full height (bars left and right), a taller one a 9:21 frame of its full width
// (bars above and below). Sizes within two pixels of a shape count as that shape, so rounding a
// page's size to device pixels leaves no hairline bar.
constexpr float kWidestAspect = 9.0f / 16.0f;
constexpr float kTallestAspect = 9.0f / 21.0f;
PixelSize FrameSizeFor(PixelSize drawable);

// A window through SDL, or null (with one info line) when no video device can be opened; the game
// then runs headless.
std::unique_ptr<IDisplay> CreateSdlDisplay(const DisplayOptions& options = {});

// Shows nothing. Tests and headless runs queue input through Push; with `keepLastFrame` a copy of
// the last presented frame is kept for inspection.
class NullDisplay final : public IDisplay {
 public:
  explicit NullDisplay(PixelSize windowSize = {540, 960}, bool keepLastFrame = false)
      : size_(windowSize), keep_(keepLastFrame) {}
  void Present(const Image& frame) override {
    if (keep_) last_ = frame;
    ++presented_;
  }
  void PollEvents(std::vector<InputEvent>& out) override {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
  }
  PixelSize WindowSize() const override { return size_; }

  void Push(const InputEvent& e) { queue_.push_back(e); }
  const Image& LastFrame() const { return last_; }
  int PresentCount() const { return presented_; }

 private:
  PixelSize size_;
  bool keep_;
  Image last_;
  int presented_ = 0;
  std::vector<InputEvent> queue_;
};

}  // namespace engine
