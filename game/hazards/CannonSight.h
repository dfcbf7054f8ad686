#pragma once
// What a cannon warns with, drawn from the cannon itself: its range (the trigger box) as a faint
// tinted area with a dashed edge, the flight its next ball will take as a row of dots from the fire
// point, and a glow around the barrel (at this object's position) that swells and pulses as the
// character's core nears the range (the cannon's Heat). Range and dots darken with the heat too.
// The dots follow the ball's real flight: the aim's velocity under the world's gravity times
// `ballGravityScale` (the ball template's), for `aimLength` world units of path. Colour = the
// range's colour.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/hazards/CannonManager.h"

namespace game {

class CannonSight : public engine::Renderer {
 public:
  engine::Ref<CannonManager> cannon;  // empty: the CannonManager on this object or its parent
  float ballGravityScale = 0.35f;
  float aimLength = 7.0f;                                       // world units of flight shown
  float dotSpacing = 0.42f;                                     // world units between aim dots
  float glowRadius = 1.15f;                                     // world units at full heat
  engine::Color color = engine::Color::FromRGBA8(230, 57, 70);  // the range's tint and edge

  static constexpr float kDotRadius = 0.085f;

  void Draw(engine::Canvas& canvas, const engine::Camera& camera) override;
  // The aim dots' centres (world), nearest the cannon first; the second form fills `out`
  // (replacing its contents), so drawing keeps one buffer from frame to frame.
  std::vector<engine::Vec2> AimDots() const;
  void AimDots(std::vector<engine::Vec2>& out) const;
  CannonManager* Cannon() const;
  engine::Color GetColor() const override { return color; }
  void SetColor(engine::Color c) override { color = c; }

  static void Reflect(engine::TypeBuilder<CannonSight>& t);

 private:
  std::vector<engine::Vec2> dots_;
};

}  // namespace game
