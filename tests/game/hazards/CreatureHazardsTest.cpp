/*
 * Puts creature hazards into the small fixture world and checks their patrol, facing, timed attack
 * and response to contacts. Time moves only through the fixture's fixed steps, so expected
 * positions and angles can be worked out by hand. Contacts are not simulated here: the tests call
 * the components' contact handlers directly with objects they tagged themselves. Tests that loop
 * over cases call TearDown and SetUp at the top of each pass, so nothing carries over from the
 * case before.
 */
#include <gtest/gtest.h>

#include <string>

#include "HazardFixture.h"
#include "game/app/StageController.h"
#include "game/common/GlobalController.h"
#include "game/gameplay/MoveOnLine.h"
#include "game/hazards/Bird.h"
#include "game/hazards/ExplosionForce.h"
#include "game/hazards/GreenBird.h"
#include "game/hazards/HazardMotion.h"
#include "game/hazards/TarvoTrap.h"
#include "game/hazards/ZorbikTrap.h"

namespace hazardtest {
namespace {

using engine::RigidbodyType2D;

// A bird of speed 0.5 takes 2 s from a to b and 2 s back, counted from the level's start, with or
// without a body.
TEST_F(HazardTest, BirdPatrolLegsFromTheLevelsStart) {
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "kinematic bird" : "bare bird");
    TearDown();
    SetUp();
    // These 165 steps put the engine's clock well past zero, so a patrol timed by that clock
    // instead of by the bird's own start would miss the samples below.
    Seconds(3.3f);  // the game ran for a while before this level
    Object* a = Make("A", {-2, 1});
    Object* b = Make("B", {2, 1});
    Object* o = Make("Bird", {-2, 1});
    if (withBody) Body(o, RigidbodyType2D::Kinematic);
    auto* bird = o->AddComponent<game::Bird>();
    bird->a.Reset(a);
    bird->b.Reset(b);
    // The speed counts legs per second, not units: one leg takes 1 / 0.5 = 2 s, which over the 4
    // units from a to b is 2 units per second.
    bird->speed = 0.5f;
    struct Sample {
      float at, x;
    } samples[] = {{1.0f, 0.0f}, {2.0f, 2.0f}, {3.0f, 0.0f}, {4.0f, -2.0f}, {5.0f, 0.0f}};
    float now = 0;
    for (const Sample& s : samples) {
      // Sample times are absolute, so only the difference is run: from 1.0 to 2.0 that is 50
      // steps.
      Seconds(s.at - now);
      now = s.at;
      // At 2 units per second one step covers 0.04, so the tolerance allows the bird to be one
      // step early or late.
      EXPECT_NEAR(o->transform.Position().x, s.x, 0.06f) << "at " << s.at << " s";
      EXPECT_NEAR(o->transform.Position().y, 1.0f, 1e-4f);
    }
  }
}

TEST_F(HazardTest, BirdHitByTheCoreStopsAndExplodesButLimbsLeaveItPatrolling) {
  Object* a = Make("A", {-2, 0});
  Object* b = Make("B", {2, 0});
  Object* o = Make("Bird", {-2, 0});
  auto* bird = o->AddComponent<game::Bird>();
  auto* e = o->AddComponent<game::ExplosionForce>();
  Object* hand = Make("Hand", {}, o);
  bird->a.Reset(a);
  bird->b.Reset(b);
  bird->hand.Reset(hand);
  // Gets the bird under way first, so that the stop checked later is a real change.
  Frames(5);
  Object* limb = Make("Arm");
  limb->tag = "FourLimbs";
  Object* core = Make("Torso");
  core->tag = "Player";
  engine::Collision2D hit;
  // The limb goes first because the core's hit ends the patrol; in the other order the limb check
  // could not show a bird still moving.
  hit.other = limb;
  bird->OnCollisionEnter(hit);
  EXPECT_TRUE(bird->isMoving);
  EXPECT_FALSE(e->isDetonate);
  hit.other = core;
  bird->OnCollisionEnter(hit);
  EXPECT_FALSE(bird->isMoving);
  EXPECT_TRUE(e->isDetonate);
  const Vec2 stopped = o->transform.Position();
  const float handAngle = hand->transform.LocalRotation();
  Frames(5);  // 0.1 s: half a clockwise turn
  EXPECT_EQ(o->transform.Position(), stopped);
  // Half a turn in 5 steps is 36 degrees a step. The hand keeps turning although the bird itself
  // has stopped.
  EXPECT_NEAR(game::WrapDegrees(hand->transform.LocalRotation() - handAngle), 180.0f, 1.0f);
}

