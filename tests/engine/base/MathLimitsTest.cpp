// Counters and conversions held at the integer range: what data can make of a coin balance or a
// segment count must never wrap or be undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/Math.h"

namespace engine {
namespace {

// Runs tables of edge values through SaturatingAdd and ClampToInt, where results past either end
// must stop at that end. Each double goes through both the 32-bit and 64-bit clamp, so one row can
// saturate the first and pass unchanged through the second.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

TEST(MathLimits, SaturatingAddHoldsAtTheIntRange) {
  struct Case {
    // 2147483000 + 2000 passes the maximum by 1353 and is held there. kMax + kMin has opposite
    // signs, can't overflow, and gives the exact -1.
    int a, b, sum;
  } cases[] = {{kMax - 1, 1, kMax},         {kMax, 1, kMax},         {2147483000, 2000, kMax},
               {kMin, -1, kMin},            {kMin + 1, -5, kMin},    {kMax, kMin, -1},
               {-5, 3, -2}};
  for (const Case& c : cases) EXPECT_EQ(math::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(MathLimits, ClampToIntTruncatesInsideAndHoldsOutsideTheRange) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 2147483647.9 truncates to the int maximum; 2147483648.0 is held there for int but kept whole
  // in 64 bits.
  struct Case {
    double v;
    int i32;
    std::int64_t i64;
  } cases[] = {
      {0.0, 0, 0},
      {-2.9, -2, -2},
      {2147483647.0, kMax, 2147483647},
      {2147483647.9, kMax, 2147483647},
      {2147483648.0, kMax, 2147483648LL},
      {-2147483648.0, kMin, -2147483648LL},
      {-2147483649.0, kMin, -2147483649LL},
      {9223372036854775807.0, kMax, kMax64},  // rounds to 2^63, one past the range
      {-9223372036854775808.0, kMin, kMin64},
      {1e19, kMax, kMax64},
      {1e308, kMax, kMax64},
      {-1e308, kMin, kMin64},
      {inf, kMax, kMax64},
      {-inf, kMin, kMin64},
      {nan, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(math::ClampToInt<int>(c.v), c.i32);
    EXPECT_EQ(math::ClampToInt<std::int64_t>(c.v), c.i64);
  }
  EXPECT_EQ(math::ClampToInt<int>(3e38f), kMax) << "from float too";
  // Without the second argument NaN gives 0, as in the table.
  EXPECT_EQ(math::ClampToInt<int>(nan, 7), 7) << "NaN gives the caller's value";
  // For unsigned types the lower end is 0, so -1 must not wrap to a huge value; 2e19 lies above
  // 2^64, about 1.84e19.
  EXPECT_EQ(math::ClampToInt<std::uint64_t>(-1.0), 0u);
  EXPECT_EQ(math::ClampToInt<std::uint64_t>(2e19), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
}  // namespace engine
