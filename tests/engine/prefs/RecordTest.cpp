/*
 * Checks the conversion of plain structs to JSON text and back. SKYHOOK_RECORD lists the fields of
 * a struct, ToJson writes them in that order, and FromJson reads text over an object that already
 * holds values. The tests pin the exact text first, then round trips, then reading with missing or
 * unsuitable values, and finally refused input. The rule they guard is that a bad value inside a
 * well-formed object costs only that value, while malformed text or a root that is not an object
 * makes FromJson return false and leaves the target unchanged.
 */
#include "engine/prefs/Record.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace game_records {

// LevelIndex starts at 1 rather than 0, so a default that came from the struct can be told from a
// zeroed field. The defaulted comparison lets tests check all fields at once.
struct GameData {
  int Coin = 0;
  int LevelIndex = 1;
  std::vector<int> SkinProgress;
  std::string LastLogin;
  bool operator==(const GameData&) const = default;
};
// The order here is the key order in the exact-text test, so moving a name changes the expected
// strings.
SKYHOOK_RECORD(GameData, Coin, LevelIndex, SkinProgress, LastLogin)

enum class Mode : std::uint8_t { Easy = 0, Hard = 2 };
// Unlike Mode, this enum has no fixed underlying type and has a negative value, so the sign must
// survive: kLegacyA is written as -3.
enum Legacy { kLegacyA = -3, kLegacyB = 5 };

// Comparison treats -0.0 and 0.0 as equal, so tests that care about the sign or the exact bits
// check F and D separately.
struct Scalars {
  bool On = false;
  std::int64_t Big = 0;
  std::uint64_t Huge = 0;
  float F = 0;
  double D = 0;
  Mode M = Mode::Easy;
  Legacy L = kLegacyA;
  bool operator==(const Scalars&) const = default;
};
SKYHOOK_RECORD(Scalars, On, Big, Huge, F, D, M, L)

struct Text {
  std::string S;
};
SKYHOOK_RECORD(Text, S)

struct Empty {};
// A record without fields must still be accepted by the macro and give "{}".
SKYHOOK_RECORD(Empty)

struct Skin {
  int Id = 0;
  // The non-empty default makes it visible when a list element was built from the type's defaults
  // instead of zeroed.
  std::string Name = "plain";
  bool operator==(const Skin&) const = default;
};
SKYHOOK_RECORD(Skin, Id, Name)

struct Profile {
  GameData Game;
  std::vector<Skin> Skins;
  std::vector<std::vector<int>> Grid;
  // std::vector<bool> hands out proxy objects instead of bool references, so it needs its own
  // coverage beside the other lists.
  std::vector<bool> Flags;
  std::vector<std::string> Names;
  // Narrower than int, so a number such as 70000 fits an int but must be refused for this field.
  short Small = 7;
  bool operator==(const Profile&) const = default;
};
SKYHOOK_RECORD(Profile, Game, Skins, Grid, Flags, Names, Small)

}  // namespace game_records

