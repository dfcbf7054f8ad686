#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"
#include "engine/physics/Joint2D.h"

using namespace engine;
using namespace skyhook_test;

namespace {

Rigidbody2D* Body(const char* name, Vec2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  Object* o = Object::Create(name);
  o->transform.SetPosition(at);
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->bodyType = type;
  o->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
  return rb;
}

}  // namespace

TEST(PhysicsJoints, FixedJointHoldsLetsGoAndReconnects) {
  PhysicsWorld w;
  Rigidbody2D* anchor = Body("Anchor", {0, 5}, RigidbodyType2D::Kinematic);
  Rigidbody2D* goal = Body("Goal", {10, 0}, RigidbodyType2D::Kinematic);
  Rigidbody2D* hanging = Body("Hanging", {0, 4});
  auto* joint = hanging->GetObject()->AddComponent<FixedJoint2D>();
  joint->connectedBody = anchor;
  w.Step(50);
  EXPECT_TRUE(joint->IsBuilt());
  EXPECT_NEAR(hanging->Position().y, 4.0f, 0.05f) << "held one unit below the anchor";
  // The test leaves connectedAnchor unset: the body at y = 4 under an anchor at y = 5 gives 4 - 5
  // = -1.
  EXPECT_NEAR(joint->connectedAnchor.y, -1.0f, 1e-4f) << "worked out from the poses at creation";

  joint->SetEnabled(false);  // the path's end: the character falls
  EXPECT_FALSE(joint->IsBuilt());
  w.Step(50);
  EXPECT_LT(hanging->Position().y, 0.0f);

  // The win: every fixed joint is enabled and connected to the goal's body where things are now.
  Vec2 fellTo = hanging->Position();
  joint->SetEnabled(true);
  // The offset has to be taken afresh here. With the old -1 kept, the body would be pulled towards
  // (10, -1) instead of staying where it fell.
  joint->connectedBody = goal;
  w.Step();
  Vec2 held = hanging->Position();
  // The body fell more than 4 units in one second, so it moves at roughly 8 units per second or
  // more, at least 0.16 in a step; the tolerance leaves room for that.
  EXPECT_NEAR(held.y, fellTo.y, 0.3f);
  goal->MovePosition({10, 3});
  w.Step(30);
  EXPECT_NEAR(hanging->Position().y, held.y + 3.0f, 0.1f) << "follows the new body";
  EXPECT_NEAR(hanging->Position().x, held.x, 0.1f);

  // Its body destroyed, the joint holds to the world where it was.
  Object::Destroy(goal->GetObject());
  w.Step(30);
  EXPECT_TRUE(joint->IsBuilt());
  EXPECT_NEAR(hanging->Position().y, held.y + 3.0f, 0.1f);
}

