/*
 * Builds small physics worlds, advances them in fixed steps and compares where bodies and
 * colliders end up with numbers worked out by hand. A test creates its PhysicsWorld first, adds
 * objects and components, changes fields or makes requests, and then calls Step, because most such
 * changes reach the simulation only at the next step. Results are read back through the body, the
 * object's transform or Physics2D queries, which have to agree with one another. Where input is
 * meant to be refused, a LogCapture usually stands beside the world, so that both the error line
 * and the absence of any effect can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTestUtil.h"
#include "RagdollScene.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace skyhook_test;

TEST(PhysicsBodies, PositionRequestsLandExactlyAtTheComingStep) {
  struct Case {
    std::string name;
    RigidbodyType2D type;
    Vec2 target;
    float degrees;  // NAN: no rotation request
  };
  // The far targets tell a direct landing from a motion limited by speed: 7 units within one 0.02
  // s step would take 350 units a second. The 200 degree turn likewise shows that the angle is not
  // wrapped to -160 or cut short.
  const Case cases[] = {
      {"kinematic, short", RigidbodyType2D::Kinematic, {0.3f, 0.1f}, NAN},
      {"kinematic, far beyond the per-step cap, turning more than a quarter",
       RigidbodyType2D::Kinematic,
       {7.0f, -3.0f},
       200.0f},
      {"dynamic under gravity", RigidbodyType2D::Dynamic, {1.0f, 1.0f}, 30.0f},
      {"dynamic, far", RigidbodyType2D::Dynamic, {-40.0f, 12.5f}, NAN},
      {"static teleports", RigidbodyType2D::Static, {5.0f, 5.0f}, -90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    Object* o = Object::Create("Mover");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = c.type;
    o->AddComponent<BoxCollider2D>();
    w.Step();
    // Read after the first step and not assumed to be the origin, since the dynamic bodies have
    // already begun to fall.
    Vec2 before = rb->Position();
    rb->MovePosition({99, 99});  // replaced by the next request
    rb->MovePosition(c.target);
    if (!std::isnan(c.degrees)) rb->MoveRotation(c.degrees);
    EXPECT_EQ(rb->Position(), before) << "nothing moves before the step";
    w.Step();
    // Compared without any tolerance, so a landing that is off by a rounding error fails. Only the
    // angle below is allowed a small difference.
    EXPECT_EQ(rb->Position(), c.target);
    EXPECT_EQ(o->transform.Position(), c.target);
    if (!std::isnan(c.degrees)) {
      EXPECT_NEAR(rb->Rotation(), c.degrees, 1e-3f);
      EXPECT_NEAR(o->transform.Rotation(), c.degrees, 1e-3f);
    }
    // Limited to kinematic bodies because a dynamic one falls on under gravity after landing. The
    // extra step shows that the request is used up once and does not carry the body past its
    // target.
    if (c.type == RigidbodyType2D::Kinematic) {
      EXPECT_EQ(rb->Velocity(), Vec2(0, 0)) << "a request leaves no motion behind";
      w.Step();
      EXPECT_EQ(rb->Position(), c.target);
    }
  }
}

TEST(PhysicsBodies, AnchorFollowingAPathLandsOnEveryRequestWhileDraggingTheRagdoll) {
  PhysicsWorld w;
  Ragdoll r = BuildRagdoll({0, 5});
  r.mover->path = ZigZagPath({0, 5});
  // 400 steps of 0.02 s are 8 seconds, which has to be enough for the mover to finish its path, as
  // the checks after the loop expect. A longer path needs more steps. The assertion stops at the
  // first missed request, so the step it reports is where the anchor first went astray.
  for (int i = 0; i < 400; ++i) {
    w.Step();
    ASSERT_EQ(r.anchor->Position(), r.mover->requested.back()) << "step " << i;
  }
  EXPECT_EQ(r.anchor->Position(), r.mover->path.back());
  // The index ends one past the last point, which is why it is compared with the size and not with
  // size - 1.
  EXPECT_EQ(r.mover->index, r.mover->path.size()) << "every point reached";
  // Still hanging: the torso is where the fixed joint holds it.
  EXPECT_LT(Vec2::Distance(r.bodies[0]->Position(), r.anchor->Position()), 1.5f);
}

TEST(PhysicsBodies, BodyPoseAndObjectTransform) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  Object* o = Object::Create("Crate");
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->bodyType = RigidbodyType2D::Kinematic;
  o->AddComponent<BoxCollider2D>();
  w.Step();

  // Moving the object teleports the body at the next step; until then the body keeps its place.
  o->transform.SetPosition({3, 4});
  o->transform.SetRotation(45);
  EXPECT_EQ(rb->Position(), Vec2(0, 0));
  w.Step();
  EXPECT_EQ(rb->Position(), Vec2(3, 4));
  EXPECT_NEAR(rb->Rotation(), 45.0f, 1e-4f);
  // A unit box reaches 0.5 above its centre when upright and about 0.707 when turned by 45
  // degrees. The point 0.65 above the centre is therefore inside only if the collider turned with
  // the object.
  EXPECT_EQ(Physics2D::OverlapPoint({3, 4.65f}), o->GetComponent<Collider2D>())
      << "the turned box reaches up";

  // Moving a parent moves the body too.
  Object* holder = Object::Create("Holder");
  // The holder is still at the origin when the crate is attached, so parenting leaves the crate at
  // (3, 4). Moving the holder by 1 then gives exactly (4, 4).
  o->SetParent(holder);
  holder->transform.SetPosition({1, 0});
  w.Step();
  EXPECT_EQ(rb->Position(), Vec2(4, 4));

  // The body's velocity moves the object.
  rb->SetVelocity({1, 0});
  // Ten steps of 0.02 s at 1 unit a second add 0.2 to x = 4.
  w.Step(10);
  EXPECT_NEAR(o->transform.Position().x, 4.2f, 1e-4f);
  EXPECT_NEAR(rb->Position().x, 4.2f, 1e-4f);
}

TEST(PhysicsBodies, ForcesGravityConstraintsAndTypeChanges) {
  PhysicsWorld w;
  // The callers place these bodies 10 units apart, far more than their 0.25 radius, so that they
  // do not disturb each other.
  auto make = [](const char* name, Vec2 at) {
    Object* o = Object::Create(name);
    o->transform.SetPosition(at);
    o->AddComponent<CircleCollider2D>()->radius = 0.25f;
    return o->AddComponent<Rigidbody2D>();
  };
  // An impulse of v x mass changes the velocity by v, whatever the mass (the cannon's shot).
  Rigidbody2D* ball = make("Ball", {0, 0});
  ball->mass = 3;
  ball->gravityScale = 0;
  // The impulse is (60, 30), and divided by mass 3 it gives (20, 10). The velocity is read before
  // any step, so an impulse has to act at once, unlike the force below.
  ball->AddForce(Vec2{2, 1} * 10.0f * ball->mass, ForceMode2D::Impulse);
  EXPECT_NEAR(ball->Velocity().x, 20.0f, 1e-4f);
  EXPECT_NEAR(ball->Velocity().y, 10.0f, 1e-4f);
  // A force of m x a for one step gives a x dt.
  Rigidbody2D* pushed = make("Pushed", {10, 0});
  pushed->mass = 2;
  pushed->gravityScale = 0;
  // 4 / 2 is an acceleration of 2, and 2 x 0.02 s gives 0.04. If the force were kept for the
  // second step, the velocity would be 0.08.
  pushed->AddForce({4, 0});
  w.Step();
  EXPECT_NEAR(pushed->Velocity().x, 2.0f * 0.02f, 1e-5f);
  w.Step();
  EXPECT_NEAR(pushed->Velocity().x, 2.0f * 0.02f, 1e-5f) << "a force lasts one step";

  Rigidbody2D* frozen = make("Frozen", {20, 0});
  frozen->freezePositionX = true;
  frozen->freezeRotation = true;
  // The sideways speed and the torque give the two freezes something to hold back; without them
  // the checks would pass even if freezing did nothing.
  frozen->SetVelocity({5, 0});
  frozen->AddTorque(50);
  Rigidbody2D* floating = make("Floating", {30, 0});
  floating->gravityScale = 0;
  Rigidbody2D* heavy = make("Heavy", {40, 0});
  heavy->SetGravityScale(20);
  Rigidbody2D* pinned = make("Pinned", {50, 0});
  pinned->SetFreezePosition(true, true);
  pinned->AddTorque(5);
  // 25 steps are half a second, in which a free fall covers about 1.2 units, enough to pass the -1
  // check. With gravity scaled by 20 it is about 25 units, hence the wide 0.5 tolerance on the
  // comparison.
  w.Step(25);
  EXPECT_EQ(frozen->Position().x, 20.0f);
  EXPECT_LT(frozen->Position().y, -1.0f) << "still falls";
  EXPECT_EQ(frozen->Rotation(), 0.0f);
  EXPECT_EQ(floating->Position(), Vec2(30, 0));
  EXPECT_NEAR(heavy->Position().y, 20 * frozen->Position().y, 0.5f);
  EXPECT_EQ(pinned->Position(), Vec2(50, 0));
  EXPECT_NE(pinned->Rotation(), 0.0f) << "a pinned body still turns";

  // Dynamic to kinematic at run time, stopped: it hangs where it is.
  frozen->SetBodyType(RigidbodyType2D::Kinematic);
  // A kinematic body ignores gravity but goes on moving at the velocity it holds, so the speed
  // gained in the fall has to be cleared for the body to hang still.
  frozen->SetVelocity({0, 0});
  Vec2 here = frozen->Position();
  w.Step(10);
  EXPECT_EQ(frozen->Position(), here);
  frozen->bodyType = RigidbodyType2D::Dynamic;  // assigned: picked up at the next step
  w.Step(10);
  EXPECT_LT(frozen->Position().y, here.y);
}

TEST(PhysicsBodies, CollidersFollowScaleAndZeroScaleTouchesNothing) {
  PhysicsWorld w;
  Object* o = Object::Create("Part");
  auto* box = o->AddComponent<BoxCollider2D>();
  auto* circle = o->AddComponent<CircleCollider2D>();
  circle->offset = {5, 0};
  o->transform.SetLocalScale({2, 1});
  // Scaled by (2, 1), the unit box reaches 1 sideways and 0.5 upwards, so 0.9 is inside and 0.6
  // outside. The circle's centre moves from 5 to 10, and a radius of 0.5 doubled to 1 reaches 11,
  // which takes in 10.9.
  w.Step();
  EXPECT_TRUE(box->OverlapPoint({0.9f, 0.0f}));
  EXPECT_FALSE(box->OverlapPoint({0.0f, 0.6f}));
  EXPECT_TRUE(circle->OverlapPoint({10.9f, 0.0f})) << "offset scaled, radius by the larger factor";
  // The ragdoll is shrunk to nothing before the first stroke and grown back at the press.
  o->transform.SetLocalScale({0, 0});
  w.Step();
  EXPECT_FALSE(box->OverlapPoint({0, 0}));
  // A radius of 20 would also cover the offset circle, so this shows that both colliders are gone
  // and not just the box.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 20).size(), 0u);
  o->transform.SetLocalScale({1, 1});
  w.Step();
  EXPECT_TRUE(box->OverlapPoint({0.4f, 0.4f}));
  // Mirrored scale keeps a valid shape.
  o->transform.SetLocalScale({-1, 1});
  // The size changes in the same step as the mirroring. Half of 3 is 1.5, so the point at 1.4 is
  // inside only if the new width was taken up.
  box->size = {3, 1};
  w.Step();
  EXPECT_TRUE(box->OverlapPoint({1.4f, 0.0f}));
}

TEST(PhysicsBodies, ShapesOfEveryKindAndBadOutlines) {
  PhysicsWorld w;
  LogCapture log;
  auto make = [](const char* name, Vec2 at) {
    Object* o = Object::Create(name);
    o->transform.SetPosition(at);
    return o;
  };
  auto* capsule = make("Capsule", {0, 0})->AddComponent<CapsuleCollider2D>();
  capsule->size = {1, 3};
  auto* lying = make("Lying", {10, 0})->AddComponent<CapsuleCollider2D>();
  lying->size = {3, 1};
  lying->direction = CapsuleDirection2D::Horizontal;
  std::vector<Vec2> disc;
  // 20 corners at 18 degrees apart close one full turn of a unit circle.
  for (int i = 0; i < 20; ++i) disc.push_back(Vec2::Rotate({1, 0}, 18.0f * i));
  auto* round = make("Round", {20, 0})->AddComponent<PolygonCollider2D>();
  round->points = disc;
  auto* bowTie = make("BowTie", {30, 0})->AddComponent<PolygonCollider2D>();
  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5).
  bowTie->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  auto* flat = make("Flat", {40, 0})->AddComponent<PolygonCollider2D>();
  // Three points on one line enclose no area.
  flat->points = {{0, 0}, {1, 0}, {2, 0}};
  auto* edge = make("Edge", {50, 0})->AddComponent<EdgeCollider2D>();
  // The repeated point makes a segment of zero length. It must neither be logged as an error,
  // since only two are expected, nor spoil the rest of the chain.
  edge->points = {{-1, 0}, {1, 0}, {1, 0}, {1, 2}};
  w.Step();

  // The upright capsule's caps have radius 0.5 and are centred at y = 1 and -1. (0, 1.45) lies
  // 0.45 from the upper centre and is inside; (0.45, 1.45) lies about 0.64 away and is outside,
  // though a 1 x 3 box would contain it.
  EXPECT_TRUE(capsule->OverlapPoint({0, 1.45f}));
  EXPECT_FALSE(capsule->OverlapPoint({0.45f, 1.45f})) << "round ends";
  EXPECT_TRUE(capsule->OverlapPoint({0.45f, 0}));
  EXPECT_TRUE(lying->OverlapPoint({11.45f, 0}));
  EXPECT_FALSE(lying->OverlapPoint({10, 0.6f}));
  EXPECT_GT(round->PieceCount(), 1) << "20 corners need more than one backend piece";
  EXPECT_TRUE(round->OverlapPoint({20.9f, 0}));
  EXPECT_TRUE(round->OverlapPoint({20, 0}));

  EXPECT_EQ(bowTie->PieceCount(), 0);
  EXPECT_EQ(flat->PieceCount(), 0);
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("BowTie")) << log.Text();
  EXPECT_TRUE(log.Contains("crosses itself")) << log.Text();
  EXPECT_TRUE(log.Contains("Flat")) << log.Text();
  EXPECT_EQ(Physics2D::OverlapCircleAll({30.5f, 0.5f}, 2).size(), 0u);

  // The line runs at y = 1, above the flat segment at y = 0, so it can meet only the upright one
  // at x = 50 + 1.
  auto hits = Physics2D::Linecast({49, 1}, {52, 1});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].point.x, 51.0f, 1e-4f) << "the chain's upright segment";

  // A fixed outline is picked up at the next step.
  bowTie->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  w.Step();
  EXPECT_EQ(bowTie->PieceCount(), 1);
  EXPECT_TRUE(bowTie->OverlapPoint({30.5f, 0.5f}));
  EXPECT_EQ(log.Errors(), 2) << "nothing more logged";
}

// Bad numbers from data or game code never reach the backend (which would abort): each gives an
// error line or is ignored, and the rest of the world goes on.
TEST(PhysicsBodies, NonFiniteInputIsRefusedNotFatal) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    std::function<void(Object* o, Rigidbody2D* rb, BoxCollider2D* box)> act;
  };
  // The lambdas capture nan and inf by reference, so those two constants have to outlive the
  // table.
  const std::vector<Case> cases = {
      {"object moved to NaN",
       [&](Object* o, Rigidbody2D*, BoxCollider2D*) {
         o->transform.SetPosition({nan, 0});
       }},
      {"object turned to infinity",
       [&](Object* o, Rigidbody2D*, BoxCollider2D*) { o->transform.SetRotation(inf); }},
      {"scale NaN",
       [&](Object* o, Rigidbody2D*, BoxCollider2D*) {
         o->transform.SetLocalScale({nan, 1});
       }},
      {"box size NaN",
       [&](Object*, Rigidbody2D*, BoxCollider2D* box) {
         box->size = {nan, 1};
       }},
      {"offset infinite",
       [&](Object*, Rigidbody2D*, BoxCollider2D* box) {
         box->offset = {inf, 0};
       }},
      {"body fields NaN",
       [&](Object*, Rigidbody2D* rb, BoxCollider2D*) {
         rb->mass = nan;
         rb->gravityScale = nan;
         rb->linearDrag = inf;
         rb->angularDrag = nan;
       }},
      {"requests and forces NaN",
       [&](Object*, Rigidbody2D* rb, BoxCollider2D*) {
         rb->MovePosition({nan, nan});
         rb->MoveRotation(inf);
         rb->AddForce({nan, 0});
         rb->AddForceAtPosition({1, 0}, {inf, 0}, ForceMode2D::Impulse);
         rb->SetVelocity({0, nan});
         rb->SetPosition({inf, 0});
       }},
      {"queries with NaN",
       [&](Object*, Rigidbody2D*, BoxCollider2D*) {
         EXPECT_TRUE(Physics2D::Linecast({nan, 0}, {1, 1}).empty());
         EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan).empty());
         EXPECT_EQ(Physics2D::OverlapPoint({inf, 0}), nullptr);
         Physics2D::SetGravity({nan, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    LogCapture log;
    Object* o = Object::Create("Odd");
    auto* rb = o->AddComponent<Rigidbody2D>();
    auto* box = o->AddComponent<BoxCollider2D>();
    BoxCollider2D* ground = MakeBox("Ground", {0, -2}, {10, 1}, BodyKind::None);
    // A step with good values comes first, so the bad ones meet a body already taking part in the
    // simulation.
    w.Step();
    c.act(o, rb, box);
    // Several steps give a bad value time to spread through contacts with the ground before the
    // state is checked.
    w.Step(20);
    EXPECT_TRUE(std::isfinite(rb->Position().x) && std::isfinite(rb->Position().y));
    EXPECT_TRUE(ground->OverlapPoint({0, -2})) << "the rest of the world is untouched";
    EXPECT_EQ(Physics2D::Gravity(), Vec2(0, -9.81f));
  }
}

TEST(PhysicsBodies, ASleepingBodyMovedByItsObjectFallsAgain) {
  PhysicsWorld w;
  MakeBox("Ground", {0, 0}, {10, 1}, BodyKind::None);
  BoxCollider2D* box = MakeBox("Box", {0, 1}, {1, 1}, BodyKind::Dynamic);
  Rigidbody2D* rb = box->AttachedRigidbody();
  // Three seconds let the box drop the short way to the ground and fall asleep. Gravity does not
  // move a sleeping body, so one that is moved without being woken would hang in the air.
  w.Step(150);
  ASSERT_FALSE(rb->IsAwake()) << "settled on the ground";
  box->transform().SetPosition({0, 5});
  // In 0.2 s a woken box falls about 0.2 units, from 5 to roughly 4.8, just past the 4.9 limit.
  w.Step(10);
  EXPECT_LT(rb->Position().y, 4.9f);
  w.Step(150);
  // The same check through the body instead of the object's transform, after another three seconds
  // to land and settle.
  rb->SetPosition({2, 6});
  w.Step(10);
  EXPECT_LT(rb->Position().y, 5.9f);
}

// A negative or zero size from data once made a collider silently (a negative box was even used
// as if mirrored): now it is refused with one line naming the object and the collider touches
// nothing, so a ball dropped on it falls through.
TEST(PhysicsBodies, ACollidersNegativeOrZeroSizeIsRefusedAndTouchesNothing) {
  // The add function gives the floor its one collider, and said is the part of the log line
  // expected straight after the object's name: collider type, field and refused value.
  struct Case {
    const char* name;
    std::function<void(Object*)> add;
    const char* said;
  } cases[] = {
      {"circle -0.5", [](Object* o) { o->AddComponent<CircleCollider2D>()->radius = -0.5f; }, "CircleCollider2D radius -0.5"},
      {"circle 0", [](Object* o) { o->AddComponent<CircleCollider2D>()->radius = 0.0f; }, "CircleCollider2D radius 0"},
      {"box -2 wide", [](Object* o) { o->AddComponent<BoxCollider2D>()->size = {-2.0f, 1.0f}; }, "BoxCollider2D size.x -2"},
      {"box 0 high", [](Object* o) { o->AddComponent<BoxCollider2D>()->size = {2.0f, 0.0f}; }, "BoxCollider2D size.y 0"},
      {"capsule NaN", [](Object* o) { o->AddComponent<CapsuleCollider2D>()->size = {NAN, 1.0f}; }, "CapsuleCollider2D size.x nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PhysicsWorld w;
    Object* floor = Object::Create("Floor");
    floor->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    c.add(floor);
    Object* ball = Object::Create("Ball");
    ball->transform.SetPosition({0, 2});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
    // 60 steps are 1.2 s, a free fall of about 7 units from y = 2. A ball caught by a floor at the
    // origin would stay above 0, so -1 separates the two outcomes clearly.
    w.Step(60);
    EXPECT_LT(rb->Position().y, -1.0f) << "the ball fell through";
    EXPECT_TRUE(log.Contains(std::string("Floor: ") + c.said)) << log.Text();
    EXPECT_TRUE(log.Contains("must be a number greater than 0; the collider touches nothing")) << log.Text();
  }
}
