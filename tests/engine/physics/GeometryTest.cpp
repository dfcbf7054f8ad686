/*
 * Checks the code that turns outlines into shapes the physics backend can take: polygons cut into
 * small convex pieces, cleaned edge chains, and capsules given as two centres and a radius.
 * Accepted polygons are tested in two ways, by the rules a single piece must meet and by the total
 * area, which would reveal gaps or overlaps between pieces.
 */
#include "engine/physics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::geometry;

namespace {

float TotalArea(const std::vector<std::vector<Vec2>>& pieces) {
  float a = 0;
  // SignedArea2 returns twice the area, hence the half. The sign is kept, so a piece wound
  // clockwise would lower the total instead of going unnoticed.
  for (auto& p : pieces) a += SignedArea2(p) * 0.5f;
  return a;
}

// Every piece must be something the backend accepts without complaint.
void ExpectBackendSafe(const std::vector<std::vector<Vec2>>& pieces) {
  for (auto& p : pieces) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next check.
    ASSERT_GE(p.size(), 3u);
    ASSERT_LE(p.size(), static_cast<size_t>(kMaxPieceVertices));
    EXPECT_TRUE(IsConvex(p));
    EXPECT_GT(SignedArea2(p), 0.0f);
    for (size_t i = 0; i < p.size(); ++i) {
      // The modulo brings in the closing edge from the last corner back to the first.
      EXPECT_GE(Vec2::Distance(p[i], p[(i + 1) % p.size()]), kWeldDistance);
    }
  }
}

std::vector<Vec2> Circle(int n, float r, bool clockwise = false) {
  std::vector<Vec2> v;
  for (int i = 0; i < n; ++i) {
    // The product is a float before the division by n, so no integer division cuts the angle down.
    float a = 2 * kPi * i / n * (clockwise ? -1.0f : 1.0f);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

}  // namespace

struct PolygonCase {
  std::string name;
  std::vector<Vec2> points;
  PolygonError error;
  float area;  // expected total area when accepted
};

TEST(Geometry, DecomposeTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The areas can be checked by hand: the L is a 2 x 2 square less a 1 x 1 corner, 3, and the comb
  // is 5 x 2 less two unit notches, 8. Points 0.001 apart count as one, which is why a collapsed
  // triangle reports too few points and not zero area.
  const std::vector<PolygonCase> cases = {
      {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, PolygonError::None, 1.0f},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, PolygonError::None, 1.0f},
      {"square with repeated and closing points",
       {{0, 0}, {0, 0}, {1, 0}, {1, 0.001f}, {1, 1}, {0, 1}, {0, 0}},
       PolygonError::None,
       1.0f},
      {"collinear points on the edges",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0, 1}},
       PolygonError::None,
       1.0f},
      {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, PolygonError::None, 3.0f},
      {"comb",
       {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
       PolygonError::None,
       8.0f},
      {"two points", {{0, 0}, {1, 1}}, PolygonError::TooFewPoints, 0},
      {"triangle collapsed to duplicates", {{0, 0}, {0, 0}, {0.001f, 0}}, PolygonError::TooFewPoints, 0},
      {"all on one line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, PolygonError::ZeroArea, 0},
      {"back and forth on a line", {{0, 0}, {2, 0}, {1, 0}}, PolygonError::ZeroArea, 0},
      {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, PolygonError::SelfIntersecting, 0},
      {"touching itself at a vertex",
       {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}},
       PolygonError::SelfIntersecting,
       0},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, PolygonError::NonFinite, 0},
      {"microscopic", {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, PolygonError::TooFewPoints, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConvexPieces r = DecomposePolygon(c.points);
    EXPECT_EQ(r.error, c.error) << ToString(r.error);
    if (c.error == PolygonError::None) {
      ASSERT_FALSE(r.pieces.empty());
      ExpectBackendSafe(r.pieces);
      EXPECT_NEAR(TotalArea(r.pieces), c.area, 1e-3f);
    } else {
      EXPECT_TRUE(r.pieces.empty());
    }
  }
}