namespace engine {
namespace {

using namespace game_records;

TEST(RecordTest, WritesExactCompactText) {
  Scalars extremes;
  extremes.On = true;
  // The two integer extremes catch a detour through double, which cannot hold all integers beyond
  // 2^53, and a detour of Huge through a signed type.
  extremes.Big = std::numeric_limits<std::int64_t>::min();
  extremes.Huge = std::numeric_limits<std::uint64_t>::max();
  // The float must be shortened as a float. Widened to double first, 0.1f would come out as
  // 0.10000000149011612 instead of 0.1.
  extremes.F = 0.1f;
  extremes.D = 0.1;
  extremes.M = Mode::Hard;
  extremes.L = kLegacyB;

  Scalars floats;
  floats.F = 1.0f;
  // 1.0f is written as plain 1, but negative zero keeps its fraction, because -0 read as an
  // integer would lose the sign.
  floats.D = -0.0;
  Scalars tiny;
  tiny.F = 3.4028235e38f;
  tiny.D = 5e-324;
  Scalars notFinite;
  // JSON has no spelling for NaN or infinity, so both are expected as null.
  notFinite.F = std::numeric_limits<float>::quiet_NaN();
  notFinite.D = -std::numeric_limits<double>::infinity();

  Profile nested;
  nested.Game.SkinProgress = {3};
  nested.Skins = {{1, "red"}, {2, ""}};
  nested.Grid = {{}, {1, 2}};
  nested.Flags = {true, false};
  nested.Names = {"a"};
  nested.Small = -2;

  const struct {
    std::string actual;
    const char* expected;
  } cases[] = {
      {ToJson(GameData{}), R"({"Coin":0,"LevelIndex":1,"SkinProgress":[],"LastLogin":""})"},
      {ToJson(GameData{120, 7, {0, 100, -5}, "2024-03-01"}),
       R"({"Coin":120,"LevelIndex":7,"SkinProgress":[0,100,-5],"LastLogin":"2024-03-01"})"},
      {ToJson(extremes),
       R"({"On":true,"Big":-9223372036854775808,"Huge":18446744073709551615,"F":0.1,"D":0.1,"M":2,"L":5})"},
      {ToJson(floats), R"({"On":false,"Big":0,"Huge":0,"F":1,"D":-0.0,"M":0,"L":-3})"},
      {ToJson(tiny), R"({"On":false,"Big":0,"Huge":0,"F":3.4028235e+38,"D":5e-324,"M":0,"L":-3})"},
      {ToJson(notFinite), R"({"On":false,"Big":0,"Huge":0,"F":null,"D":null,"M":0,"L":-3})"},
      {ToJson(Empty{}), "{}"},
      {ToJson(nested), R"({"Game":{"Coin":0,"LevelIndex":1,"SkinProgress":[3],"LastLogin":""},)"
                       R"("Skins":[{"Id":1,"Name":"red"},{"Id":2,"Name":""}],"Grid":[[],[1,2]],)"
                       R"("Flags":[true,false],"Names":["a"],"Small":-2})"},
      // Escapes: quote, backslash, short forms, other control bytes; UTF-8 and DEL pass through.
      {ToJson(Text{"\"\\/\b\f\n\r\t\x01\x1f\x7f"}), R"({"S":"\"\\/\b\f\n\r\t\u0001\u001f)"
                                                    "\x7f\"}"},
      {ToJson(Text{"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}),
       "{\"S\":\"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"}"},
      // Bytes that are not UTF-8 (a name cut mid-character, stray continuation, overlong form,
      // encoded surrogate) each become U+FFFD so the text stays valid JSON.
      {ToJson(Text{"ab\xC3"}), "{\"S\":\"ab\xEF\xBF\xBD\"}"},
      {ToJson(Text{"\x80x"}), "{\"S\":\"\xEF\xBF\xBDx\"}"},
      {ToJson(Text{"\xC0\xAF"}), "{\"S\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
      {ToJson(Text{"\xED\xA0\x80"}), "{\"S\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
      {ToJson(Text{std::string("a\0b", 3)}), R"({"S":"a\u0000b"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(RecordTest, RoundTripsEveryFieldKind) {
  Profile p;
  p.Game = {99, 3, {1, 2, 3}, "l\xC3\xA9o \"quoted\"\n"};
  p.Skins = {{5, "gold"}, {6, ""}};
  p.Grid = {{1}, {}, {-1, 0, 1}};
  p.Flags = {false, true, true};
  p.Names = {"", "x"};
  p.Small = std::numeric_limits<short>::min();
  Profile back;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(p), back, &error)) << error;
  EXPECT_EQ(back, p);

  Scalars s{true,    std::numeric_limits<std::int64_t>::max(),  std::numeric_limits<std::uint64_t>::max(),
            -0.0f,   std::numeric_limits<double>::denorm_min(), Mode::Hard,
            kLegacyA};
  Scalars sBack;
  ASSERT_TRUE(FromJson(ToJson(s), sBack, &error)) << error;
  EXPECT_EQ(sBack, s);
  // The comparison above would also pass for +0.0, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(sBack.F));

  // Shortest form must still read back bit for bit, for any finite float and double.
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = rng();
    Scalars r;
    // The float takes the low 32 bits and the double all 64. Random bit patterns spread over the
    // whole exponent range, which random decimal values would not.
    const auto fbits = static_cast<std::uint32_t>(bits);
    std::memcpy(&r.F, &fbits, sizeof r.F);
    std::memcpy(&r.D, &bits, sizeof r.D);
    // NaN and infinity are written as null and cannot come back, so they are replaced by a finite
    // value.
    if (!std::isfinite(r.F)) r.F = 1.0f;
    if (!std::isfinite(r.D)) r.D = 1.0;
    Scalars rBack;
    ASSERT_TRUE(FromJson(ToJson(r), rBack)) << ToJson(r);
    // Comparing bytes also catches a lost sign of zero, which == would accept.
    ASSERT_EQ(std::memcmp(&rBack.F, &r.F, sizeof r.F), 0) << ToJson(r);
    ASSERT_EQ(std::memcmp(&rBack.D, &r.D, sizeof r.D), 0) << ToJson(r);
  }
  // The extremes, which random bits almost never hit: the largest float's shortest text reads a
  // little above it and must still come back as that float.
  using FL = std::numeric_limits<float>;
  using DL = std::numeric_limits<double>;
  // For floating-point types min() is the smallest positive normal value, not the most negative
  // one, which is why -max() is listed as well.
  for (float f : {FL::max(), -FL::max(), FL::min(), FL::denorm_min(), -FL::denorm_min()}) {
    for (double d : {DL::max(), -DL::max(), DL::min(), DL::denorm_min()}) {
      Scalars r;
      r.F = f;
      r.D = d;
      Scalars rBack;
      ASSERT_TRUE(FromJson(ToJson(r), rBack)) << ToJson(r);
      EXPECT_EQ(rBack.F, f) << ToJson(r);
      EXPECT_EQ(rBack.D, d) << ToJson(r);
    }
  }
}

TEST(RecordTest, ReadsOverDefaultsAndKeepsThemOnBadValues) {
  struct Case {
    const char* json;
    GameData expected;  // read over GameData{5, 6, {1, 2}, "old"}
  };
  // The out-of-range cases sit one step past int on each side. A number written with a fraction or
  // exponent does not count as an integer even when it is whole, so 1e2 leaves LevelIndex at 6.
  // Note the difference for lists: a missing SkinProgress becomes empty, but one of the wrong
  // type, {} or null, keeps {1, 2}.
  const Case cases[] = {
      // Missing keys keep what was there, a missing list becomes empty.
      {R"({})", {5, 6, {}, "old"}},
      {R"({"Coin":10})", {10, 6, {}, "old"}},
      {R"({"LastLogin":"now","Extra":{"deep":[1,2,{"x":null}]},"Coin":11})", {11, 6, {}, "now"}},
      // Wrong types and out-of-range integers keep the current value.
      {R"({"Coin":"10","LevelIndex":2.5,"SkinProgress":{},"LastLogin":3})", {5, 6, {1, 2}, "old"}},
      {R"({"Coin":2147483648,"LevelIndex":-2147483649,"SkinProgress":null})", {5, 6, {1, 2}, "old"}},
      {R"({"Coin":true,"LevelIndex":1e2})", {5, 6, {}, "old"}},
      {R"({"Coin":-2147483648,"LevelIndex":2147483647})", {INT_MIN, INT_MAX, {}, "old"}},
      // A bad element keeps its place as a default element.
      {R"({"SkinProgress":[1,"x",null,4.5,5]})", {5, 6, {1, 0, 0, 0, 5}, "old"}},
      // Duplicate keys: the last one wins.
      {R"({"Coin":1,"Coin":2})", {2, 6, {}, "old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each case starts from the same non-default values, so a kept field cannot be confused with a
    // reset one.
    GameData g{5, 6, {1, 2}, "old"};
    std::string error;
    ASSERT_TRUE(FromJson(c.json, g, &error)) << error;
    EXPECT_EQ(g, c.expected);
  }

  // Nested records read field by field over their current value; list elements start from the
  // element type's defaults.
  Profile p;
  p.Game = {5, 6, {1}, "old"};
  p.Small = 9;
  // Small keeps 9 because 70000 is above the short maximum of 32767. In the lists each bad element
  // becomes a default in its place: 7 gives Skin {0, "plain"}, the flag 1 gives false, the row "x"
  // gives an empty row, 2.0 gives 0 and the name 2 gives "".
  ASSERT_TRUE(FromJson(R"({"Game":{"Coin":8},"Skins":[{"Id":4},7,{"Name":"n"}],"Small":70000,)"
                       R"("Flags":[true,1],"Grid":[[1],"x",[2.0,3]],"Names":["a",2]})",
                       p));
  EXPECT_EQ(p.Game, (GameData{8, 6, {}, "old"}));
  EXPECT_EQ(p.Skins, (std::vector<Skin>{{4, "plain"}, {0, "plain"}, {0, "n"}}));
  EXPECT_EQ(p.Small, 9);
  EXPECT_EQ(p.Flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(p.Grid, (std::vector<std::vector<int>>{{1}, {}, {0, 3}}));
  EXPECT_EQ(p.Names, (std::vector<std::string>{"a", ""}));

  // Unsigned and enum fields: negatives and out-of-range values keep the current value.
  Scalars s;
  s.Huge = 4;
  // Starting from Hard exposes a careless narrowing: 256 cut to Mode's 8 bits would be 0, which is
  // Easy.
  s.M = Mode::Hard;
  // 9223372036854775808 is 2^63, one above the int64 maximum, and 1e39 is beyond the float range
  // of about 3.4e38. D accepts 5 although it is written as an integer.
  ASSERT_TRUE(FromJson(R"({"Huge":-1,"M":256,"Big":9223372036854775808,"F":1e39,"D":5})", s));
  EXPECT_EQ(s.Huge, 4u);
  EXPECT_EQ(s.M, Mode::Hard);
  EXPECT_EQ(s.Big, 0);
  EXPECT_EQ(s.F, 0.0f);
  EXPECT_EQ(s.D, 5.0);
}

TEST(RecordTest, RejectsMalformedTextAndLeavesTargetUntouched) {
  // Puts the nesting under a key GameData does not have, so skipped values count towards depth
  // too. Coin comes first with a valid value, so a reader that stored fields while still parsing
  // would be caught changing the target. With levels = 2 and brackets the text is
  // {"Coin":1,"x":[[0]]}, three levels deep counting the root.
  auto nest = [](int levels, const char* open, const char* close) {
    std::string s = R"({"Coin":1,"x":)";
    for (int i = 0; i < levels; ++i) s += open;
    s += "0";
    for (int i = 0; i < levels; ++i) s += close;
    return s + "}";
  };
  // kMaxJsonDepth levels in total (the root object is one of them) is the most accepted.
  {
    GameData g;
    std::string error;
    EXPECT_TRUE(FromJson(nest(kMaxJsonDepth - 1, "[", "]"), g, &error)) << error;
    EXPECT_EQ(g.Coin, 1);
  }

  // Besides broken syntax, the list holds valid JSON whose root is not an object, such as 3 and
  // null. The very deep texts, some never closed, must be refused by the depth limit rather than
  // by running out of stack.
  const std::string cases[] = {
      "",
      "   ",
      R"({"Coin":5)",
      R"({"Coin":5,)",
      R"({"Coin":})",
      R"({"Coin":5}})",
      R"({"Coin":5} trailing)",
      R"({'Coin':5})",
      R"({"Coin":NaN})",
      R"({"Coin":05})",
      R"({"Coin":5 /* note */})",
      "{\"LastLogin\":\"line\nbreak\"}",
      "{\"LastLogin\":\"\xC3\"}",
      R"({"LastLogin":"\ud800"})",
      "[1,2]",
      "3",
      "null",
      R"("text")",
      nest(kMaxJsonDepth, "[", "]"),
      nest(10000, "[", "]"),
      nest(10000, R"({"a":)", "}"),
      std::string(10000, '['),
      std::string(100000, '{'),
  };
  for (const std::string& text : cases) {
    // Some texts are up to 100000 characters long, so the trace shows only their start.
    SCOPED_TRACE(text.substr(0, 60));
    GameData g{5, 6, {1, 2}, "old"};
    std::string error;
    EXPECT_FALSE(FromJson(text, g, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(g, (GameData{5, 6, {1, 2}, "old"}));
  }

  // The message says what is wrong, without library noise.
  GameData g;
  std::string error;
  EXPECT_FALSE(FromJson("[]", g, &error));
  EXPECT_EQ(error, "root is array, expected an object");
  EXPECT_FALSE(FromJson(R"({"Coin":)", g, &error));
  // {"Coin": is 8 characters long, so the missing value is reported at column 9. Searching
  // backwards from position 0 makes this a starts-with check, leaving the rest of the message free
  // to change.
  EXPECT_EQ(error.rfind("parse error at line 1, column 9", 0), 0u) << error;
  EXPECT_FALSE(FromJson(nest(10000, "[", "]"), g, &error));
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
  EXPECT_FALSE(FromJson("{", g));  // no error out-parameter
}

}  // namespace
}  // namespace engine
