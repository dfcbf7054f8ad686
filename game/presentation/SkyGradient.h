#pragma once
// A vertical colour ramp for skies: clear at the top of its `size` box (centred on the object) to
// its colour at the bottom, drawn over whatever lies behind (the camera's background colour) so the
// two blend into a smooth gradient. It is drawn as rows of flat colour a few pixels high, snapped
// to whole pixels so neighbouring rows never overlap or leave a seam; that costs about as much as
// one flat box, where a stretched picture costs several times more in the software renderer.
// Colour = the bottom colour (GradientBackground sets it as the skyline colour).
#include "engine/base/Math.h"
#include "engine/render/Renderer.h"

namespace game {

class SkyGradient : public engine::Renderer {
 public:
  engine::Vec2 size{1, 1};  // world units, before the object's scale
  engine::Color color = engine::Color::White();
  static constexpr float kRowPixels = 4;

  void Draw(engine::Canvas& canvas, const engine::Camera& camera) override;
  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }
  static void Reflect(engine::TypeBuilder<SkyGradient>& t);
};

}  // namespace game
