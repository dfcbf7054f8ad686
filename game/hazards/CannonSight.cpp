/*
 * Draws a cannon's warning in layers: glow, range, then aim dots on top. Draw finds the cannon,
 * reads its heat once and uses that value for the size and opacity of the layers. AimDots steps
 * through the next ball's flight from the cannon's own fire position and aim velocity, so it needs
 * no ball to exist. Without a cannon nothing is drawn.
 */
#include "game/hazards/CannonSight.h"

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

const Color kDeep = Color::FromRGBA8(157, 2, 8);     // dark red: dots read on sky and earth alike
const Color kGlow = Color::FromRGBA8(255, 140, 66);  // warm orange halo

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

CannonManager* CannonSight::Cannon() const {
  if (CannonManager* c = cannon.Get()) return c;
  if (auto* c = GetComponent<CannonManager>()) return c;
  engine::Object* parent = object().Parent();
  return parent ? parent->GetComponent<CannonManager>() : nullptr;
}

std::vector<Vec2> CannonSight::AimDots() const {
  std::vector<Vec2> dots;
  AimDots(dots);
  return dots;
}

void CannonSight::AimDots(std::vector<Vec2>& dots) const {
  dots.clear();
  const CannonManager* c = Cannon();
  if (!c || dotSpacing <= 0) return;
  const Vec2 g = engine::Physics2D::Gravity() * ballGravityScale;
  Vec2 at = c->FirePosition(), v = c->AimVelocity();
  if (v.Length() <= 0 && g.Length() <= 0) return;
  // Walk the flight in small steps of time and drop a dot every dotSpacing of path.
  const float dt = 1.0f / 240.0f;
  // Starting half a spacing in puts the first dot about 0.21 units from the fire point at the
  // default 0.42, clear of the muzzle end of the path.
  float walked = 0, sinceDot = dotSpacing * 0.5f;
  // The step cap ends the walk after 6 s of flight, for a ball too slow to cover aimLength.
  for (int i = 0; i < 240 * 6 && walked < aimLength; ++i) {
    // Exact for constant gravity, provided the position is advanced with the velocity from before
    // this step; updating v first would count gravity too much.
    const Vec2 next = at + v * dt + g * (0.5f * dt * dt);
    v = v + g * dt;
    const float step = Vec2::Distance(at, next);
    walked += step;
    sinceDot += step;
    at = next;
    if (sinceDot >= dotSpacing) {
      dots.push_back(at);
      // Keeps the overshoot instead of zeroing it, so rounding to whole steps does not stretch the
      // spacing along the row.
      sinceDot -= dotSpacing;
    }
  }
}

void CannonSight::Draw(engine::Canvas& canvas, const engine::Camera&) {
  CannonManager* c = Cannon();
  if (!c) return;
  const float heat = c->Heat();
  const float t = engine::Time::time();

  // The glow first, under the range and the cannon's own art.
  if (heat > 0) {
    const float pulse = 0.9f + 0.1f * std::sin(t * (6.0f + 10.0f * heat));
    const Vec2 at = transform().Position();
    const float r = glowRadius * (0.6f + 0.4f * heat) * pulse;
    for (int ring = 0; ring < 3; ++ring) {
      // Radii shrink by 1, 0.72, 0.44 while opacity rises, and the largest disc goes first, so the
      // overlap is strongest at the centre.
      const float k = 1.0f - 0.28f * ring;
      canvas.FillCircle(at, r * k, WithAlpha(kGlow, (0.18f + 0.12f * ring) * heat));
    }
  }

  Vec2 corners[4];
  if (c->RangeCorners(corners)) {
    canvas.FillPolygon(corners, WithAlpha(color, color.a * 0.07f + 0.13f * heat * color.a));
    const float dash = 0.32f, gap = 0.2f;
    const Color edge = WithAlpha(color, color.a * (0.55f + 0.4f * heat));
    for (int i = 0; i < 4; ++i) {
      const Vec2 a = corners[i], b = corners[(i + 1) % 4];
      const float len = Vec2::Distance(a, b);
      if (len <= 0) continue;
      const Vec2 dir = (b - a) * (1.0f / len);
      // The pattern restarts at each corner and the last dash is cut at the edge's end: on a 1.2
      // unit edge the third runs from 1.04 to 1.2.
      for (float s = 0; s < len; s += dash + gap) {
        const Vec2 seg[2] = {a + dir * s, a + dir * std::min(len, s + dash)};
        canvas.StrokePolyline(seg, 0.06f, edge);
      }
    }
  }

  AimDots(dots_);
  const std::vector<Vec2>& dots = dots_;
  for (size_t i = 0; i < dots.size(); ++i) {
    // Fades along the flight from 1 towards 0.4; with 17 dots the last gets about 0.44.
    const float fade = 1.0f - 0.6f * static_cast<float>(i) / static_cast<float>(dots.size());
    canvas.FillCircle(dots[i], kDotRadius, WithAlpha(Color::White(), 0.9f * fade));
    canvas.FillCircle(dots[i], kDotRadius * 0.7f, WithAlpha(kDeep, (0.75f + 0.25f * heat) * fade));
  }
}

void CannonSight::Reflect(engine::TypeBuilder<CannonSight>& t) {
  t.Base<engine::Renderer>()
      .Field("cannon", &CannonSight::cannon)
      .Field("ballGravityScale", &CannonSight::ballGravityScale)
      .Field("aimLength", &CannonSight::aimLength)
      .Field("dotSpacing", &CannonSight::dotSpacing)
      .Field("glowRadius", &CannonSight::glowRadius)
      .Field("color", &CannonSight::color);
}

SKYHOOK_REGISTER_COMPONENT(CannonSight);

}  // namespace game
