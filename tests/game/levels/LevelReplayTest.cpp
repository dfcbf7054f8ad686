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

// The first point of stroke is where the finger presses and is not counted in the path, so
// expectedSize is the number of moves after it.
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
  // PressOnly expects no moves, and back() on an empty vector is undefined, so the corner checks
  // stop here.
  if (path.empty()) return;
  EXPECT_EQ(path.back(), c.stroke.back());
  Vec2 at = c.stroke.front();
  // The walk starts on the press point, which the path leaves out, so the first corner to look for
  // is index 1.
  size_t corner = 1;
  for (Vec2 p : path) {
    // A step of 0 asks for corners alone, so moves then have no length limit: CornersOnly jumps 3
    // units at a time.
    if (c.step > 0) {
      EXPECT_LE(Dist(at, p), c.step + 1e-5f);
    }
    EXPECT_GT(Dist(at, p), 0.0f) << "no frame repeats the finger's position";
    while (corner < c.stroke.size() && c.stroke[corner] == c.stroke[corner - 1]) ++corner;
    // The loop above passes over repeated stroke points, which get no move of their own. The
    // comparison is exact, so a path that lands on a corner with a rounding error leaves the count
    // short and fails the last check.
    if (corner < c.stroke.size() && p == c.stroke[corner]) ++corner;
    at = p;
  }
  EXPECT_EQ(corner, c.stroke.size()) << "every corner is visited in order";
}

// Each segment is divided on its own. ShortSegmentKept takes one move for 0.1 and four for the 1
// unit after it, 5 in all; RepeatedPointSkipped takes 2 + 0 + 2 = 4.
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
  // The player sits two levels below the object holding the solution, so Of has to look beyond the
  // direct parent.
  engine::Object* player = engine::Object::Create("Player", engine::Object::Create("Actors", level));
  auto* solution = level->AddComponent<game::LevelSolution>();
  solution->points = {{1, 2}, {3, 4}};
  EXPECT_EQ(game::LevelSolution::Of(*player), solution);
  EXPECT_EQ(solution->Stroke({-1, 0}), (std::vector<Vec2>{{-1, 0}, {1, 2}, {3, 4}}));
  EXPECT_EQ(game::LevelSolution::Of(*engine::Object::Create("Elsewhere")), nullptr);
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

  // This is the smallest float above zero, so a hash that rounded or compared with a tolerance
  // would miss the change.
  b->transform.SetRotation(std::nextafter(0.0f, 1.0f));
  EXPECT_NE(game::HashBodies(*root), base) << "one bit of a rotation";
  b->transform.SetRotation(0);
  EXPECT_EQ(game::HashBodies(*root), base);

  // The same poses swapped between the two bodies.
  a->transform.SetPosition({3, 4});
  // The set of poses is the same as for the base hash, so a sum that ignores order would not
  // notice the swap.
  b->transform.SetPosition({1, 2});
  EXPECT_NE(game::HashBodies(*root), base);

  b->SetActive(false);
  EXPECT_NE(game::HashBodies(*engine::Object::Create("Empty")), game::HashBodies(*root))
      << "inactive bodies still count";
}

}  // namespace
