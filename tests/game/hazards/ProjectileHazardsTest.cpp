#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HazardFixture.h"
#include "engine/core/Assets.h"
#include "engine/core/ObjectPool.h"
#include "game/hazards/Bomb.h"
#include "game/hazards/CannonManager.h"
#include "game/hazards/ExplosionForce.h"
#include "game/hazards/IceCatapult_Trap.h"
#include "game/hazards/LazeTimer.h"

namespace hazardtest {
namespace {

using engine::RigidbodyType2D;

struct CannonRig {
  Object* cannon;
  game::CannonManager* manager;
};

CannonRig MakeCannon(Vec2 aim) {
  engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
  Object* root = Object::Create("Level");
  Object* cannon = Object::Create("Cannon", root);
  auto* range = cannon->AddComponent<engine::BoxCollider2D>();
  range->size = {6, 6};
  range->isTrigger = true;
  Object* fire = Object::Create("FirePoint", cannon);
  fire->transform.SetLocalPosition({0.5f, 0});
  Object* check = Object::Create("CheckPoint", cannon);
  check->transform.SetLocalPosition(aim);
  auto* m = cannon->AddComponent<game::CannonManager>();
  m->cannonBallTemplate = "Shared/CannonBall";
  m->firePoint.Reset(fire);
  m->checkPoint.Reset(check);
  return {cannon, m};
}

int Balls() {
  int n = 0;
  for (auto* b : engine::FindObjectsOfType<engine::Rigidbody2D>()) n += b->GetObject()->name == "bullet";
  return n;
}

// Two core colliders entering within 0.5 s fire once; the aim gives the velocity whatever the
// ball's mass; limbs never fire; the cannon is ready again after 0.5 s.
TEST_F(HazardTest, CannonFiresOncePerHalfSecondAtTheAimedVelocity) {
  CannonRig rig = MakeCannon({2, 1});
  Frames(1);
  auto core = [&](const char* name, const char* tag) {
    Object* o = Make(name, {0, 10});
    o->tag = tag;
    Body(o, RigidbodyType2D::Dynamic);
    auto* c = Circle(o, 0.2f);
    return c;
  };
  auto* limb = core("Arm", "FourLimbs");
  rig.manager->OnTriggerEnter(*limb);
  EXPECT_EQ(Balls(), 0);
  auto* head = core("Head", "Player");
  auto* torso = core("Torso", "Player");
  rig.manager->OnTriggerEnter(*head);
  rig.manager->OnTriggerEnter(*torso);
  EXPECT_EQ(Balls(), 1);
  EXPECT_TRUE(rig.manager->checkFire);
  EXPECT_EQ(rig.manager->direction, (Vec2{2, 1}));
  Frames(1);
  auto balls = engine::FindObjectsOfType<engine::Rigidbody2D>();
  engine::Rigidbody2D* ball = nullptr;
  for (auto* b : balls)
    if (b->GetObject()->name == "bullet") ball = b;
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->GetObject()->tag, "Bullet");
  EXPECT_NE(ball->mass, 1.0f) << "the velocity must not depend on a unit mass";
  const Vec2 v = ball->Velocity();
  EXPECT_NEAR(v.x, 20.0f, 1e-3f);
  EXPECT_NEAR(v.y, 10.0f, 0.5f) << "gravity acted for one step";
  Seconds(0.4f);
  rig.manager->OnTriggerEnter(*head);
  EXPECT_EQ(Balls(), 1) << "still cooling down";
  Seconds(0.12f);
  EXPECT_FALSE(rig.manager->checkFire);
  rig.manager->OnTriggerEnter(*head);
  EXPECT_EQ(Balls(), 2);
}

// The glow's heat by the core's distance from the range, for a cannon facing right and one
// mirrored to face left (its range box turned over).
TEST_F(HazardTest, CannonHeatsUpAsTheCoreNearsItsRangeOnEitherFacing) {
  struct Case {
    const char* what;
    Vec2 point;
    float heat;
  };
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing > 0 ? "facing right" : "facing left");
    CannonRig rig = MakeCannon({2, 1});
    rig.cannon->transform.SetLocalScale({facing, 1});
    auto* range = rig.cannon->GetComponent<engine::BoxCollider2D>();
    range->size = {6, 4};
    range->offset = {3, 0};  // x 0..6 in front of the barrel, y -2..2
    const Case cases[] = {
        {"inside", {3 * facing, 0}, 1.0f},
        {"on the far edge", {6 * facing, 1}, 1.0f},
        {"1.5 above", {3 * facing, 3.5f}, 0.5f},
        {"1.5 off a corner diagonally",
         {(6 + 1.5f / std::sqrt(2.0f)) * facing, 2 + 1.5f / std::sqrt(2.0f)},
         0.5f},
        {"behind the cannon, 0.75 away", {-0.75f * facing, 0}, 0.75f},
        {"just past the warning distance",
         {3 * facing, -2 - game::CannonManager::kWarnDistance - 0.01f},
         0.0f},
        {"far", {40 * facing, 40}, 0.0f},
    };
    for (const Case& c : cases) {
      const Vec2 one[] = {c.point};
      EXPECT_NEAR(rig.manager->HeatFor(one), c.heat, 1e-4f) << c.what;
    }
    const Vec2 two[] = {{40, 40}, {3 * facing, 3.5f}};
    EXPECT_NEAR(rig.manager->HeatFor(two), 0.5f, 1e-4f) << "the nearer core point counts";
    EXPECT_EQ(rig.manager->HeatFor({}), 0.0f);
    Object::Destroy(rig.cannon->Parent());
    Frames(1);
  }
}

