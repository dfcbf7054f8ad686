/*
 * Paints a vertical colour ramp as a stack of flat rows and tells the renderer which screen rows
 * it fully covers. Draw works in whole pixels when the box is upright and in local units
 * otherwise. OpaqueRows repeats Draw's corner, upright and rounding steps, so a change to one has
 * to be made in the other, or the reported rows no longer match the painted ones.
 */
#include "game/presentation/SkyGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace game {

void SkyGradient::Draw(engine::Canvas& canvas, const engine::Camera& camera) {
  // Written as a negated test so that a NaN size is turned away too.
  if (color.a <= 0 || !(size.x > 0 && size.y > 0)) return;
  canvas.Save();
  canvas.Concat(LocalToWorld());
  const engine::Affine2D m = canvas.Transform();
  const engine::Vec2 topLeft = m.Apply({-size.x / 2, size.y / 2});
  const engine::Vec2 bottomRight = m.Apply({size.x / 2, -size.y / 2});
  // Near-zero b and c rule out turning and skewing. Pixel y grows downwards, so a box flipped top
  // to bottom fails the last test.
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && bottomRight.y > topLeft.y;
  const float pixels = upright ? bottomRight.y - topLeft.y : size.y * std::sqrt(std::fabs(m.Determinant()));
  const engine::Color bg = camera.backgroundColor;
  // The largest channel difference in 8-bit steps: a difference of 0.2 at alpha 0.5 is 25.5
  // levels, which asks for 27 rows.
  const float levels =
      255 * color.a *
      std::max({std::fabs(color.r - bg.r), std::fabs(color.g - bg.g), std::fabs(color.b - bg.b)});
  // The height caps the count: 40 pixels allow at most 20 rows. The inner clamp keeps that cap at
  // 1 or more, so the outer bounds stay in order.
  const int rows = std::clamp(static_cast<int>(std::ceil(levels)) + 1, 1,
                              std::clamp(static_cast<int>(pixels / kMinRowPixels), 1, 1024));
  engine::Color c = color;
  if (upright) {
    // Pixel space: each row runs between whole pixel lines, so rows tile exactly.
    canvas.SetTransform(engine::Affine2D::Identity());
    const float x0 = std::min(topLeft.x, bottomRight.x), x1 = std::max(topLeft.x, bottomRight.x);
    float y = std::round(topLeft.y);
    // Each row takes the blend at its middle: four rows at alpha 1 use 0.125, 0.375, 0.625 and
    // 0.875.
    for (int i = 0; i < rows; ++i) {
      // Edges are computed from the top each time, not added up, so rounding errors do not build
      // up.
      const float next =
          i + 1 == rows ? std::round(bottomRight.y) : std::round(topLeft.y + pixels * (i + 1) / rows);
      if (next > y) {
        // Opaque rows of the blended colour fill far faster than see-through ones.
        c = engine::Color::Lerp(bg, color, color.a * (i + 0.5f) / rows);
        c.a = 1;
        canvas.FillRect(engine::Rect(x0, y, x1 - x0, next - y), c);
      }
      y = std::max(y, next);
    }
  } else {
    // Turned: rows in local units (their antialiased edges may show faint seams).
    const float h = size.y / rows;
    for (int i = 0; i < rows; ++i) {
      c = engine::Color::Lerp(bg, color, color.a * (i + 0.5f) / rows);
      c.a = 1;
      canvas.FillRect(engine::Rect(-size.x / 2, size.y / 2 - h * (i + 1), size.x, h), c);
    }
  }
  // Also undoes the switch to pixel space made for upright boxes.
  canvas.Restore();
}

bool SkyGradient::OpaqueRows(const engine::Camera&, const engine::Affine2D& view, int width, int, int& top,
                             int& bottom) const {
  if (color.a <= 0 || !(size.x > 0 && size.y > 0)) return false;
  // The same corners and row bounds as Draw.
  const engine::Affine2D m = view * LocalToWorld();
  const engine::Vec2 topLeft = m.Apply({-size.x / 2, size.y / 2});
  const engine::Vec2 bottomRight = m.Apply({size.x / 2, -size.y / 2});
  const bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && bottomRight.y > topLeft.y;
  if (!upright) return false;
  const float x0 = std::min(topLeft.x, bottomRight.x), x1 = std::max(topLeft.x, bottomRight.x);
  // A box that leaves part of the frame's width uncovered cannot claim whole rows. On every false
  // return top and bottom stay untouched.
  if (!(x0 <= 0 && x1 >= static_cast<float>(width))) return false;
  const float y0 = std::round(topLeft.y), y1 = std::round(bottomRight.y);
  if (!(y0 < y1) || !(y1 > -1e9f && y0 < 1e9f)) return false;
  // Converting a float beyond the int range is undefined, so far edges are cut to a billion, which
  // int can hold.
  top = static_cast<int>(std::max(y0, -1e9f));
  bottom = static_cast<int>(std::min(y1, 1e9f));
  return true;
}

uint64_t SkyGradient::RetainKey() const {
  // Draw reads the transform, size and colour from this object; another field that affects drawing
  // belongs in the key as well.
  return engine::DrawKey().Add('G').Add(LocalToWorld()).Add(size).Add(color).Value();
}

void SkyGradient::Reflect(engine::TypeBuilder<SkyGradient>& t) {
  t.Base<engine::Renderer>().Field("size", &SkyGradient::size).Field("color", &SkyGradient::color);
}
SKYHOOK_REGISTER_COMPONENT(SkyGradient);

}  // namespace game
