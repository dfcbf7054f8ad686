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
  // Current client size of the window in window pixels.
  virtual PixelSize WindowSize() const = 0;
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