// A shot kicks the barrel's art straight back along the barrel at once, and it eases home over
// the cool-down, back exactly where it was by the time the cannon can fire again.
TEST_F(HazardTest, ShotKicksTheBarrelBackAndItIsHomeWhenTheCannonIsReady) {
  CannonRig rig = MakeCannon({2, 1});
  Object* barrel = Object::Create("Barrel", rig.cannon);
  barrel->transform.SetLocalRotation(30);
  Object* art = Object::Create("Art", barrel);
  art->transform.SetLocalPosition({0.1f, 0.05f});
  rig.manager->recoilArt.Reset(art);
  Frames(2);
  EXPECT_EQ(art->transform.LocalPosition(), (Vec2{0.1f, 0.05f})) << "at rest before a shot";
  Object* head = Make("Head", {0, 10});
  head->tag = "Player";
  Body(head, RigidbodyType2D::Dynamic);
  rig.manager->OnTriggerEnter(*Circle(head, 0.2f));
  Seconds(game::CannonManager::kKickSeconds);
  const float kicked = art->transform.LocalPosition().x;
  EXPECT_NEAR(kicked, 0.1f - game::CannonManager::kRecoil, 0.02f);
  EXPECT_FLOAT_EQ(art->transform.LocalPosition().y, 0.05f) << "straight back along the barrel";
  float last = kicked;
  while (rig.manager->checkFire) {
    Frames(1);
    const float x = art->transform.LocalPosition().x;
    EXPECT_GE(x, last - 1e-6f) << "it only comes home";
    last = x;
  }
  EXPECT_NEAR(art->transform.LocalPosition().x, 0.1f, 1e-5f) << "home when the cannon is ready";
}