TEST(Geometry, ManySidedShapesSplitIntoSmallConvexPieces) {
  for (bool clockwise : {false, true}) {
    std::vector<Vec2> disc = Circle(40, 2.0f, clockwise);
    ConvexPieces r = DecomposePolygon(disc);
    ASSERT_EQ(r.error, PolygonError::None);
    EXPECT_GT(r.pieces.size(), 1u);
    ExpectBackendSafe(r.pieces);
    // The clockwise disc has a negative signed area, while its pieces must come out
    // counterclockwise, so the absolute value is compared.
    EXPECT_NEAR(TotalArea(r.pieces), std::fabs(SignedArea2(disc)) * 0.5f, 1e-3f);
  }
  // A star: every other vertex reflex, so ear clipping has to work around them.
  std::vector<Vec2> star;
  for (int i = 0; i < 24; ++i) {
    float a = 2 * kPi * i / 24, r = i % 2 ? 1.0f : 3.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  ConvexPieces s = DecomposePolygon(star);
  ASSERT_EQ(s.error, PolygonError::None);
  ExpectBackendSafe(s.pieces);
  EXPECT_NEAR(TotalArea(s.pieces), SignedArea2(star) * 0.5f, 1e-3f);
}

TEST(Geometry, NearlyStraightVertexLeavesNoSliver) {
  // A long thin notch: the middle vertex is 1e-6 off the line, which would make a sliver ear.
  std::vector<Vec2> pts = {{0, 0}, {5, 1e-6f}, {10, 0}, {10, 1}, {0, 1}};
  ConvexPieces r = DecomposePolygon(pts);
  ASSERT_EQ(r.error, PolygonError::None);
  ExpectBackendSafe(r.pieces);
  // Once the middle vertex is dropped, a 10 x 1 rectangle is left, which is convex and needs no
  // cut.
  EXPECT_EQ(r.pieces.size(), 1u);
}

TEST(Geometry, EdgeChainDropsRepeatsAndNonsense) {
  const float inf = std::numeric_limits<float>::infinity();
  // The near-duplicate of the first point and the infinite point go. The second (1, 0) then
  // follows its equal and goes too, which leaves 3 points.
  EXPECT_EQ(PrepareEdgeChain(std::vector<Vec2>{{0, 0}, {0, 0.001f}, {1, 0}, {inf, 0}, {1, 0}, {2, 0}}).size(),
            3u);
  EXPECT_TRUE(PrepareEdgeChain(std::vector<Vec2>{{1, 1}, {1, 1}}).empty());
  EXPECT_TRUE(PrepareEdgeChain(std::vector<Vec2>{}).empty());
}

TEST(Geometry, CapsuleShapes) {
  struct Case {
    Vec2 size;
    bool vertical;
    Vec2 c0, c1;
    float radius;
  };
  const Case cases[] = {
      {{1, 3}, true, {0, -1}, {0, 1}, 0.5f},    // upright pill
      {{3, 1}, false, {-1, 0}, {1, 0}, 0.5f},   // lying pill
      {{3, 1}, true, {0, 0}, {0, 0}, 0.5f},     // wider than tall when upright: a circle
      {{-1, -3}, true, {0, -1}, {0, 1}, 0.5f},  // mirrored scale keeps the shape
      {{0, 2}, true, {0, -1}, {0, 1}, 0.0f},    // no width: nothing to collide with
  };
  for (const Case& c : cases) {
    // The radius is half the smaller side, and the centres lie half the length less the radius
    // from the middle: for 1 x 3 that is 1.5 - 0.5 = 1. Where the length is the smaller side, both
    // centres fall on the origin.
    Capsule k = MakeCapsule(c.size, c.vertical);
    EXPECT_EQ(k.c0, c.c0);
    EXPECT_EQ(k.c1, c.c1);
    EXPECT_FLOAT_EQ(k.radius, c.radius);
  }
}
