/*
 * Checks the guide hand that travels along a line's points: the order of its targets, its speed,
 * and the cases where it stays put. The hands are built by MakeHand on the bare engine from SetUp;
 * Build is not called, so the fixture's level pointers stay null here.
 */
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "game/gameplay/Tutorial.h"

namespace gameplaytest {
namespace {

using engine::Vec3;

class TutorialTest : public GameplayTest {
 protected:
  game::Tutorial* MakeHand(std::vector<Vec3> guide, Vec2 at, bool stop = false) {
    engine::Object* line = engine::Object::Create("GuideLine");
    auto* lr = line->AddComponent<engine::LineRenderer>();
    lr->SetPositions(guide);
    engine::Object* hand = engine::Object::Create("tutorial");
    hand->transform.SetPosition(at);
    auto* t = hand->AddComponent<game::Tutorial>();
    t->lineRenderer.Reset(lr);
    t->isStop = stop;
    return t;
  }
};

TEST_F(TutorialTest, TheHandVisitsEveryGuidePointThenJumpsRightOfTheFirstAndRepeats) {
  game::Tutorial* t = MakeHand({Vec3(0, 0), Vec3(1, 0), Vec3(1, 1)}, {-1, 0});
  std::vector<int> visited;
  Vec2 afterWrap{-100, -100};
  // The trip is about 4.4 units (three legs of 1, then 0.4 back and 1 more), some 66 frames at 4
  // units/s; 400 only bounds a hand that gets stuck.
  for (int i = 0; i < 400 && visited.size() < 5; ++i) {
    const int before = t->currentWaypoint;
    Frames(1);
    if (t->currentWaypoint != before) {
      visited.push_back(t->currentWaypoint);
      if (t->currentWaypoint == 0) afterWrap = t->transform().Position();
    }
  }
  // The index names the next target, so the first 1 means that point 0 was reached, and 0 that the
  // last point was.
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2}));
  // Put 0.4 right of point 0; the new trip's first step moves it back by one frame's travel at once.
  EXPECT_NEAR(afterWrap.x, 0.4f - 4.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(afterWrap.y, 0.0f, 1e-4f);
}

TEST_F(TutorialTest, TheHandMovesAtFourUnitsPerSecond) {
  game::Tutorial* t = MakeHand({Vec3(5, 0)}, {0, 0});
  Frames(31);
  // Thirty moving frames out of 31 give 2.0 units; the tolerance is a little over one frame's
  // travel, 4 / 60 = 0.067.
  EXPECT_NEAR(t->transform().Position().x, 4.0f * 30 / 60.0f, 0.08f);
}

TEST_F(TutorialTest, AStoppedHandStaysAndPointsCloserThanTheReachDistanceHoldIt) {
  game::Tutorial* stopped = MakeHand({Vec3(3, 0)}, {0, 0}, true);
  Frames(30);
  EXPECT_EQ(stopped->transform().Position(), (Vec2{0, 0}));
  // Starting within 0.1 of its point, the trip ends at once without advancing.
  game::Tutorial* close = MakeHand({Vec3(0, 5), Vec3(0.05f, 5), Vec3(1, 5)}, {0, 5.05f});
  // Point 0 is 0.05 away and point 1 about 0.07, both inside the reach distance; point 2 is a full
  // unit off, so a hand that did advance would show it.
  Frames(30);
  EXPECT_EQ(close->currentWaypoint, 0);
  EXPECT_EQ(close->transform().Position(), (Vec2{0, 5.05f}));
}

}  // namespace
}  // namespace gameplaytest
