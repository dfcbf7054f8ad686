#pragma once
// Something drawn over (or under) the world each frame: the UI canvases, debug overlays.
// Layers register with the render module and are drawn in ascending `order`, after the world
// cameras for order >= 0.
#include "engine/gfx/Canvas.h"

namespace engine {

class IRenderLayer {
 public:
  virtual ~IRenderLayer() = default;
  virtual int Order() const { return 0; }
  // `frame` is the whole frame (Screen::width() x Screen::height() pixels, transform identity,
  // y down as in images).
  virtual void Draw(Canvas& frame) = 0;
};

// Registration lives with the render module; a layer unregisters itself before it dies.
void AddRenderLayer(IRenderLayer* layer);
void RemoveRenderLayer(IRenderLayer* layer);

}  // namespace engine
