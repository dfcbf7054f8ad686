#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "HazardFixture.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "game/hazards/Balance.h"
#include "game/hazards/CheckEnvironment.h"
#include "game/hazards/HazardMotion.h"
#include "game/hazards/HeatWaves.h"
#include "game/hazards/IgnoreCollisions.h"
#include "game/hazards/Movement.h"
#include "game/hazards/RotateAroundPoint.h"
#include "game/hazards/RotatePingpong.h"
#include "game/hazards/SawBlade.h"
#include "game/hazards/SwingingBall.h"
#include "game/hazards/Trap.h"
#include "game/hazards/Umbrela.h"

namespace hazardtest {
namespace {

using engine::RigidbodyType2D;

// Turn of each spinning hazard over one second, with and without a kinematic body (the body turns
// by rotation requests in the physics step, the bare object in the frame step).
TEST_F(HazardTest, SpinnersTurnByTheirSpeedPerSecond) {
  struct Case {
    std::string name;
    std::function<void(Object*)> add;
    float expected;  // degrees after 1 s, relative to the angle after the first frame
  } cases[] = {
      {"saw, clockwise", [](Object* o) { o->AddComponent<game::SawBlade>()->rotationSpeed = 90; }, -90},
      {"fan at its default speed",
       [](Object* o) { o->AddComponent<game::Trap>()->trapType = game::TrapType::Fan; }, 1000},
      {"trap of type None", [](Object* o) { o->AddComponent<game::Trap>(); }, 0},
  };
  for (const Case& c : cases)
    for (bool withBody : {false, true}) {
      SCOPED_TRACE(c.name + (withBody ? ", with a body" : ""));
      TearDown();
      SetUp();
      Object* o = Make("Spinner");
      if (withBody) Body(o, RigidbodyType2D::Kinematic);
      c.add(o);
      Frames(1);
      const float before = o->transform.Rotation();
      Frames(50);
      EXPECT_NEAR(o->transform.Rotation() - before, c.expected, 0.05f);
    }
}

// Each saw starts at a whole angle of 0..359 drawn from the engine's seeded random stream: the saws
// of one level differ from each other, and the same seed gives the same angles.
TEST_F(HazardTest, SawStartsAtARandomWholeAngle) {
  auto startAngles = [&](std::uint64_t seed) {
    engine::Random::Seed(seed);
    std::vector<Object*> saws;
    for (int i = 0; i < 8; ++i) {
      saws.push_back(Make("Saw"));
      saws.back()->AddComponent<game::SawBlade>()->rotationSpeed = 0;
    }
    Frames(1);
    std::vector<float> angles;
    for (Object* o : saws) {
      angles.push_back(o->transform.Rotation());
      Object::Destroy(o);
    }
    Frames(1);
    return angles;
  };
  const std::vector<float> angles = startAngles(7);
  for (float a : angles) {
    EXPECT_EQ(a, std::round(a));
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
  EXPECT_GE(std::set<float>(angles.begin(), angles.end()).size(), 5u) << "eight saws, hardly two alike";
  EXPECT_EQ(startAngles(7), angles) << "the same seed, the same angles";
}

// The swing of the defaults: 200° out over half a period (π/2 s), back to the start after π s,
// whenever the level begins.
TEST_F(HazardTest, PingpongSwingsFromTheLevelsStart) {
  for (float idle : {0.0f, 7.3f}) {
    SCOPED_TRACE("level placed after " + std::to_string(idle) + " s");
    TearDown();
    SetUp();
    Seconds(idle);
    Object* o = Make("Axe");
    Body(o, RigidbodyType2D::Kinematic);
    o->AddComponent<game::RotatePingpong>();
    Frames(1);
    float peak = 0, at = 0;
    for (int i = 0; i < 157; ++i) {
      Frames(1);
      at = o->transform.Rotation();
      peak = std::max(peak, at);
    }
    EXPECT_NEAR(peak, 200.0f, 2.0f);
    EXPECT_NEAR(at, 0.0f, 2.0f);
  }
}

// The pivot is this object's world position (it sits under a moved parent here); the pendulum
// goes round it and turns twice the angle.
TEST_F(HazardTest, RotateAroundPointCirclesTheWorldPivot) {
  Object* parent = Make("Rig", {5, 2});
  Object* pivot = Make("Pivot", {0, 0}, parent);
  pivot->transform.SetLocalPosition({1, 0});  // world (6, 2)
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "kinematic pendulum" : "bare pendulum");
    Object* p = Make(withBody ? "BodyBall" : "Ball", {7, 2});
    if (withBody) Body(p, RigidbodyType2D::Kinematic);
    auto* r = pivot->AddComponent<game::RotateAroundPoint>();
    r->rotationSpeed = 90;
    r->pendulum.Reset(p);
    Frames(1);  // the first step turns as well
    Frames(49);
    EXPECT_NEAR(p->transform.Position().x, 6.0f, 1e-3f);
    EXPECT_NEAR(p->transform.Position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(game::WrapDegrees(p->transform.Rotation())), 180.0f, 0.05f);
    engine::Object::DestroyComponent(r);
    Frames(1);
  }
}

TEST_F(HazardTest, SwingingBallKicksThenPumpsBelowThreeByTheLastHeight) {
  Object* ball = Make("Ball", {0, 2});
  auto* body = Body(ball, RigidbodyType2D::Dynamic);
  body->mass = 2;
  Circle(ball, 0.3f);
  Object* rig = Make("Rig");
  rig->transform.SetRotation(90);  // right points up
  auto* s = rig->AddComponent<game::SwingingBall>();
  s->pendulum.Reset(body);
  s->thrust = 10;
  Frames(1);
  // Impulse 10 up on 2 kg: 5 m/s up. That step saw y < 3, so the next step pushes by v × 2.x.
  EXPECT_NEAR(body->Velocity().y, 5.0f, 1e-3f);
  EXPECT_TRUE(s->bajando);
  EXPECT_FLOAT_EQ(s->thrust, 2.0f) << "the height seen in that step";
  const float height = s->thrust;
  const float v = body->Velocity().y;
  Frames(1);
  EXPECT_NEAR(body->Velocity().y, v + v * height / 2.0f * kStep, 1e-3f);
  // High up: nothing set, nothing pushed.
  body->SetPosition({0, 10});
  Frames(2);
  EXPECT_FALSE(s->bajando);
  const float vHigh = body->Velocity().y;
  Frames(1);
  EXPECT_NEAR(body->Velocity().y, vHigh, 1e-4f);
}

TEST_F(HazardTest, MovementReachesItsTargetStaysAndFollowsIt) {
  for (bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "kinematic block" : "bare block");
    TearDown();
    SetUp();
    Object* target = Make("Target", {3, 4});
    Object* o = Make("Block");
    if (withBody) Body(o, RigidbodyType2D::Kinematic);
    auto* m = o->AddComponent<game::Movement>();
    m->target.Reset(target);
    m->speed = 5;
    Frames(25);  // 0.5 s: 2.5 of the 5 units
    EXPECT_NEAR((o->transform.Position() - Vec2{0, 0}).Length(), 2.5f, 0.11f);
    Frames(30);
    EXPECT_EQ(o->transform.Position(), (Vec2{3, 4}));
    Frames(10);
    EXPECT_EQ(o->transform.Position(), (Vec2{3, 4}));
    target->transform.SetPosition({3, 5});
    Frames(20);
    EXPECT_EQ(o->transform.Position(), (Vec2{3, 5}));
  }
}