TEST_F(HazardTest, GreenBirdFacesItsWayAndKeepsItWhileStill) {
  Object* anchorObj = Make("Anchor");
  auto* anchor = anchorObj->AddComponent<game::MoveOnLine>();
  // The bird's art is a child of the anchor: the steps move the parent, and the mirroring is read
  // from the child.
  Object* art = Make("Art", {}, anchorObj);
  art->AddComponent<game::GreenBird>();
  Frames(1);
  struct Step {
    const char* what;
    float dx;
    bool moving;
    bool mirrored;
  } steps[] = {
      {"moving left while the anchor is idle", -1, false, false},
      {"moving left on the path", -1, true, true},
      {"standing still", 0, true, true},
      {"moving right", 1, true, false},
      {"standing still again", 0, true, false},
  };
  // The rows run in order on the same objects. Both standing-still rows expect the facing left by
  // the row before them, so reordering the rows changes what they should expect.
  for (const Step& s : steps) {
    anchor->isMoving = s.moving;
    anchorObj->transform.Translate({s.dx, 0});
    Frames(1);
    EXPECT_EQ(game::IsMirrored(*art), s.mirrored) << s.what;
  }
}

// The opening attack: waits for the stage's start on a first play, runs on a replay even when the
// template marked it started; the scene changes 0.8 s after the start condition.
TEST_F(HazardTest, TarvoOpeningAttackWaitsForTheStartOrRunsOnAReplay) {
  // On a first play, a template already marked started keeps the scene unchanged even when the
  // stage has started.
  struct Case {
    const char* name;
    int replays;
    bool templateStarted;
    bool stageStarted;
    bool expectScene;
  } cases[] = {
      {"first play, not yet started", 0, false, false, false},
      {"first play, started from home", 0, false, true, true},
      {"first play, marked started", 0, true, true, false},
      {"replay, marked started", 1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Set after SetUp, because SetUp calls ResetStatics.
    game::GlobalController::ReplayCount = c.replays;
    auto* stage = Make("Stage")->AddComponent<game::StageController>();
    stage->IsStart = c.stageStarted;
    Object* bridge = Make("Bridge");
    Object* rubble = Make("Rubble");
    // The rubble starts hidden and the bridge shown, so the scene change is visible as a swap of
    // the two.
    rubble->SetActive(false);
    auto* t = Make("Tarvo")->AddComponent<game::TarvoTrap>();
    t->isHasAction = true;
    t->isStart = c.templateStarted;
    t->lsDisable = {engine::Ref<Object>(bridge)};
    t->lsEnable = {engine::Ref<Object>(rubble)};
    Seconds(0.7f);
    EXPECT_TRUE(bridge->ActiveSelf()) << "not before 0.8 s";
    // The two waits are 35 and 10 steps, checking at 0.7 s and 0.9 s, on either side of the 0.8 s
    // delay.
    Seconds(0.2f);
    EXPECT_EQ(!bridge->ActiveSelf(), c.expectScene);
    EXPECT_EQ(rubble->ActiveSelf(), c.expectScene);
  }
}

// Entering from the right turns a creature once; entering again from either side leaves it so.
TEST_F(HazardTest, CreatureTrapsTurnOnceToFaceTheCharacterAndNeverBack) {
  for (bool zorbik : {false, true}) {
    SCOPED_TRACE(zorbik ? "ZorbikTrap" : "TarvoTrap");
    TearDown();
    SetUp();
    Object* creature = Make("Creature", {0, 0});
    game::ZorbikTrap* z = zorbik ? creature->AddComponent<game::ZorbikTrap>() : nullptr;
    game::TarvoTrap* t = zorbik ? nullptr : creature->AddComponent<game::TarvoTrap>();
    // Both traps are driven through their common handler base, so one lambda serves either type.
    // The cast gives the two branches of the conditional a common pointer type.
    engine::ContactHandler* trap = z ? static_cast<engine::ContactHandler*>(z) : t;
    // Each entry uses a new object and runs no frame, so the turn must happen inside the handler
    // call itself.
    auto enter = [&](Vec2 at) {
      Object* o = Make("Torso", at);
      o->tag = "Player";
      auto* c = Circle(o, 0.2f);
      trap->OnTriggerEnter(*c);
    };
    enter({-1, 0});
    EXPECT_FALSE(game::IsMirrored(*creature)) << "from the left";
    enter({1, 0});
    EXPECT_TRUE(game::IsMirrored(*creature)) << "from the right";
    enter({-1, 0});
    EXPECT_TRUE(game::IsMirrored(*creature)) << "from the left again";
    enter({1, 0});
    EXPECT_TRUE(game::IsMirrored(*creature)) << "from the right again";
    // The attack flag is spelled differently in the two classes.
    EXPECT_TRUE(z ? z->isAtack : t->isAttack);
  }
}

}  // namespace
}  // namespace hazardtest
