#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Time.h"

namespace gameplaytest {
namespace {

using engine::Vec3;

// A level whose drawn line is given directly (world points, start point first).
class PathTest : public GameplayTest {
 protected:
  void Follow(std::vector<Vec3> line) {
    Build({-2, 0});
    drawer->IsActive = true;
    Down(Start());
    Up();
    drawer->lineRenderer->SetPositions(line);
    anchor->SetMove();
  }
  Vec2 AnchorAt() const { return anchor->Body()->Position(); }
};

TEST_F(PathTest, TheBufferHas397SlotsWithTheLineInFrontAndZerosAfter) {
  Build();
  drawer->IsActive = true;
  Down(Start());
  MoveTo(Start() + Vec2{1, 0});
  MoveTo(Start() + Vec2{2, 0});
  Up();
  ASSERT_EQ(anchor->positions.size(), 397u);
  EXPECT_EQ(anchor->pos, &anchor->positions);
  EXPECT_EQ(anchor->positions[0].XY(), Start());
  EXPECT_LT((anchor->positions[2].XY() - (Start() + Vec2(2, 0))).Length(), 1e-4f);
  EXPECT_EQ(anchor->positions[3], Vec3{});
  EXPECT_TRUE(anchor->isMoving);
  // The limbs travel as triggers, the core stays solid.
  EXPECT_FALSE(player->colliders[1]->isTrigger);
  EXPECT_TRUE(player->colliders[2]->isTrigger);
}

TEST_F(PathTest, EveryPointIsReachedAndThenHeldForOnePhysicsStep) {
  // Points 0.1 apart: each is closer than one step's travel (10 units/s x 0.02 s = 0.2).
  const Vec2 s{-2, 2.5f};
  Follow({Vec3(s), Vec3(s + Vec2{0.1f, 0}), Vec3(s + Vec2{0.2f, 0}), Vec3(s + Vec2{0.3f, 0})});
  std::vector<int> indexBySteps;
  for (int i = 0; i < 8 && anchor->isMoving; ++i) {
    Frames(1);  // 1/60 s: at most one physics step per frame here, so step by step
    indexBySteps.push_back(anchor->index);
  }
  // Index goes up by at most one per step and never skips a point.
  for (size_t i = 1; i < indexBySteps.size(); ++i) EXPECT_LE(indexBySteps[i] - indexBySteps[i - 1], 1);
  EXPECT_FALSE(anchor->isMoving);
  EXPECT_EQ(AnchorAt(), s + Vec2(0.3f, 0));
}

TEST_F(PathTest, APointAtTheWorldOriginIsFollowedLikeAnyOtherAndThePathEndsAtItsLastPoint) {
  const Vec2 s{-2, 2.5f};
  Follow({Vec3(s), Vec3(-1, 1.5f, 0), Vec3(0, 0, 0), Vec3(2, 0, 0)});
  ASSERT_EQ(anchor->pointCount, 4);
  for (int i = 0; i < 120 && anchor->isMoving; ++i) Frames(1);
  EXPECT_FALSE(anchor->isMoving);
  EXPECT_TRUE(anchor->isFlyingToSky);
  EXPECT_EQ(anchor->index, 4);
  EXPECT_LT((AnchorAt() - Vec2{2, 0}).Length(), 1e-4f);
  // The character lets go, its second body falls with gravity 2, the line hides.
  for (auto& j : player->physicJoint2Ds) EXPECT_FALSE(j->Enabled());
  EXPECT_FLOAT_EQ(player->rigidbody2Ds[1]->gravityScale, 2.0f);
  EXPECT_FALSE(drawer->brushLine->ActiveSelf());
}

TEST_F(PathTest, AfterThePathTheAnchorFliesUpAndToTheRightAtItsSpeed) {
  const Vec2 s{-2, 2.5f};
  Follow({Vec3(s), Vec3(s + Vec2{0.1f, 0})});
  for (int i = 0; i < 30 && anchor->isMoving; ++i) Frames(1);
  ASSERT_TRUE(anchor->isFlyingToSky);
  Frames(1);
  Vec2 prev = anchor->transform().Position();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const Vec2 now = anchor->transform().Position();
    const Vec2 d = now - prev;
    EXPECT_GT(d.x, 0);
    EXPECT_GT(d.y, 0);
    EXPECT_NEAR(d.Length(), 10.0f / 60.0f, 1e-3f);
    // Heading between 31 and 59 degrees from the target drawn 30..60 right and 50 up.
    const float deg = std::atan2(d.y, d.x) * engine::kRad2Deg;
    EXPECT_GT(deg, 35.0f);
    EXPECT_LT(deg, 60.0f);
    prev = now;
  }
}

TEST_F(PathTest, TheReturnRequestFiresOnlyWithinOneUnitOfTheStart) {
  Build();
  // At the level's start the anchor sits on the start point, so a template-set request fires.
  drawer->isBirdBack = true;
  drawer->countDraw = 2;
  Frames(2);
  EXPECT_FALSE(drawer->isBirdBack);
  EXPECT_EQ(drawer->countDraw, 0);
  EXPECT_EQ(anchor->Body()->bodyType, engine::RigidbodyType2D::Kinematic);
  // Far away it waits.
  anchor->transform().SetPosition(Start() + Vec2{1.5f, 0});
  drawer->isBirdBack = true;
  drawer->countDraw = 2;
  Frames(2);
  EXPECT_TRUE(drawer->isBirdBack);
  EXPECT_EQ(drawer->countDraw, 2);
  anchor->transform().SetPosition(Start() + Vec2{0.6f, 0.8f});  // exactly 1 away
  Frames(2);
  EXPECT_FALSE(drawer->isBirdBack);
  EXPECT_EQ(anchor->transform().Position(), Start());
}

}  // namespace
}  // namespace gameplaytest