TEST_F(HazardTest, BalanceSnapsWithAFullFactorAndNeverTurnsWithoutForce) {
  struct Case {
    float force, start, target, afterOneStep;
  } cases[] = {
      {50, 30, 0, 0},        // force × step = 1: snaps
      {500, 30, 0, 0},       // clamped to 1
      {0, 30, 0, 30},        // never turns
      {25, 170, -170, 180},  // half of the short way across ±180
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("force " + std::to_string(c.force) + " from " + std::to_string(c.start));
    TearDown();
    SetUp();
    Object* o = Make("Plank");
    o->transform.SetRotation(c.start);
    Body(o, RigidbodyType2D::Kinematic);
    auto* b = o->AddComponent<game::Balance>();
    b->force = c.force;
    b->targetRotation = c.target;
    Frames(1);
    EXPECT_NEAR(game::WrapDegrees(o->transform.Rotation() - c.afterOneStep), 0.0f, 1e-3f);
  }
}

TEST_F(HazardTest, HeatWavesWidenForTheWholeAttempt) {
  Object* o = Make("Heat");
  auto* shape = o->AddComponent<engine::ShapeRenderer>();
  shape->size = {1, 2};
  o->AddComponent<game::HeatWaves>()->speed = 0.5f;
  Seconds(10);
  EXPECT_NEAR(shape->size.x, 6.0f, 0.02f);
  EXPECT_EQ(shape->size.y, 2.0f);
}

