// The solver's pieces: the level as a player sees it, routes for a hanging character through it,
// the attempts it makes and how it groups winning strokes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Solver.h"

using engine::Vec2;
using levelcheck::Cell;
using levelcheck::Sight;

namespace {

// A screen-sized grid of 0.25-unit cells (x -4..4, y -4..4) with ground along its bottom row
// band, the start on the left and the goal on the right; `rows` paints more, bottom row first
// ('#' solid, 'x' no-draw), one character a unit square (4 x 4 cells).
Sight Fixture(const std::vector<std::string>& units = {}) {
  Sight s;
  s.origin = {-4, -4};
  s.cell = 0.25f;
  s.width = s.height = 32;
  s.cells.assign(32 * 32, Cell::Free);
  for (int x = 0; x < 32; ++x) s.cells[static_cast<size_t>(x)] = Cell::Solid;  // the ground
  for (size_t row = 0; row < units.size(); ++row)
    for (size_t col = 0; col < units[row].size() && col < 8; ++col) {
      const char c = units[row][col];
      if (c == '.') continue;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          s.cells[static_cast<size_t>((static_cast<int>(row) * 4 + y) * 32 + static_cast<int>(col) * 4 + x)] =
              c == 'x' ? Cell::NoDraw : Cell::Solid;
    }
  s.start = {-3.5f, -3.0f};
  s.goal = {3.5f, -3.5f};
  return s;
}

bool Crosses(const Sight& s, const std::vector<Vec2>& line, Cell kind) {
  for (size_t i = 1; i < line.size(); ++i)
    for (int k = 0; k <= 40; ++k) {
      const Vec2 p = line[i - 1] + (line[i] - line[i - 1]) * (static_cast<float>(k) / 40.0f);
      int x, y;
      if (s.CellOf(p, x, y) && s.At(x, y) == kind) return true;
    }
  return false;
}

float Highest(const std::vector<Vec2>& line) {
  float top = -1e9f;
  for (Vec2 p : line) top = std::max(top, p.y);
  return top;
}

TEST(SightTest, EncodesToOneLineAndRefusesAnIncompleteOne) {
  Sight s = Fixture({"...x....", "...#...."});
  const std::string line = s.Encode();
  EXPECT_EQ(line.find_first_of("\t\n"), std::string::npos);
  Sight back;
  ASSERT_TRUE(Sight::Decode(line, back));
  EXPECT_EQ(back.Encode(), line);
  EXPECT_EQ(back.start, s.start);
  EXPECT_FALSE(Sight::Decode(line.substr(0, line.size() - 1), back)) << "a cell short";
  EXPECT_FALSE(Sight::Decode(line + "0", back)) << "a cell over";
  EXPECT_FALSE(Sight::Decode("0 0 0.25 -3 2 0 0 0 0 000000", back)) << "a negative width";
  EXPECT_FALSE(Sight::Decode(line.substr(0, line.size() - 1) + "7", back)) << "an unknown cell";
  int x = 0, y = 0;
  EXPECT_FALSE(s.CellOf({4.01f, 0}, x, y));
  EXPECT_EQ(s.At(-1, 3), Cell::Solid) << "past the screen's edge";
}

struct RouteCase {
  std::string name;
  std::vector<std::string> units;  // bottom row first
  float hang;
  bool found;
  float over;  // the route climbs at least this high
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, KeepsTheHangingCharacterClearAndNeverCrossesANoDrawZone) {
  const RouteCase& c = GetParam();
  const Sight s = Fixture(c.units);
  const std::vector<Vec2> r = levelcheck::Route(s, s.start, {3.5f, -2.0f}, c.hang, 0.3f);
  ASSERT_EQ(!r.empty(), c.found);
  if (r.empty()) return;
  EXPECT_EQ(r.front(), s.start);
  EXPECT_EQ(r.back(), Vec2(3.5f, -2.0f));
  EXPECT_FALSE(Crosses(s, r, Cell::Solid));
  EXPECT_FALSE(Crosses(s, r, Cell::NoDraw));
  EXPECT_GE(Highest(r), c.over);
  for (size_t i = 1; i < r.size(); ++i) EXPECT_GE(Vec2::Distance(r[i], r[i - 1]), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTest,
    ::testing::Values(
        // A pillar three units high in the middle: the route must lift the character over it,
        // its feet too, not just the anchor.
        RouteCase{"OverAPillarWithRoomForTheLegs", {"...##...", "...##...", "...##..."}, 1.5f, true, -1 + 1.5f},
        RouteCase{"AShortCharacterGoesLower", {"...##...", "...##...", "...##..."}, 0.5f, true, -1 + 0.5f},
        // A no-draw wall from the ground to the top: nothing gets past it.
        RouteCase{"NoDrawWallShutsTheWay", {"....x...", "....x...", "....x...", "....x...", "....x...", "....x...",
                                            "....x...", "....x..."},
                  0.5f, false, 0},
        // A roof with a gap on the right: the way goes under it and out.
        RouteCase{"UnderARoof", {"........", "........", "........", "######..", "######.."}, 0.5f, true, -4}),
    [](const ::testing::TestParamInfo<RouteCase>& i) { return i.param.name; });

TEST(SimplifyTest, KeepsCornersAndEndsAndDropsCrowdedPoints) {
  const std::vector<Vec2> line{{0, 0}, {1, 0.01f}, {2, 0}, {2, 1}, {2, 1.1f}, {2, 2}};
  EXPECT_EQ(levelcheck::Simplify(line, 0.1f, 0.3f), (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}}));
  // The end always stays, taking the place of a corner too close to it.
  const std::vector<Vec2> hook{{0, 0}, {2, 0}, {2, 2}, {2.1f, 2}};
  EXPECT_EQ(levelcheck::Simplify(hook, 0.01f, 0.3f), (std::vector<Vec2>{{0, 0}, {2, 0}, {2.1f, 2}}));
}