// With the pool module: a ball goes back to the pool after its flight, a reused ball starts at
// rest (the shot's velocity is the aim's alone), and after warm-up 100 shots build nothing new.
TEST_F(HazardTest, CannonBallsComeFromThePoolAndReturnToIt) {
  eng->AddModule(std::make_unique<engine::ObjectPool>());
  CannonRig rig = MakeCannon({2, 1});
  Frames(1);
  auto* pool = engine::ObjectPool::Get();
  const auto warm = pool->GetStats("Shared/CannonBall");
  EXPECT_EQ(warm.created, game::CannonManager::kWarmBalls);
  EXPECT_EQ(warm.parked, game::CannonManager::kWarmBalls);
  Object* core = Make("Head", {0, 10});
  core->tag = "Player";
  Body(core, engine::RigidbodyType2D::Kinematic);
  auto* c = Circle(core, 0.2f);
  auto shoot = [&] {
    rig.manager->OnTriggerEnter(*c);
    Seconds(game::CannonManager::kCoolDown + 0.04f);
  };
  shoot();
  Object* first = nullptr;
  for (auto* b : engine::FindObjectsOfType<engine::Rigidbody2D>())
    if (b->GetObject()->name == "bullet") first = b->GetObject();
  ASSERT_TRUE(first);
  EXPECT_TRUE(pool->IsPooled(first));
  Seconds(4.0f);
  EXPECT_EQ(Balls(), 0) << "every ball returned after its lifetime";
  EXPECT_EQ(pool->GetStats("Shared/CannonBall").spawned, 0);
  for (int i = 0; i < 20; ++i) shoot();  // warm-up: the balls in the air at once
  const int built = pool->GetStats("Shared/CannonBall").created;
  EXPECT_LE(built, game::CannonManager::kWarmBalls + 1);
  for (int i = 0; i < 100; ++i) shoot();
  EXPECT_EQ(pool->GetStats("Shared/CannonBall").created, built) << "no new ball after warm-up";
  Seconds(4.0f);
  rig.manager->OnTriggerEnter(*c);
  Frames(1);
  for (auto* b : engine::FindObjectsOfType<engine::Rigidbody2D>())
    if (b->GetObject()->name == "bullet") {
      EXPECT_NEAR(b->Velocity().x, 20.0f, 1e-3f) << "a reused ball keeps none of its old motion";
    }
}

// A ball that falls out of the level goes back before its lifetime is up.
TEST_F(HazardTest, CannonBallReturnsWhenItFallsOutOfTheLevel) {
  eng->AddModule(std::make_unique<engine::ObjectPool>());
  CannonRig rig = MakeCannon({0, -3});
  Frames(1);
  Object* core = Make("Head", {0, 10});
  core->tag = "Player";
  Body(core, engine::RigidbodyType2D::Kinematic);
  rig.manager->OnTriggerEnter(*Circle(core, 0.2f));
  Frames(1);
  EXPECT_EQ(Balls(), 1);
  Seconds(1.0f);  // 30 u/s down: 25 units in well under a second
  EXPECT_EQ(Balls(), 0);
  EXPECT_EQ(engine::ObjectPool::Get()->GetStats("Shared/CannonBall").parked, game::CannonManager::kWarmBalls);
}

// Bodies around an explosion: pushed outward by distance, never pulled in from beyond the radius,
// once each however many colliders they have, and lifted by (1 − U / R) × F regardless.
TEST_F(HazardTest, ExplosionPushesEachBodyOnceOutwardWithoutPull) {
  Object* bomb = Make("Bomb", {0, 0});
  auto* e = bomb->AddComponent<game::ExplosionForce>();
  e->force = 100;
  e->radius = 4;
  e->upliftModifer = 2;  // lift (1 − 2/4) × 100 = 50 N
  struct Case {
    const char* name;
    Vec2 at;
    int colliders;
    float radius;  // of each collider
    Vec2 force;    // expected, N
  } cases[] = {
      {"at the centre", {0, 0}, 1, 0.2f, {0, 50}},
      {"halfway out", {2, 0}, 1, 0.2f, {50, 50}},
      {"two colliders, pushed once", {-2, 0}, 2, 0.2f, {-50, 50}},
      {"centre beyond the radius, collider overlapping", {4.5f, 0}, 1, 1.0f, {0, 50}},
      {"out of reach", {9, 0}, 1, 0.2f, {0, 0}},
  };
  std::vector<engine::Rigidbody2D*> bodies;
  for (const Case& c : cases) {
    Object* o = Make(c.name, c.at);
    bodies.push_back(Body(o, RigidbodyType2D::Dynamic));
    bodies.back()->mass = 1;
    for (int i = 0; i < c.colliders; ++i) Circle(o, c.radius);
  }
  Frames(1);
  e->doExplosion();
  e->doExplosion();
  Frames(3);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vec2 v = bodies[i]->Velocity();
    EXPECT_NEAR(v.x, cases[i].force.x * kStep, 1e-3f);
    EXPECT_NEAR(v.y, cases[i].force.y * kStep, 1e-3f);
  }
  EXPECT_TRUE(e->isDetonate);
}

