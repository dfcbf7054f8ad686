// The shared trigonometry: close to the true values, IEEE at zeros, infinities and NaN, and the same
// bits on every platform (the fingerprint below is checked natively and in the browser build).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/base/Trig.h"

namespace {

// Distance in floats between two finite floats of the same sign region.
std::int64_t UlpDistance(float a, float b) {
  auto key = [](float f) {
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? static_cast<std::int64_t>(INT32_MIN) - i : static_cast<std::int64_t>(i);
  };
  return std::llabs(key(a) - key(b));
}

TEST(Trig, WithinOneUlpOfTheTrueValue) {
  std::int64_t worst[5] = {0, 0, 0, 0, 0};
  for (float x = -2000.0f; x < 2000.0f; x += 0.0137f) {
    const double d = x;
    worst[0] = std::max(worst[0], UlpDistance(engine::Sin(x), static_cast<float>(std::sin(d))));
    worst[1] = std::max(worst[1], UlpDistance(engine::Cos(x), static_cast<float>(std::cos(d))));
    if (std::fabs(std::cos(d)) > 1e-3)
      worst[2] = std::max(worst[2], UlpDistance(engine::Tan(x), static_cast<float>(std::tan(d))));
  }
  for (float y = -3.0f; y <= 3.0f; y += 0.0731f)
    for (float x = -3.0f; x <= 3.0f; x += 0.0677f)
      worst[3] = std::max(
          worst[3], UlpDistance(engine::Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))));
  for (float x = -1.0f; x <= 1.0f; x += 0.00037f)
    worst[4] = std::max(worst[4], UlpDistance(engine::Acos(x), static_cast<float>(std::acos(double{x}))));
  const char* names[] = {"Sin", "Cos", "Tan", "Atan2", "Acos"};
  for (int i = 0; i < 5; ++i) EXPECT_LE(worst[i], 1) << names[i];
  // Tiny and large arguments.
  EXPECT_EQ(engine::Sin(1e-20f), 1e-20f);
  EXPECT_LE(UlpDistance(engine::Sin(1e5f), static_cast<float>(std::sin(1e5))), 1);
  EXPECT_LE(UlpDistance(engine::Cos(-7.5e5f), static_cast<float>(std::cos(-7.5e5))), 1);
}

TEST(Trig, ZerosInfinitiesAndNaN) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265f;
  EXPECT_TRUE(std::signbit(engine::Sin(-0.0f)));
  EXPECT_TRUE(std::signbit(engine::Tan(-0.0f)));
  EXPECT_EQ(engine::Cos(-0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(engine::Sin(inf)));
  EXPECT_TRUE(std::isnan(engine::Cos(-inf)));
  EXPECT_TRUE(std::isnan(engine::Sin(nan)));
  EXPECT_TRUE(std::isnan(engine::Acos(1.5f)));
  EXPECT_EQ(engine::Acos(1.0f), 0.0f);
  EXPECT_EQ(engine::Acos(-1.0f), pi);
  struct Case {
    float y, x, want;
  };
  const Case atan2Cases[] = {
      {0.0f, 0.0f, 0.0f},      {-0.0f, 0.0f, -0.0f},  {0.0f, -0.0f, pi},    {-0.0f, -0.0f, -pi},
      {0.0f, -1.0f, pi},       {-0.0f, -1.0f, -pi},   {1.0f, 0.0f, pi / 2}, {-1.0f, -0.0f, -pi / 2},
      {1.0f, inf, 0.0f},       {1.0f, -inf, pi},      {inf, 1.0f, pi / 2},  {-inf, inf, -pi / 4},
      {inf, -inf, 3 * pi / 4}, {1e-30f, 1e30f, 0.0f}, {1.0f, 1.0f, pi / 4},
  };
  for (const Case& c : atan2Cases) {
    const float got = engine::Atan2(c.y, c.x);
    EXPECT_FLOAT_EQ(got, c.want) << c.y << ", " << c.x;
    EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.y << ", " << c.x;
  }
  EXPECT_TRUE(std::isnan(engine::Atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(engine::Atan2(1.0f, nan)));
}

// Every result's bits folded into one number. The same on every platform, or physics would not
// replay the same there: the browser build runs this test too.
TEST(Trig, SameBitsOnEveryPlatform) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    h = (h ^ b) * 1099511628211ull;
  };
  for (int i = -40000; i <= 40000; ++i) {
    const float x = static_cast<float>(i) * 0.00173f;
    mix(engine::Sin(x));
    mix(engine::Cos(x));
    mix(engine::Tan(x));
    mix(engine::Atan2(x, 0.75f - x * 0.5f));
    mix(engine::Acos(static_cast<float>(i) / 40000.0f));
  }
  EXPECT_EQ(h, 13285946766221053290ull) << "fingerprint";
}

}  // namespace
