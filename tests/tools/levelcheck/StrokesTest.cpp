// The level checker's own strokes: random probes under any seed, the timing check's press times
// and the margin check's perturbed solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Probe.h"
#include "Strokes.h"

using engine::Vec2;

namespace {

// The kind comes from the attempt number alone, so the same sixty attempts are held to the same
// shape under each seed. 4000000000 is above the signed 32-bit maximum of 2147483647, so it also
// covers the upper half of the unsigned range.
TEST(ProbeStrokeTest, EachKindStaysInItsShapeUnderEverySeed) {
  for (uint32_t seed : {levelcheck::kCiProbeSeed, 1u, 2u, 10u, 4000000000u})
    for (int attempt = 0; attempt < 60; ++attempt) {
      const std::vector<Vec2> s = levelcheck::ProbeStroke(7, attempt, seed);
      const std::string kind = levelcheck::ProbeKind(attempt);
      SCOPED_TRACE(kind + " " + std::to_string(attempt) + " seed " + std::to_string(seed));
      ASSERT_GE(s.size(), 2u);
      EXPECT_EQ(s.front(), Vec2(0, 0));
      if (kind == "flick" || kind == "line") {
        // Must stop here on a wrong count, because s[1] is read next.
        ASSERT_EQ(s.size(), 2u);
        const float length = s[1].Length();
        EXPECT_GE(length, kind == "flick" ? 0.2f : 1.5f);
        EXPECT_LE(length, kind == "flick" ? 1.5f : 10.0f);
      } else {
        // The remaining kinds walk in equal steps of 0.3 and stay within 3 of the origin, where
        // the stroke starts. The 1e-4 is room for float rounding.
        EXPECT_GE(s.size(), 5u);
        for (size_t i = 1; i < s.size(); ++i) {
          EXPECT_NEAR(Vec2::Distance(s[i], s[i - 1]), 0.3f, 1e-4f);
          EXPECT_LE(s[i].Length(), 3.0f + 1e-4f);
        }
      }
    }
}

TEST(ProbeStrokeTest, SeedsGiveStrokesOfTheirOwnAndEachSeedRepeats) {
  // Strokes are flattened to plain floats, which std::set can order. Ten seeds with three attempts
  // each must leave 30 different entries.
  std::set<std::vector<float>> seen;
  for (uint32_t seed = 1; seed <= 10; ++seed)
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::vector<Vec2> s = levelcheck::ProbeStroke(12, attempt, seed);
      EXPECT_EQ(s, levelcheck::ProbeStroke(12, attempt, seed));
      std::vector<float> flat;
      for (Vec2 p : s) flat.insert(flat.end(), {p.x, p.y});
      EXPECT_TRUE(seen.insert(flat).second) << "seed " << seed << " attempt " << attempt << " repeats another";
    }
  // No seed is passed here, so only the level differs between the two strokes.
  EXPECT_NE(levelcheck::ProbeStroke(12, 4), levelcheck::ProbeStroke(13, 4)) << "levels share strokes";
}

struct DelayCase {
  std::string name;
  float from, to, step;
  std::vector<float> expected;
};

class PressDelaysTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(PressDelaysTest, CoversTheSpanWithBothEnds) {
  const DelayCase& c = GetParam();
  const std::vector<float> d = levelcheck::PressDelays(c.from, c.to, c.step);
  ASSERT_EQ(d.size(), c.expected.size());
  for (size_t i = 0; i < d.size(); ++i) EXPECT_FLOAT_EQ(d[i], c.expected[i]) << i;
}

// The end is listed only if a step lands on it: 0 to 1 by 0.3 stops at 0.9, as 1.2 is past it,
// while 0.1 to 0.5 by 0.1 must reach 0.5 although 0.1 is not exact in binary. A backwards span or
// a zero step gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressDelaysTest,
    ::testing::Values(DelayCase{"StepDoesNotDivideTheSpan", 0, 1, 0.3f, {0, 0.3f, 0.6f, 0.9f}},
                      DelayCase{"ATenthStepReachesItsEnd", 0.1f, 0.5f, 0.1f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
                      DelayCase{"OneTime", 1, 1, 0.25f, {1}},
                      DelayCase{"BackwardsSpan", 2, 1, 0.25f, {}},
                      DelayCase{"NoStep", 0, 1, 0, {}}),
    [](const ::testing::TestParamInfo<DelayCase>& i) { return i.param.name; });

// 23 presses leave 22 gaps over 5.5 seconds, 0.25 each if they are even.
TEST(PressDelaysTest, TheTimingCheckPresses23TimesFromHalfASecondToSix) {
  const std::vector<float> d = levelcheck::PressDelays();
  ASSERT_EQ(d.size(), 23u);
  EXPECT_EQ(d.front(), 0.5f);
  EXPECT_EQ(d.back(), 6.0f);
}

TEST(PerturbTest, MovesEveryPointWithinTheRadiusAndKeepsThemApartForTheDrawer) {
  // Points 0.2 apart, the closest the drawer keeps plus a little: two neighbours moved towards each
  // other would fall under the gap unless the perturbation redraws.
  const Vec2 start{0, 0};
  std::vector<Vec2> points;
  // The zigzag of 0.05 makes neighbours about 0.206 apart, the first point and the start included.
  for (int i = 1; i <= 12; ++i) points.push_back({0.2f * static_cast<float>(i), 0.05f * static_cast<float>(i % 2)});
  std::set<std::vector<float>> seen;
  for (int index = 0; index < 50; ++index) {
    const std::vector<Vec2> p = levelcheck::Perturb(points, start, 5, index);
    ASSERT_EQ(p.size(), points.size());
    EXPECT_EQ(p, levelcheck::Perturb(points, start, 5, index));
    Vec2 before = start;
    std::vector<float> flat;
    for (size_t i = 0; i < p.size(); ++i) {
      EXPECT_LE(Vec2::Distance(p[i], points[i]), 0.15f + 1e-5f) << index << ":" << i;
      // Measured from the moved predecessor, not from its original place, as the drawer would see
      // the points one after another.
      EXPECT_GE(Vec2::Distance(p[i], before), 0.15f) << index << ":" << i;
      before = p[i];
      flat.insert(flat.end(), {p[i].x, p[i].y});
    }
    seen.insert(flat);
  }
  EXPECT_EQ(seen.size(), 50u) << "perturbations repeat";
  EXPECT_NE(levelcheck::Perturb(points, start, 5, 0), levelcheck::Perturb(points, start, 6, 0));
}

TEST(PerturbTest, APointWithNoRoomKeepsAsFarFromTheOneBeforeAsItCan) {
  // Both points on the start point: no move of 0.15 or less reaches the gap for the first, so it
  // takes the farthest of its draws; the second is then redrawn against it.
  const std::vector<Vec2> points{{0, 0}, {0.1f, 0}};
  for (int index = 0; index < 20; ++index) {
    const std::vector<Vec2> p = levelcheck::Perturb(points, {0, 0}, 1, index);
    // The start is the origin, so this length is both how far the point moved and its gap to the
    // start. The radius caps it at 0.15; 0.12 shows that a far draw was kept.
    EXPECT_GT(p[0].Length(), 0.12f) << index;
    EXPECT_LE(p[0].Length(), 0.15f + 1e-5f) << index;
  }
}

}  // namespace
