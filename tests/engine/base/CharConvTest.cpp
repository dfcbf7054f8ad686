// The text fallback for libraries without floating-point to_chars/from_chars (the browser build's)
// must write exactly what the standard library writes, and read what it reads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <version>

#include "engine/base/CharConv.h"

namespace {

#if defined(__cpp_lib_to_chars)
// Holds the fallback conversions to fixed texts and, where the library has floating-point
// to_chars, to the library's own results. Std and Fallback each turn a value into a string so that
// writers compare as text, while readers compare by error code, stopping point and value. Without
// the feature macro the fixed texts and the short-buffer test still run.
template <class F>
std::string Std(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so the returned end pointer sets the string's length.
  return std::string(buf, r.ptr);
}
#endif
template <class F>
std::string Fallback(F v) {
  char buf[64];
  auto r = engine::detail::ToCharsFallback(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// What std::to_chars writes for these (fixed form when no longer, exponent with two digits).
TEST(CharConv, WritesTheShortestText) {
  // The shorter form wins: 1e7f gives "1e+07" (5 characters) over "10000000" (8), while 100 stays
  // "100" because "1e+02" is longer. Digits stop once the text reads back to the same float, so
  // 1.4e-45f needs only "1e-45".
  const std::pair<float, const char*> floats[] = {
      {0.1f, "0.1"},    {-2.5f, "-2.5"},     {1e30f, "1e+30"}, {123456792.0f, "123456792"},
      {1e-5f, "1e-05"}, {1e7f, "1e+07"},     {100.0f, "100"},  {3.4028235e38f, "3.4028235e+38"},
      {-0.0f, "-0"},    {1.4e-45f, "1e-45"},
  };
  for (auto [v, text] : floats) {
    EXPECT_EQ(Fallback(v), text);
    char buf[64];
    // The public entry point must give the same text as the fallback called directly.
    auto r = engine::ToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(std::string(buf, r.ptr), text);
  }
  const std::pair<double, const char*> doubles[] = {
      {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {1e300, "1e+300"}, {5e-324, "5e-324"}, {2e22, "2e+22"},
  };
  for (auto [v, text] : doubles) EXPECT_EQ(Fallback(v), text);
  float back = 0;
  const char text[] = "0.3333333";
  // The - 1 leaves the array's terminating null out of the range to parse.
  auto r = engine::FromChars(text, text + sizeof text - 1, back);
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(back, 0.3333333f);
}

#if defined(__cpp_lib_to_chars)  // the standard library has the floating-point forms to compare with
TEST(CharConvFallback, WritesWhatTheStandardLibraryWrites) {
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          0.1f,
                          -2.5f,
                          1e30f,
                          1e-30f,
                          123456792.0f,
                          1e7f,
                          1e-5f,
                          3.4028235e38f,
                          1.17549435e-38f,
                          1.4e-45f,
                          16777216.0f,
                          0.3f,
                          100.0f,
                          1234.5f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float f : floats) EXPECT_EQ(Fallback(f), Std(f)) << "float " << Std(f);
  const double doubles[] = {0.0, 0.1, 1.0 / 3.0, 1e300, 5e-324, 2.0e22, 1e21, 123456789012345678.0, 0.000125};
  for (double d : doubles) EXPECT_EQ(Fallback(d), Std(d)) << "double " << Std(d);
  // A fixed seed lets a failing value be reproduced. Random bit patterns spread over the
  // exponents, subnormals included, which random decimal values would hardly reach.
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaNs are passed over, and with them this round's double. The table above
    // covers the float infinities.
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(Fallback(f), Std(f)) << "float bits " << bits;
    std::uint64_t dbits = (std::uint64_t{rng()} << 32) | rng();
    double d;
    std::memcpy(&d, &dbits, sizeof d);
    if (!std::isfinite(d)) continue;
    ASSERT_EQ(Fallback(d), Std(d)) << "double bits " << dbits;
  }
}

#endif

TEST(CharConvFallback, TooSmallABufferIsRefused) {
  // 0.125 needs five characters, so three can't hold it.
  char buf[3];
  auto r = engine::detail::ToCharsFallback(buf, buf + sizeof buf, 0.125f);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
}

#if defined(__cpp_lib_to_chars)
TEST(CharConvFallback, ReadsWhatTheStandardLibraryReads) {
  struct Case {
    const char* text;
  };
  // Covers where reading stops as well as what it yields: "1e" reads 1 and stops before the e,
  // "0x10" reads 0 and stops at the x, and " 1" and "+1" are refused. "3.4e39" overflows a float
  // but fits a double; "-1e400" overflows both.
  const Case cases[] = {{"1.5"}, {"-0"},   {"1e10"}, {"1e"},   {"3.4e39"}, {"-1e400"}, {" 1"},
                        {"+1"},  {"0x10"}, {"abc"},  {""},     {"-"},      {".5"},     {"5."},
                        {"inf"}, {"1.5x"}, {"nan"},  {"1e-3"}, {"7e+2"},   {"0.1e"},   {"12,5"}};
  for (const Case& c : cases) {
    const char* end = c.text + std::strlen(c.text);
    // No case reads as -7, so a reader that reports success without storing a value shows up.
    float want = -7, got = -7;
    auto w = std::from_chars(c.text, end, want);
    auto g = engine::detail::FromCharsFallback(c.text, end, got);
    EXPECT_EQ(g.ec, w.ec) << "'" << c.text << "'";
    EXPECT_EQ(g.ptr - c.text, w.ptr - c.text) << "'" << c.text << "'";
    // Values count only after a successful read, and NaN is left out because it never equals
    // itself.
    if (w.ec == std::errc() && !std::isnan(want)) {
      EXPECT_EQ(got, want) << "'" << c.text << "'";
      // -0 equals 0, so the comparison above would miss a lost minus sign.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << "'" << c.text << "'";
    }
    double wd = -7, gd = -7;
    auto wr = std::from_chars(c.text, end, wd);
    auto gr = engine::detail::FromCharsFallback(c.text, end, gd);
    EXPECT_EQ(gr.ec, wr.ec) << "double '" << c.text << "'";
    EXPECT_EQ(gr.ptr - c.text, wr.ptr - c.text) << "double '" << c.text << "'";
    if (wr.ec == std::errc() && !std::isnan(wd)) {
      EXPECT_EQ(gd, wd) << "double '" << c.text << "'";
    }
  }
}

#endif

}  // namespace
