#pragma once
// A vertical colour ramp for skies: from the drawing camera's background colour at the top of its
// `size` box (centred on the object) to its colour at the bottom (its alpha says how far towards
// it), so it always joins the camera's colour above it without an edge. Upright, it is drawn as
// opaque rows of the blended colour (what lies behind is covered), snapped to whole pixels, so
// neighbouring rows never overlap or leave a seam, with just enough rows that each is one colour
// level from the next against the drawing camera's background colour (at least 2 pixels high):
// about the cost of a few flat boxes, where a stretched picture costs several times more in the
// software renderer.
// Colour = the bottom colour (GradientBackground sets it as the skyline colour).
#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace game {

class SkyGradient : public engine::Renderer {
 public:
  engine::Vec2 size{1, 1};  // world units, before the object's scale
  engine::Color color = engine::Color::White();
  static constexpr float kMinRowPixels = 2;

  void Draw(engine::Canvas& canvas, const engine::Camera& camera) override;
  uint64_t RetainKey() const override;
  // Upright and reaching past both sides of the frame: its rows are opaque and tile exactly.
  bool OpaqueRows(const engine::Camera& camera, const engine::Affine2D& view, int width, int height, int& top,
                  int& bottom) const override;
  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
  static void Reflect(engine::TypeBuilder<SkyGradient>& t);
};

}  // namespace game