// The character's core dropped on an umbrella: the first contact stops it, later ones pass.
TEST_F(HazardTest, UmbrellaStopsTheCharacterOnceThenLetsItThrough) {
  Object* umbrella = Make("Umbrella", {0, 0});
  auto* canopy = umbrella->AddComponent<engine::BoxCollider2D>();
  canopy->size = {4, 0.2f};
  umbrella->AddComponent<game::Umbrela>();
  Object* core = Make("Torso", {0, 0.5f});
  core->tag = "Player";
  auto* body = Body(core, RigidbodyType2D::Dynamic, 1);
  Circle(core, 0.3f);
  body->SetVelocity({0, -3});
  Frames(8);
  EXPECT_FALSE(canopy->Enabled()) << "the first contact switches the canopy off";
  EXPECT_GT(body->Velocity().y, -3.0f) << "and that contact was a real collision";
  Frames(30);
  EXPECT_LT(core->transform.Position().y, -1.0f) << "then the character falls through";
}

TEST_F(HazardTest, IgnoreCollisionsSeparatesItsOwnPartsAndLetsTheCoreThrough) {
  Object* prop = Make("Prop");
  auto* own = prop->AddComponent<engine::BoxCollider2D>();
  Object* part = Make("Part", {0, -3}, prop);
  auto* partBody = Body(part, RigidbodyType2D::Dynamic);
  auto* partCollider = Circle(part, 0.3f);
  Object* off = Make("Off", {0, 0.3f}, prop);
  auto* offCollider = Circle(off, 0.3f);
  off->SetActive(false);
  prop->AddComponent<game::IgnoreCollisions>();
  Object* core = Make("Core", {3, 0});
  core->tag = "Player";
  Body(core, RigidbodyType2D::Dynamic);
  auto* coreCollider = Circle(core, 0.3f);
  Frames(1);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(own, partCollider));
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(own, offCollider)) << "inactive parts are left alone";
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(own, coreCollider));
  (void)partBody;
  core->GetComponent<engine::Rigidbody2D>()->SetVelocity({-10, 0});
  Frames(20);
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(own, coreCollider));
}

// The sweep is a 2 × 2 box: it catches scenery a thin line would pass, and only "Environment".
TEST_F(HazardTest, CheckPathSweepsAWideBoxAgainstTheEnvironment) {
  Object* o = Make("Checker");
  auto* check = o->AddComponent<game::CheckEnvironment>();
  Object* rock = Make("Rock", {5, 0.8f});
  rock->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.2f};
  Object* bush = Make("Bush", {5, -3});
  bush->AddComponent<engine::BoxCollider2D>();
  Frames(1);
  EXPECT_EQ(game::CheckEnvironment::instance.Get(), check);
  EXPECT_TRUE(check->CheckPath({0, 0, 0}, {10, 0, 0})) << "an untagged rock";
  rock->tag = "Environment";
  bush->tag = "Environment";
  EXPECT_TRUE(engine::Physics2D::Linecast({0, 0}, {10, 0}).empty());
  EXPECT_FALSE(check->CheckPath({0, 0, 0}, {10, 0, 0})) << "within half a unit of the line";
  EXPECT_TRUE(check->CheckPath({0, 0, 0}, {3, 0, 0})) << "stopping short of it";
  EXPECT_FALSE(check->CheckPath({0, -3, 0}, {10, -3, 0})) << "the bush on a lower way";
  EXPECT_TRUE(check->CheckPath({0, 4, 0}, {10, 4, 0}));
}

}  // namespace
}  // namespace hazardtest