TEST(MakeAttemptTest, AttemptsRepeatStayOnTheScreenKeepApartAndVary) {
  const Sight s = Fixture({"...##...", "...##...", "...##..."});
  std::set<std::vector<float>> shapes;
  int held = 0;
  for (int i = 0; i < 60; ++i) {
    const levelcheck::Attempt a = levelcheck::MakeAttempt(s, 3, i);
    const levelcheck::Attempt again = levelcheck::MakeAttempt(s, 3, i);
    EXPECT_EQ(a.points, again.points);
    EXPECT_EQ(a.hold, again.hold);
    ASSERT_FALSE(a.points.empty());
    Vec2 before = s.start;
    std::vector<float> flat;
    for (Vec2 p : a.points) {
      int x, y;
      EXPECT_TRUE(s.CellOf(p, x, y)) << i;
      EXPECT_GE(Vec2::Distance(p, before), 0.3f) << i;
      before = p;
      flat.insert(flat.end(), {p.x, p.y});
    }
    EXPECT_LE(Vec2::Distance(a.points.back(), s.goal), 2.8f) << i << ": ends away from the goal";
    EXPECT_GE(a.hold, 0.0f);
    EXPECT_LE(a.hold, 4.0f);
    held += a.hold > 0;
    shapes.insert(flat);
  }
  EXPECT_EQ(levelcheck::MakeAttempt(s, 3, 0).hold, 0.0f) << "the first attempt lets go at once";
  EXPECT_GT(shapes.size(), 40u);
  EXPECT_GT(held, 8);
  EXPECT_LT(held, 40);
  EXPECT_NE(levelcheck::MakeAttempt(s, 4, 5).points, levelcheck::MakeAttempt(s, 3, 5).points);
}

TEST(FamiliesTest, GroupsStrokesThatGoTheSameWayWhateverTheirCornersOrHolds) {
  const Vec2 start{0, 0};
  const levelcheck::Attempt over{{{2, 3}, {4, 0}}, 0};
  const levelcheck::Attempt overNearby{{{2.3f, 3.8f}, {4, 0.2f}}, 0.5f};
  const levelcheck::Attempt under{{{2, -3}, {4, 0}}, 0};
  const levelcheck::Attempt overHeld{{{2, 3}, {4, 0}}, 2.5f};
  const levelcheck::Attempt overMoreCorners{{{1, 1.5f}, {2, 3}, {3, 1.5f}, {4, 0}}, 0};
  const levelcheck::Attempt farOver{{{2, 6}, {4, 0}}, 0};
  const std::vector<levelcheck::Attempt> winners{over, overNearby, under, overHeld, overMoreCorners, farOver};
  EXPECT_EQ(levelcheck::Families(winners, start), (std::vector<int>{0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(levelcheck::StrokeDistance(std::vector<Vec2>{{0, 0}, {4, 0}}, std::vector<Vec2>{{0, 0}, {2, 0}, {4, 0}}),
            0.0f);
  // A stroke that goes on past the other's end is as far from it as it goes on.
  EXPECT_NEAR(levelcheck::StrokeDistance(std::vector<Vec2>{{0, 0}, {4, 0}}, std::vector<Vec2>{{0, 0}, {6, 0}}), 2.0f,
              1e-5f);
}

}  // namespace
