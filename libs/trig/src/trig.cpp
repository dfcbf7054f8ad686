#include "trig/trig.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Built with -ffp-contract=off (libs/trig/CMakeLists.txt): a fused multiply-add on one platform and
// not on another would change the bits.

namespace {

constexpr double kPi = 3.141592653589793116;
constexpr double kPio2 = 1.570796326794896558;
constexpr double kPio2Hi = 1.57079631090164184570e+00;  // the first 33 bits of pi/2
constexpr double kPio2Lo = 1.58932547735281966916e-08;  // pi/2 - kPio2Hi
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kTwoPi = 6.283185307179586232;

constexpr double Factorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

// sin and cos on [-pi/4, pi/4] by their Taylor series, cut where the next term is below 1e-14.
double SinKernel(double r) {
  const double z = r * r;
  constexpr double s3 = -1 / Factorial(3), s5 = 1 / Factorial(5), s7 = -1 / Factorial(7),
                   s9 = 1 / Factorial(9), s11 = -1 / Factorial(11), s13 = 1 / Factorial(13);
  return r + r * z * (s3 + z * (s5 + z * (s7 + z * (s9 + z * (s11 + z * s13)))));
}
double CosKernel(double r) {
  const double z = r * r;
  constexpr double c2 = -1 / Factorial(2), c4 = 1 / Factorial(4), c6 = -1 / Factorial(6),
                   c8 = 1 / Factorial(8), c10 = -1 / Factorial(10), c12 = 1 / Factorial(12),
                   c14 = -1 / Factorial(14);
  return 1 + z * (c2 + z * (c4 + z * (c6 + z * (c8 + z * (c10 + z * (c12 + z * c14))))));
}

// x = r + q * pi/2 with |r| <= pi/4 (a little more for huge x); q in 0..3. x finite.
double Reduce(double x, int& q) {
  if (std::fabs(x) > 1e9) x = std::fmod(x, kTwoPi);  // exact, so the same everywhere
  const double n = std::nearbyint(x * kTwoOverPi);
  q = static_cast<int>(static_cast<std::int64_t>(n) & 3);
  return (x - n * kPio2Hi) - n * kPio2Lo;
}

// atan on [0, 1]: two half-angle steps bring t below tan(pi/16), then the series.
double AtanUnit(double t) {
  double u = t / (1 + std::sqrt(1 + t * t));
  u = u / (1 + std::sqrt(1 + u * u));
  const double z = u * u;
  double sum = 0;
  for (int k = 12; k >= 1; --k) sum = z * ((k % 2 ? -1.0 : 1.0) / (2 * k + 1) + sum);
  return 4 * (u + u * sum);
}
// atan for t >= 0, infinity included.
double AtanPositive(double t) {
  return t > 1 ? kPio2 - AtanUnit(1 / t) : AtanUnit(t);
}

float Sin(float x) {
  if (x == 0) return x;
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = Reduce(x, q);
  const double v = q == 0 ? SinKernel(r) : q == 1 ? CosKernel(r) : q == 2 ? -SinKernel(r) : -CosKernel(r);
  return static_cast<float>(v);
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = Reduce(x, q);
  const double v = q == 0 ? CosKernel(r) : q == 1 ? -SinKernel(r) : q == 2 ? -CosKernel(r) : SinKernel(r);
  return static_cast<float>(v);
}

float Tan(float x) {
  if (x == 0) return x;
  if (!std::isfinite(x)) return x - x;
  int q = 0;
  const double r = Reduce(x, q);
  const double s = SinKernel(r), c = CosKernel(r);
  return static_cast<float>(q % 2 == 0 ? s / c : -c / s);
}

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
  const bool left = std::signbit(x);
  double a;
  if (ay == 0)
    a = left ? kPi : 0;
  else if (std::isinf(ax) && std::isinf(ay))
    a = left ? 3 * kPi / 4 : kPi / 4;
  else if (std::isinf(ax))
    a = left ? kPi : 0;
  else if (ax == 0 || std::isinf(ay))
    a = kPio2;
  else
    a = left ? kPi - AtanPositive(ay / ax) : AtanPositive(ay / ax);
  const float f = static_cast<float>(a);
  return std::signbit(y) ? -f : f;
}

float Acos(float x) {
  if (std::isnan(x)) return x;
  if (x < -1 || x > 1) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  if (d == 0) return static_cast<float>(kPio2);
  const double a = AtanPositive(std::sqrt((1 - d) * (1 + d)) / std::fabs(d));
  return static_cast<float>(d < 0 ? kPi - a : a);
}

}  // namespace

extern "C" {
float skyhook_sinf(float x) {
  return Sin(x);
}
float skyhook_cosf(float x) {
  return Cos(x);
}
float skyhook_tanf(float x) {
  return Tan(x);
}
float skyhook_atan2f(float y, float x) {
  return Atan2(y, x);
}
float skyhook_acosf(float x) {
  return Acos(x);
}
}
