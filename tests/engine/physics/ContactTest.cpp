/*
 * Puts pairs of colliders into a PhysicsWorld, steps it, and compares which enter, stay and exit
 * hooks reached each side. A Recorder logs a hook as its name, a colon and the other object's
 * name, so TriggerEnter:B in A's log means that A was told about B. Where a test has to interfere
 * while a hook is running, it sets the recorder's react function, which runs after the entry has
 * been logged. Gravity is switched off except where a box has to land, so that overlaps change
 * through the test's own actions.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace skyhook_test;

namespace {

using Strings = std::vector<std::string>;

// One row of the table: how boxes A and B are built, what is done to them before the first step,
// and the hook expected. The name in expect has no colon or object, because the loop appends the
// other side's name for each recorder.
struct ContactCase {
  std::string name;
  BodyKind a;
  bool aTrigger;
  BodyKind b;
  bool bTrigger;
  std::function<void(BoxCollider2D* a, BoxCollider2D* b)> setup;
  std::string expect;  // the hook both sides get first, or "" for none
};

}  // namespace

// Two overlapping boxes, A created first; gravity off so nothing drifts apart.
TEST(PhysicsContacts, Table) {
  auto none = [](BoxCollider2D*, BoxCollider2D*) {};
  const std::vector<ContactCase> cases = {
      {"trigger vs dynamic", BodyKind::None, true, BodyKind::Dynamic, false, none, "TriggerEnter"},
      {"trigger on a kinematic body vs dynamic", BodyKind::Kinematic, true, BodyKind::Dynamic, false, none,
       "TriggerEnter"},
      {"dynamic trigger vs static solid", BodyKind::Dynamic, true, BodyKind::None, false, none,
       "TriggerEnter"},
      {"trigger vs trigger, one dynamic", BodyKind::None, true, BodyKind::Dynamic, true, none,
       "TriggerEnter"},
      {"trigger vs kinematic: no dynamic body, nothing", BodyKind::None, true, BodyKind::Kinematic, false,
       none, ""},
      {"trigger vs static body: nothing", BodyKind::None, true, BodyKind::Static, false, none, ""},
      {"solid static vs dynamic", BodyKind::None, false, BodyKind::Dynamic, false, none, "CollisionEnter"},
      {"solid dynamic vs dynamic", BodyKind::Dynamic, false, BodyKind::Dynamic, false, none,
       "CollisionEnter"},
      {"solid kinematic vs dynamic", BodyKind::Kinematic, false, BodyKind::Dynamic, false, none,
       "CollisionEnter"},
      {"ignored pair, solid", BodyKind::None, false, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D* b) { Physics2D::IgnoreCollision(a, b); }, ""},
      {"ignored pair, trigger", BodyKind::None, true, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D* b) { Physics2D::IgnoreCollision(a, b); }, ""},
      {"ignore switched off again", BodyKind::None, false, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D* b) {
         Physics2D::IgnoreCollision(a, b);
         Physics2D::IgnoreCollision(a, b, false);
       },
       "CollisionEnter"},
      {"disabled collider", BodyKind::None, true, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D*) { a->SetEnabled(false); }, ""},
      {"scale 0", BodyKind::None, false, BodyKind::Dynamic, false,
       [](BoxCollider2D*, BoxCollider2D* b) {
         b->transform().SetLocalScale({0, 0});
       },
       ""},
      {"scale 0 on one axis", BodyKind::None, true, BodyKind::Dynamic, false,
       [](BoxCollider2D*, BoxCollider2D* b) {
         b->transform().SetLocalScale({1, 0});
       },
       ""},
      {"layers ignored in the matrix", BodyKind::None, false, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D* b) {
         a->object().SetLayer(8);
         b->object().SetLayer(9);
         // The layers are passed in the opposite order to A on 8 and B on 9, so this also checks
         // that the matrix is symmetric.
         Physics2D::IgnoreLayerCollision(9, 8);
       },
       ""},
      {"other layers still collide", BodyKind::None, false, BodyKind::Dynamic, false,
       [](BoxCollider2D* a, BoxCollider2D* b) {
         a->object().SetLayer(8);
         b->object().SetLayer(10);
         Physics2D::IgnoreLayerCollision(8, 9);
       },
       "CollisionEnter"},
      {"layer changed after creation", BodyKind::None, true, BodyKind::Dynamic, false,
       [](BoxCollider2D*, BoxCollider2D* b) {
         // A stays on the layer it was created with, and the case relies on that being 0.
         Physics2D::IgnoreLayerCollision(0, 5);
         b->object().SetLayer(5);
       },
       ""},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    Physics2D::SetGravity({0, 0});
    Recorder *ra = nullptr, *rb = nullptr;
    BoxCollider2D* a = MakeBox("A", {0, 0}, {1, 1}, c.a, c.aTrigger, &ra);
    // With both boxes 1 high and their centres 0.6 apart, they overlap by 0.4 from the start, so a
    // contact needs no movement.
    BoxCollider2D* b = MakeBox("B", {0, 0.6f}, {1, 1}, c.b, c.bTrigger, &rb);
    c.setup(a, b);
    w.Step(3);
    if (c.expect.empty()) {
      // The message after << is evaluated only when the check fails, which means the log has an
      // entry, so front() is not called on an empty list.
      EXPECT_TRUE(ra->log.empty()) << ra->log.front();
      EXPECT_TRUE(rb->log.empty()) << rb->log.front();
    } else {
      // These have to be ASSERTs: they leave the test before front() is called on an empty log.
      // The price is that the remaining cases do not run.
      ASSERT_FALSE(ra->log.empty());
      ASSERT_FALSE(rb->log.empty());
      EXPECT_EQ(ra->log.front(), c.expect + ":B");
      EXPECT_EQ(rb->log.front(), c.expect + ":A");
      // The overlap is stepped three times, so a count of 1 shows that the enter is not repeated
      // while contact lasts.
      EXPECT_EQ(ra->Count(c.expect + ":B"), 1);
    }
  }
}

// The half heights 0.5 and 0.25 make the boxes touch while the ball's centre is between 0.75 and
// -0.75. Starting at 2 and falling 0.1 per step, it enters after about 13 steps and is out again
// after about 28, well within the 60.
TEST(PhysicsContacts, TriggerEnterStayEveryStepThenExit) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  Recorder *zone = nullptr, *ball = nullptr;
  MakeBox("Zone", {0, 0}, {1, 1}, BodyKind::None, true, &zone);
  BoxCollider2D* b = MakeBox("Ball", {0, 2}, {0.5f, 0.5f}, BodyKind::Dynamic, false, &ball);
  b->AttachedRigidbody()->SetVelocity({0, -5});  // 0.1 m per step: inside for about 15 steps
  w.Step(60);
  ASSERT_GE(zone->log.size(), 3u);
  EXPECT_EQ(zone->log.front(), "TriggerEnter:Ball");
  EXPECT_EQ(zone->log.back(), "TriggerExit:Ball");
  int stays = zone->Count("TriggerStay:Ball");
  // Taking away the first and last entries leaves the stays, so a second enter or exit in between
  // would break the equality.
  EXPECT_EQ(static_cast<size_t>(stays), zone->log.size() - 2) << "stays only between enter and exit";
  EXPECT_GT(stays, 8);
  EXPECT_EQ(ball->log.size(), zone->log.size());
  EXPECT_EQ(ball->log.front(), "TriggerEnter:Zone");
  EXPECT_EQ(ball->log.back(), "TriggerExit:Zone");
}

// The box starts 0.5 above the ground's top and needs about 16 of the 40 steps to land; the rest
// show that resting causes no second enter. Both sides get the same contact seen from their own
// end, so normal and relative velocity change sign between them.
TEST(PhysicsContacts, CollisionCarriesPointsNormalAndVelocity) {
  PhysicsWorld w;
  Recorder *ground = nullptr, *box = nullptr;
  MakeBox("Ground", {0, 0}, {10, 1}, BodyKind::None, false, &ground);
  MakeBox("Box", {0, 1.5f}, {1, 1}, BodyKind::Dynamic, false, &box);
  w.Step(40);
  ASSERT_EQ(box->collisions.size(), 1u);
  const Collision2D& hit = box->collisions[0];
  EXPECT_EQ(hit.other->name, "Ground");
  // The ground has a collider but no body, and the hook reports that as null.
  EXPECT_EQ(hit.otherRigidbody, nullptr);
  ASSERT_EQ(hit.contacts.size(), 2u);  // a box landing flat
  for (const ContactPoint2D& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(p.normal.y, -1.0f, 1e-4f) << "from the box towards the ground";
  }
  EXPECT_LT(hit.relativeVelocity.y, -1.0f) << "the box falls onto the ground";
  ASSERT_EQ(ground->collisions.size(), 1u);
  EXPECT_NEAR(ground->collisions[0].contacts[0].normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(ground->collisions[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
  EXPECT_EQ(box->Changes(), Strings{"CollisionEnter:Ground"}) << "resting: no exit";
}

// What hooks may do to the objects of the contact they are told about.
TEST(PhysicsContacts, HooksThatDisableDestroyOrMove) {
  struct Case {
    std::string name;
    // Runs in the zone's trigger enter; the zone is created first, so it hears first.
    std::function<void(Collider2D* zone, Collider2D* ball)> act;
    // Expected hooks in order, with the trigger stays left out because their number is not what
    // these cases are about.
    Strings zoneLog;
    Strings ballLog;
  };
  const std::vector<Case> cases = {
      {"zone disables itself: the ball still hears the enter, both get the exit next step",
       [](Collider2D* zone, Collider2D*) { zone->SetEnabled(false); },
       {"TriggerEnter:Ball", "TriggerExit:Ball"},
       {"TriggerEnter:Zone", "TriggerExit:Zone"}},
      {"zone destroys the ball: the ball hears nothing more, the zone gets no exit",
       [](Collider2D*, Collider2D* ball) { Object::Destroy(ball->GetObject()); },
       {"TriggerEnter:Ball"},
       {}},
      {"zone destroys itself: nothing more for either side",
       [](Collider2D* zone, Collider2D*) { Object::Destroy(zone->GetObject()); },
       {"TriggerEnter:Ball"},
       {}},
      {"zone moves the ball away: exits follow the move at the next step",
       [](Collider2D*, Collider2D* ball) {
         ball->transform().SetPosition({50, 0});
       },
       {"TriggerEnter:Ball", "TriggerExit:Ball"},
       {"TriggerEnter:Zone", "TriggerExit:Zone"}},
      {"zone turns solid: the trigger pair ends and a collision begins",
       [](Collider2D* zone, Collider2D*) { zone->isTrigger = false; },
       {"TriggerEnter:Ball", "TriggerExit:Ball", "CollisionEnter:Ball"},
       {"TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Zone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    Physics2D::SetGravity({0, 0});
    Recorder *zone = nullptr, *ball = nullptr;
    BoxCollider2D* z = MakeBox("Zone", {0, 0}, {2, 2}, BodyKind::None, true, &zone);
    BoxCollider2D* b = MakeBox("Ball", {0, 0}, {0.5f, 0.5f}, BodyKind::Dynamic, false, &ball);
    // Copies: the recorders may be destroyed along with their objects.
    Strings zoneSeen, ballSeen;
    // Limits the action to the first enter, so that a later enter cannot run it a second time.
    bool acted = false;
    zone->react = [&](const std::string& hook, Object*) {
      // The entry is copied before the action runs, because the action may destroy the zone and
      // its recorder with it. After that, zone->log can no longer be read, while zoneSeen belongs
      // to the test.
      zoneSeen.push_back(zone->log.back());
      if (hook == "TriggerEnter" && !acted) {
        acted = true;
        c.act(z, b);
      }
    };
    ball->react = [&](const std::string&, Object*) { ballSeen.push_back(ball->log.back()); };
    w.Step(5);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    // Entries other than TriggerStay are kept, and an unexpected collision hook would therefore
    // fail the comparison.
    auto strip = [](const Strings& s) {
      Strings out;
      for (auto& e : s)
        if (e.rfind("TriggerStay", 0) != 0) out.push_back(e);
      return out;
    };
    EXPECT_EQ(strip(zoneSeen), c.zoneLog);
    EXPECT_EQ(strip(ballSeen), c.ballLog);
  }
}

// The circle sits on the child, which has no body of its own, so it belongs to the parent's. A
// contact must then reach the recorder on the collider's object and the one on the body's object,
// once each.
TEST(PhysicsContacts, HooksGoToTheBodyObjectOfAChildCollider) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  MakeBox("Zone", {0, 0}, {2, 2}, BodyKind::None, true);
  Object* parent = Object::Create("Body");
  parent->AddComponent<Rigidbody2D>();
  auto* onBody = parent->AddComponent<Recorder>();
  Object* child = Object::Create("Hand", parent);
  child->transform.SetLocalPosition({0.2f, 0});
  child->AddComponent<CircleCollider2D>()->radius = 0.2f;
  auto* onHand = child->AddComponent<Recorder>();
  w.Step(2);
  EXPECT_EQ(onHand->Changes(), Strings{"TriggerEnter:Zone"});
  EXPECT_EQ(onBody->Changes(), Strings{"TriggerEnter:Zone"});
  EXPECT_EQ(child->GetComponent<Collider2D>()->AttachedRigidbody(), parent->GetComponent<Rigidbody2D>());
}

TEST(PhysicsContacts, DeactivatedObjectsLeaveAndReturn) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  Recorder* zone = nullptr;
  MakeBox("Zone", {0, 0}, {2, 2}, BodyKind::None, true, &zone);
  BoxCollider2D* part = MakeBox("Part", {0, 0}, {0.5f, 0.5f}, BodyKind::Dynamic);
  w.Step(2);
  part->object().SetActive(false);  // the character hidden at the win
  w.Step(2);
  EXPECT_EQ(zone->Changes(), (Strings{"TriggerEnter:Part", "TriggerExit:Part"}));
  // The point lies inside both boxes, so getting the zone back as the result shows that the hidden
  // part has left the queries too.
  EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}), zone->GetObject()->GetComponent<Collider2D>());
  part->object().SetActive(true);
  w.Step(2);
  EXPECT_EQ(zone->Changes(), (Strings{"TriggerEnter:Part", "TriggerExit:Part", "TriggerEnter:Part"}));

  // A collider switched off stays off while its body goes away and comes back.
  part->SetEnabled(false);
  auto* rb = part->AttachedRigidbody();
  // Switching the body off and on again must not bring back a collider that was disabled by
  // itself. The query below therefore finds one collider, the zone, until the part is enabled
  // explicitly.
  rb->SetEnabled(false);
  rb->SetEnabled(true);
  w.Step(2);
  EXPECT_EQ(zone->Changes().back(), "TriggerExit:Part");
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0.1f}).size(), 1u);
  part->SetEnabled(true);
  w.Step(2);
  EXPECT_EQ(zone->Changes().back(), "TriggerEnter:Part");
  EXPECT_EQ(part->AttachedRigidbody(), rb);
}
