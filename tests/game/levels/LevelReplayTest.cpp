// The level checker's finger path and body hash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/levels/LevelReplay.h"
#include "game/levels/LevelSolution.h"

using engine::Vec2;

namespace {

float Dist(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// One stroke and the number of points expected from it. The count leaves out the stroke's first
// point, where the finger already is, so a press without a move expects 0.
struct PathCase {
  std::string name;
  std::vector<Vec2> stroke;
  float step;
  size_t expectedSize;
};

class FingerPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(FingerPathTest, VisitsEveryCornerWithinTheStepAndEndsOnTheLastPoint) {
  const PathCase& c = GetParam();
  std::vector<Vec2> path = game::FingerPath(c.stroke, c.step);
  ASSERT_EQ(path.size(), c.expectedSize);
  // back() on an empty vector is undefined, and the press-only case has nothing further to walk.
  if (path.empty()) return;
  EXPECT_EQ(path.back(), c.stroke.back());
  // The walk begins at the press point, which the path itself does not contain, so the first move
  // is measured too.
  Vec2 at = c.stroke.front();
  size_t corner = 1;
  for (Vec2 p : path) {
    // A step of 0 sets no limit on the length of a move: the path then jumps from corner to
    // corner. Otherwise 1e-5 absorbs float rounding.
    if (c.step > 0) {
      EXPECT_LE(Dist(at, p), c.step + 1e-5f);
    }
    EXPECT_GT(Dist(at, p), 0.0f) << "no frame repeats the finger's position";
    while (corner < c.stroke.size() && c.stroke[corner] == c.stroke[corner - 1]) ++corner;
    // The comparison is exact, so passing close to a corner does not count as visiting it. The
    // loop above first steps over repeated points: in RepeatedPointSkipped, corner goes from 2 to
    // 3 because the path reports (0, 0.5) just once.
    if (corner < c.stroke.size() && p == c.stroke[corner]) ++corner;
    at = p;
  }
  EXPECT_EQ(corner, c.stroke.size()) << "every corner is visited in order";
}

// The sizes add up segment by segment. ShortSegmentKept takes one move for the 0.1 segment and 1 /
// 0.25 = 4 for the next, giving 5; RepeatedPointSkipped takes 2 + 0 + 2 = 4.
INSTANTIATE_TEST_SUITE_P(
    Strokes, FingerPathTest,
    ::testing::Values(PathCase{"PressOnly", {{1, 1}}, 0.25f, 0},
                      PathCase{"ExactMultiple", {{0, 0}, {1, 0}}, 0.25f, 4},
                      // 1.1 / 0.25 = 4.4: five equal moves of 0.22, none longer than the step.
                      PathCase{"Remainder", {{0, 0}, {1.1f, 0}}, 0.25f, 5},
                      PathCase{"ShortSegmentKept", {{0, 0}, {0.1f, 0}, {0.1f, 1}}, 0.25f, 5},
                      PathCase{
                          "RepeatedPointSkipped", {{0, 0}, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, 0.25f, 4},
                      PathCase{"CornersOnly", {{0, 0}, {3, 0}, {3, 3}}, 0.0f, 2}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return i.param.name; });

TEST(LevelSolutionTest, StrokeBeginsAtTheStartPointAndFindsTheLevelsSolutionFromAnyObject) {
  engine::Engine eng;
  engine::Object* level = engine::Object::Create("Level_3");
  // The player sits two levels below the level object, so the lookup has to climb past its direct
  // parent.
  engine::Object* player = engine::Object::Create("Player", engine::Object::Create("Actors", level));
  auto* solution = level->AddComponent<game::LevelSolution>();
  solution->points = {{1, 2}, {3, 4}};
  EXPECT_EQ(game::LevelSolution::Of(*player), solution);
  // The start point is passed in and put before the stored points, which hold just the rest of the
  // stroke.
  EXPECT_EQ(solution->Stroke({-1, 0}), (std::vector<Vec2>{{-1, 0}, {1, 2}, {3, 4}}));
  EXPECT_EQ(game::LevelSolution::Of(*engine::Object::Create("Elsewhere")), nullptr);
}

struct ReleaseCase {
  std::string name;
  float cycle, from, to;
  float at;  // seconds since the level's start
  bool releases;
};

class ReleaseConditionTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseConditionTest, ReleasesOnlyInThePhaseWindow) {
  const ReleaseCase& c = GetParam();
  game::LevelSolution s;
  s.releaseCycle = c.cycle;
  s.releaseFrom = c.from;
  s.releaseTo = c.to;
  EXPECT_EQ(s.MayRelease(c.at), c.releases);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseConditionTest,
    ::testing::Values(ReleaseCase{"NoCycleReleasesAtOnce", 0, 0, 0, 0.3f, true},
                      ReleaseCase{"BeforeTheWindow", 4, 1, 2, 0.99f, false},
                      ReleaseCase{"WindowOpensOnItsFirstInstant", 4, 1, 2, 1.0f, true},
                      ReleaseCase{"WindowClosesBeforeItsEnd", 4, 1, 2, 2.0f, false},
                      ReleaseCase{"LaterCycleComesRoundAgain", 4, 1, 2, 9.5f, true},
                      ReleaseCase{"LaterCycleOutsideTheWindow", 4, 1, 2, 7.5f, false},
                      ReleaseCase{"WrappedWindowBeforeTheCycleEnd", 4, 3.5f, 0.5f, 7.8f, true},
                      ReleaseCase{"WrappedWindowAfterTheCycleStart", 4, 3.5f, 0.5f, 8.2f, true},
                      ReleaseCase{"WrappedWindowMiddleIsShut", 4, 3.5f, 0.5f, 6.0f, false},
                      ReleaseCase{"NegativeCycleNeverReleases", -1, 0, 0.5f, 0.2f, false},
                      ReleaseCase{"EmptyWindowNeverReleases", 4, 1, 1, 1.0f, false},
                      ReleaseCase{"WindowPastTheCycleNeverReleases", 4, 3, 5, 3.5f, false}),
    [](const ::testing::TestParamInfo<ReleaseCase>& i) { return i.param.name; });

TEST(ReleaseConditionTest, NamesWhatMakesAConditionUnplayable) {
  game::LevelSolution s;
  // An empty text means the condition can be played; the default has no cycle, which is valid.
  EXPECT_EQ(s.ReleaseFault(), "");
  s.releaseCycle = std::nanf("");
  EXPECT_NE(s.ReleaseFault(), "");
  s.releaseCycle = 3;
  s.releaseFrom = 2.5f;
  s.releaseTo = 0.5f;
  EXPECT_EQ(s.ReleaseFault(), "") << "a window may wrap round the cycle's end";
  // Equal ends mean an empty window, not one that lasts the whole cycle.
  s.releaseTo = 2.5f;
  EXPECT_EQ(s.ReleaseFault(), "the release window is empty");
  s.releaseFrom = -0.1f;
  EXPECT_EQ(s.ReleaseFault(), "the release window lies outside the cycle");
}

TEST(HashBodiesTest, FollowsEveryDynamicBodyPoseAndTheirOrder) {
  engine::Engine eng;
  eng.AddModule(std::make_unique<engine::PhysicsModule>());
  engine::Object* root = engine::Object::Create("Level");
  engine::Object* a = engine::Object::Create("A", root);
  engine::Object* b = engine::Object::Create("B", root);
  engine::Object* carried = engine::Object::Create("Kinematic", root);
  a->AddComponent<engine::Rigidbody2D>();
  b->AddComponent<engine::Rigidbody2D>();
  carried->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
  a->transform.SetPosition({1, 2});
  b->transform.SetPosition({3, 4});
  const uint64_t base = game::HashBodies(*root);
  carried->transform.SetPosition({7, 7});
  EXPECT_EQ(game::HashBodies(*root), base) << "kinematic bodies do not count";

  // nextafter gives the smallest float above zero, so a hash that rounded the pose or compared it
  // with a tolerance would miss this change.
  b->transform.SetRotation(std::nextafter(0.0f, 1.0f));
  EXPECT_NE(game::HashBodies(*root), base) << "one bit of a rotation";
  // Restoring the pose must restore the hash: it depends on the current poses, not on how they
  // were reached.
  b->transform.SetRotation(0);
  EXPECT_EQ(game::HashBodies(*root), base);

  // The same poses swapped between the two bodies.
  a->transform.SetPosition({3, 4});
  // The set of values is unchanged and just their owners differ, so a plain sum or XOR of per-body
  // hashes would fail here.
  b->transform.SetPosition({1, 2});
  EXPECT_NE(game::HashBodies(*root), base);

  b->SetActive(false);
  EXPECT_NE(game::HashBodies(*engine::Object::Create("Empty")), game::HashBodies(*root))
      << "inactive bodies still count";
}

}  // namespace