// A box hangs from a kinematic carrier by a fixed joint and a second box hangs from it by a hinge.
// The carrier sweeps both into a wall. Held rigidly, the wall and the joint fight over the top box
// and the hinge below it is pulled apart; held by a soft joint (a bounded force), the top box
// stays at the wall, lagging behind the carrier, and the hinge holds. Unblocked, the soft joint
// carries the boxes as the rigid one does.
TEST(PhysicsJoints, ASoftFixedJointGivesWayWhereARigidOneTearsWhatHangsFromIt) {
  struct Case {
    const char* name;
    float maxForce;
    bool wall;
  } cases[] = {{"rigid, into the wall", 0, true}, {"soft, into the wall", 300, true}, {"soft, in the open", 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    Rigidbody2D* carrier = Body("Carrier", {0, 5}, RigidbodyType2D::Kinematic);
    carrier->GetObject()->GetComponent<BoxCollider2D>()->isTrigger = true;
    Rigidbody2D* top = Body("Top", {0, 4});
    Rigidbody2D* low = Body("Low", {0, 3.4f});
    if (c.wall) Object::Create("Wall")->AddComponent<BoxCollider2D>()->size = {0.4f, 10};
    top->transform().SetPosition({-1, 4});
    low->transform().SetPosition({-1, 3.4f});
    carrier->transform().SetPosition({-1, 5});
    auto* grip = top->GetObject()->AddComponent<FixedJoint2D>();
    grip->connectedBody = carrier;
    grip->maxForce = c.maxForce;
    grip->maxTorque = c.maxForce / 10;
    auto* hinge = low->GetObject()->AddComponent<HingeJoint2D>();
    hinge->connectedBody = top;
    hinge->anchor = {0, 0.3f};
    w.Step(20);
    float widest = 0;
    for (int i = 0; i < 50; ++i) {  // two units to the right at 2 units a second
      carrier->MovePosition(carrier->Position() + Vec2{0.04f, 0});
      w.Step();
      Vec2 own, connected;
      ASSERT_TRUE(hinge->WorldAnchors(own, connected));
      widest = std::max(widest, Vec2::Distance(own, connected));
    }
    const float lag = carrier->Position().x - top->Position().x;
    if (c.maxForce == 0) {
      EXPECT_GT(widest, 0.25f) << "a rigid grip drags the box through the wall";
    } else {
      EXPECT_LT(widest, 0.05f);
      if (c.wall)
        EXPECT_GT(lag, 0.6f) << "the top box stays at the wall";
      else
        EXPECT_NEAR(lag, 0, 0.1f) << "the top box is carried along";
    }
  }
}

TEST(PhysicsJoints, HingeTurnsWithinItsLimits) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  Rigidbody2D* base = Body("Base", {0, 0}, RigidbodyType2D::Static);
  Rigidbody2D* arm = Body("Arm", {1, 0});
  auto* hinge = arm->GetObject()->AddComponent<HingeJoint2D>();
  hinge->connectedBody = base;
  // In the arm's own frame, so the pivot lies at (1, 0) + (-1, 0), the base's centre, and the
  // arm's centre must stay 1 unit from the origin.
  hinge->anchor = {-1, 0};
  hinge->useLimits = true;
  hinge->lowerAngle = -10;
  hinge->upperAngle = 25;
  arm->SetVelocity({0, 3});  // swung counter-clockwise about the anchor, bouncing between the limits
  float lowest = 0, highest = 0;
  for (int i = 0; i < 150; ++i) {
    w.Step();
    lowest = std::min(lowest, hinge->JointAngle());
    highest = std::max(highest, hinge->JointAngle());
    ASSERT_NEAR(Vec2::Distance(arm->Position(), {0, 0}), 1.0f, 0.02f) << "turning about the anchor";
  }
  EXPECT_NEAR(hinge->JointAngle(), arm->Rotation(), 1e-3f) << "relative to a base that does not turn";
  // A speed of 3 at radius 1 is 0.06 rad, about 3.4 degrees, per step, so a limit may be missed by
  // up to one step's turn.
  EXPECT_NEAR(highest, 25.0f, 3.5f);
  EXPECT_NEAR(lowest, -10.0f, 3.5f);

  hinge->useLimits = false;  // rebuilt at the next step from the pose it has then
  arm->SetVelocity({0, 3});
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    w.Step();
    widest = std::max(widest, std::fabs(arm->Rotation()));
  }
  EXPECT_GT(widest, 90.0f);
}

TEST(PhysicsJoints, JointWithoutBodyOrOnItselfIsReported) {
  PhysicsWorld w;
  LogCapture log;
  Object* o = Object::Create("Loose");
  auto* j = o->AddComponent<FixedJoint2D>();
  w.Step(3);
  EXPECT_FALSE(j->IsBuilt());
  // Three steps but one error: a joint that stays unbuilt is reported once, not every step.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Loose")) << log.Text();
  Rigidbody2D* self = Body("Self", {0, 0});
  auto* k = self->GetObject()->AddComponent<HingeJoint2D>();
  k->connectedBody = self;
  w.Step(3);
  EXPECT_FALSE(k->IsBuilt());
  EXPECT_EQ(log.Errors(), 2);
  // A body added later makes the waiting joint work.
  o->AddComponent<Rigidbody2D>();
  w.Step();
  EXPECT_TRUE(j->IsBuilt());
}
