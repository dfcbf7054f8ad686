#pragma once
// Small value types shared by every engine module and the game.
// Units: world units (= metres), degrees for angles, counter-clockwise about z.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/base/Trig.h"

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison per component; for computed values, compare with math::Approximately instead.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Rotates by `degrees` counter-clockwise.
  static Vec2 Rotate(Vec2 v, float degrees) {
    // No turn, as for most objects in a scene: cos 0 is exactly 1 and sin of a zero is that zero, so
    // the same sums come out, bit for bit, without the series.
    const float r = degrees * kDeg2Rad;
    const float c = r == 0.0f ? 1.0f : engine::Cos(r), s = r == 0.0f ? r : engine::Sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
  // Not explicit, so a Vec2 converts silently to a Vec3 with z 0; going back takes XY().
  constexpr Vec3(Vec2 v, float az = 0.0f) : x(v.x), y(v.y), z(az) {}
  constexpr Vec2 XY() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB or 0xRRGGBBAA given as text "#RRGGBB" / "#RRGGBBAA" is parsed by ParseColor (Reflect.h).
  static constexpr Color FromRGBA8(uint8_t r8, uint8_t g8, uint8_t b8, uint8_t a8 = 255) {
    return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
  }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

namespace math {
// a + b for the game's counters (coins, level numbers, day and open counts), held at the int range
// instead of overflowing.
constexpr int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  return s > 2147483647LL ? 2147483647 : s < -2147483647LL - 1 ? -2147483647 - 1 : static_cast<int>(s);
}
// A float from data (a file, a fuzzer, a remote value) turned into an integer: truncated toward zero
// and held at the integer type's range, with NaN giving `nan`. Every loader converts through this:
// a plain cast of a value outside the range is undefined behaviour.
template <class Int, class Float>
constexpr Int ClampToInt(Float v, Int nan = 0) {
  static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
  constexpr Int lo = std::numeric_limits<Int>::min(), hi = std::numeric_limits<Int>::max();
  if (!(v == v)) return nan;
  // hi as Float rounds up to a power of two (or is exact), lo is exact: both compare safely.
  if (v >= static_cast<Float>(hi)) return hi;
  if (v <= static_cast<Float>(lo)) return lo;
  return static_cast<Int>(v);
}
constexpr float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline bool Approximately(float a, float b, float eps = 1e-5f) {
  return std::fabs(a - b) <= eps;
}
// Wraps an angle in degrees to (-180, 180].
inline float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
}  // namespace math

}  // namespace engine
