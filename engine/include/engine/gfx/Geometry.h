#pragma once
// 2D helpers for drawing: an axis-aligned rectangle and an affine transform.
// The canvas works in "canvas units": whatever the caller's transform maps to pixels. Pixel space has
// its origin at the top-left corner of the image, x to the right, y down; pixel (i, j) covers
// [i, i+1) x [j, j+1) and its centre is (i + 0.5, j + 0.5).
#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Trig.h"

namespace engine {

struct Rect {
  float x = 0.0f;  // left (the smaller x)
  float y = 0.0f;  // the smaller y: the top in pixel space
  float w = 0.0f;
  float h = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float ax, float ay, float aw, float ah) : x(ax), y(ay), w(aw), h(ah) {}
  static constexpr Rect FromCorners(Vec2 a, Vec2 b) {
    float x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    float x1 = a.x < b.x ? b.x : a.x, y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr float Right() const { return x + w; }
  constexpr float Bottom() const { return y + h; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + w, y + h}; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Empty() const { return !(w > 0.0f && h > 0.0f); }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const Rect&) const = default;
  // The overlap of two rectangles; empty (w or h == 0) when they do not overlap.
  static constexpr Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    float x1 = a.Right() < b.Right() ? a.Right() : b.Right();
    float y1 = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

// Maps p to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty). Rotations use the Vec2::Rotate convention:
// positive degrees turn +x towards +y (counter-clockwise with y up, clockwise on a y-down screen).
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static constexpr Affine2D Identity() { return {}; }
  static constexpr Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static constexpr Affine2D Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotation(float degrees) {
    float r = degrees * kDeg2Rad, cs = engine::Cos(r), sn = engine::Sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // World (y up, metres) to pixels (y down): `worldCenter` lands on `pixelCenter`, one world unit is
  // `pixelsPerUnit` pixels.
  static constexpr Affine2D WorldToPixels(Vec2 worldCenter, float pixelsPerUnit, Vec2 pixelCenter) {
    return {pixelsPerUnit,
            0,
            0,
            -pixelsPerUnit,
            pixelCenter.x - worldCenter.x * pixelsPerUnit,
            pixelCenter.y + worldCenter.y * pixelsPerUnit};
  }

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (directions and lengths, no translation).
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // (this * o).Apply(p) == this->Apply(o.Apply(p)).
  constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  // The mean length scale (sqrt of |determinant|): how many pixels one canvas unit is.
  float UniformScale() const { return std::sqrt(std::fabs(Determinant())); }
  // Inverse; a singular transform yields the identity.
  constexpr Affine2D Inverse() const {
    float det = Determinant();
    if (det == 0.0f) return {};
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  constexpr bool operator==(const Affine2D&) const = default;
};

}  // namespace engine