// The bomb: limbs and strangers do nothing; the core sets it off once, its collider goes off at
// once and the object 1 s later.
TEST_F(HazardTest, BombGoesOffOnceByTheCoreOnly) {
  Object* bomb = Make("Bomb");
  auto* collider = Circle(bomb, 0.4f);
  auto* e = bomb->AddComponent<game::ExplosionForce>();
  auto* b = bomb->AddComponent<game::Bomb>();
  Object* limb = Make("Leg");
  limb->tag = "FourLimbs";
  Object* core = Make("Head");
  core->tag = "Player";
  engine::Collision2D hit;
  hit.other = limb;
  b->OnCollisionEnter(hit);
  EXPECT_FALSE(e->isDetonate);
  EXPECT_TRUE(collider->Enabled());
  hit.other = core;
  b->OnCollisionEnter(hit);
  EXPECT_TRUE(e->isDetonate);
  EXPECT_FALSE(collider->Enabled());
  Seconds(0.9f);
  EXPECT_TRUE(bomb->ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(bomb->ActiveSelf());
}

// The ice area is live from the level's start for 1 s, off for 2 s, live again at 3 s.
TEST_F(HazardTest, IceAreaIsDeadlyOneSecondInThree) {
  Object* trap = Make("Catapult");
  Object* ice = Make("IceArea", {}, trap);
  ice->SetActive(false);
  auto* t = trap->AddComponent<game::IceCatapult_Trap>();
  t->colFail.Reset(ice);
  struct Sample {
    float at;
    bool live;
  } samples[] = {{0.02f, true}, {0.9f, true},  {1.1f, false}, {2.9f, false},
                 {3.1f, true},  {4.1f, false}, {6.1f, true}};
  float now = 0;
  for (const Sample& s : samples) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(ice->ActiveSelf(), s.live) << "at " << s.at << " s";
    EXPECT_EQ(t->isFire, s.live) << "at " << s.at << " s";
  }
}

TEST_F(HazardTest, LaserTimerSwitchesTheBeamsInItsRhythm) {
  Object* rig = Make("Lasers");
  Object* beam1 = Make("Beam1", {}, rig);
  Object* beam2 = Make("Beam2", {}, rig);
  auto* laze = rig->AddComponent<game::Laze>();
  laze->lstLight = {engine::Ref<Object>(beam1), engine::Ref<Object>(beam2)};
  auto* timer = rig->AddComponent<game::LazeTimer>();
  timer->delay = 1;
  timer->onTime = 0.5f;
  timer->offTime = 1.5f;
  timer->startOn = false;
  struct Sample {
    float at;
    bool on;
  } samples[] = {{0.1f, false}, {1.1f, true}, {1.6f, false}, {3.1f, true}, {3.6f, false}};
  float now = 0;
  for (const Sample& s : samples) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(beam1->ActiveSelf(), s.on) << "at " << s.at << " s";
    EXPECT_EQ(beam2->ActiveSelf(), s.on) << "at " << s.at << " s";
  }
}

}  // namespace
}  // namespace hazardtest
