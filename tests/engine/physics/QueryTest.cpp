/*
 * Checks line casts, circle and point overlaps, and overlap depths against scenes whose answers
 * can be worked out by hand. QueryScene lines up colliders on the x axis with differing layers,
 * and Names turns results into object names, so a comparison covers order as well as content.
 * Changes to colliders are followed by a Step before the next query. The depth test builds its own
 * scene and puts one probe at a time into it.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"

using namespace engine;
using namespace skyhook_test;

namespace {

struct QueryScene {
  PhysicsWorld w;
  BoxCollider2D* start;     // contains the cast's start, layer 3
  BoxCollider2D* l0;        // x = 2, layer 0
  BoxCollider2D* l1;        // x = 4, layer 1
  BoxCollider2D* l3;        // x = 6, layer 3, trigger
  BoxCollider2D* l2;        // x = 8, layer 2
  PolygonCollider2D* poly;  // x = 10, layer 0, an L cut into pieces
  QueryScene() {
    Physics2D::SetGravity({0, 0});
    start = MakeBox("Start", {0, 0}, {0.5f, 0.5f}, BodyKind::None);
    start->object().SetLayer(3);
    l0 = MakeBox("L0", {2, 0}, {1, 1}, BodyKind::None);
    l1 = MakeBox("L1", {4, 0}, {1, 1}, BodyKind::Kinematic);
    l1->object().SetLayer(1);
    l3 = MakeBox("L3", {6, 0}, {1, 1}, BodyKind::None, true);
    l3->object().SetLayer(3);
    l2 = MakeBox("L2", {8, 0}, {1, 1}, BodyKind::None);
    l2->object().SetLayer(2);
    Object* o = Object::Create("Poly");
    o->transform.SetPosition({10, 0});
    poly = o->AddComponent<PolygonCollider2D>();
    // The upright runs from x = 9.5 to 10 in the world and the foot reaches x = 11 between y = -1
    // and -0.5. The outline is concave, so it cannot be a single convex piece.
    poly->points = {{-0.5f, -1}, {1, -1}, {1, -0.5f}, {0, -0.5f}, {0, 1}, {-0.5f, 1}};
    w.Step();
  }
};

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.object->name);
  return out;
}
std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->GetObject()->name);
  return out;
}

}  // namespace

TEST(PhysicsQueries, LinecastEveryHitNearestFirstOnTheMask) {
  QueryScene s;
  // Without several pieces, the check for one hit per polygon below would prove nothing.
  ASSERT_GT(s.poly->PieceCount(), 1);
  using V = std::vector<std::string>;
  // 11 is 1 + 2 + 8, so bit 2 is clear and L2 at x = 8 is passed over.
  const int mask11 = 11;  // layers 0, 1 and 3, as the drawing test uses
  auto hits = Physics2D::Linecast({0, 0}, {12, 0}, mask11);
  EXPECT_EQ(Names(hits), (V{"Start", "L0", "L1", "L3", "Poly"}));
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(hits[0].fraction, 0.0f) << "the collider around the start is hit at once";
  // L0 is 1 wide around x = 2, so its near face is at 1.5; the normal points back towards the
  // start, and the fraction is 1.5 / 12 = 0.125.
  EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hits[1].fraction, 1.5f / 12.0f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
  EXPECT_EQ(hits[1].rigidbody, nullptr);
  EXPECT_EQ(hits[2].rigidbody, s.l1->AttachedRigidbody());
  EXPECT_NEAR(hits[4].point.x, 9.5f, 1e-4f) << "one hit for the polygon, at its nearest piece";
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].fraction, hits[i].fraction);

  EXPECT_EQ(Names(Physics2D::Linecast({0, 0}, {12, 0})), (V{"Start", "L0", "L1", "L3", "L2", "Poly"}));
  // The start box ends at x = 0.25, short of the cast's end at 0.5.
  EXPECT_EQ(Names(Physics2D::Linecast({12, 0}, {0.5f, 0}, mask11)), (V{"Poly", "L3", "L1", "L0"}))
      << "reversed, and ending before the start box";
  // x = 3 lies in the gap between L0, which ends at 2.5, and L1, which begins at 3.5.
  EXPECT_EQ(Names(Physics2D::Linecast({3, 0}, {3, 0}, mask11)), V{}) << "a zero-length cast in empty space";
  EXPECT_EQ(Names(Physics2D::Linecast({2, 0}, {2, 0}, mask11)), V{"L0"}) << "a zero-length cast inside";
  EXPECT_TRUE(Physics2D::Linecast({0, 0}, {12, 0}, 0).empty());
  EXPECT_EQ(Names(Physics2D::Linecast({0, 3}, {12, 3})), V{}) << "passing above everything";
}

TEST(PhysicsQueries, OverlapsReturnEveryColliderOnce) {
  QueryScene s;
  using V = std::vector<std::string>;
  // The circle spans x = 1.9 to 6.1, reaching into L0 (up to 2.5) and L3 (from 5.5) but not L2
  // (from 7.5).
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.1f)), (V{"L0", "L1", "L3"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.1f, 1 << 1)), V{"L1"});
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({10, 0}, 0.3f)), V{"Poly"})
      << "touching several pieces, listed once";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3, 3}, 1.0f)), V{});
  EXPECT_EQ(Physics2D::OverlapPoint({6, 0.4f}), s.l3) << "triggers count";
  EXPECT_EQ(Physics2D::OverlapPoint({6, 0.4f}, 1 << 0), nullptr);
  // Inside the polygon's bounding box but outside its outline, so a test against bounds alone
  // would fail here.
  EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 0.5f}), nullptr) << "inside the L's notch";
  EXPECT_EQ(Physics2D::OverlapPoint({10.5f, -0.8f}), s.poly);

  // Disabled and shrunk colliders are not found.
  s.l0->SetEnabled(false);
  // A zero scale leaves the collider no area, so it drops out like the disabled one until the
  // scale is restored.
  s.l1->transform().SetLocalScale({0, 0});
  s.w.Step();
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.1f)), V{"L3"});
  s.l0->SetEnabled(true);
  s.l1->transform().SetLocalScale({1, 1});
  s.w.Step();
  // The order is the same as before, although two of the three were taken out and put back.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({4, 0}, 2.1f)), (V{"L0", "L1", "L3"}));
}

// A collider's overlaps come with how deep the shapes reach into each other, whatever the pair of
// shape kinds; touching shapes are listed at depth 0, the collider itself never.
TEST(PhysicsQueries, OverlapColliderGivesEachOverlapWithItsDepth) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  BoxCollider2D* floor = MakeBox("Floor", {0, -2}, {20, 4}, BodyKind::None);  // top at y = 0
  Object* e = Object::Create("Edge");
  auto* edge = e->AddComponent<EdgeCollider2D>();
  edge->points = {{-10, 5}, {10, 5}};
  BoxCollider2D* sensor = MakeBox("Sensor", {30, 0}, {1, 1}, BodyKind::None, true);
  // Depths follow from the geometry. A circle of radius 0.5 at y = 0.4 reaches 0.1 below the
  // floor's top, and at 4.8 it is 0.2 from the edge, so 0.5 - 0.2 = 0.3. The upright capsule's
  // lower end is at 0.2 - 1 = -0.8. The tilted box has a half diagonal of 0.707, and 0.707 - 0.6 =
  // 0.107. Two unit boxes 0.2 apart overlap by 0.8.
  struct Case {
    const char* name;
    const char* shape;  // "circle", "capsule" (lying, 2 x 0.2) or "box" (1 x 1)
    Vec2 at;
    float rotation;
    std::vector<std::string> overlaps;
    float depth;  // with the first overlap
  } cases[] = {
      {"circle 0.1 into the floor", "circle", {0, 0.4f}, 0, {"Floor"}, 0.1f},
      {"circle resting on the floor", "circle", {0, 0.5f}, 0, {"Floor"}, 0.0f},
      {"circle clear of everything", "circle", {0, 2}, 0, {}, 0},
      {"circle across the edge", "circle", {3, 4.8f}, 0, {"Edge"}, 0.3f},
      {"capsule lying 0.15 deep", "capsule", {0, -0.05f}, 0, {"Floor"}, 0.15f},
      {"capsule upright, buried 0.8", "capsule", {0, 0.2f}, 90, {"Floor"}, 0.8f},
      {"box tilted into the floor", "box", {0, 0.6f}, 45, {"Floor"}, 0.107f},
      {"box inside a trigger", "box", {30.2f, 0}, 0, {"Sensor"}, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Object::Create("Probe");
    o->transform.SetPosition(c.at);
    o->transform.SetRotation(c.rotation);
    auto* body = o->AddComponent<Rigidbody2D>();
    // A dynamic body could be pushed out of the floor during the step, which would change the
    // depth being measured.
    body->bodyType = RigidbodyType2D::Kinematic;
    Collider2D* probe = nullptr;
    if (std::string(c.shape) == "circle") {
      auto* circle = o->AddComponent<CircleCollider2D>();
      circle->radius = 0.5f;
      probe = circle;
    } else if (std::string(c.shape) == "capsule") {
      auto* capsule = o->AddComponent<CapsuleCollider2D>();
      capsule->size = {2, 0.2f};
      capsule->direction = CapsuleDirection2D::Horizontal;
      probe = capsule;
    } else {
      auto* box = o->AddComponent<BoxCollider2D>();
      box->size = {1, 1};
      probe = box;
    }
    w.Step();
    const auto found = Physics2D::OverlapColliderAll(*probe);
    std::vector<std::string> names;
    for (const auto& f : found) names.push_back(f.collider->GetObject()->name);
    EXPECT_EQ(names, c.overlaps);
    // The case with no overlap has no first entry to read, and its depth value is unused.
    if (!found.empty()) {
      EXPECT_NEAR(found[0].depth, c.depth, 0.025f) << "within the skin the backend keeps round polygons";
    }
    // Removed, and stepped once more, so that this probe is not found by the next case.
    Object::Destroy(o);
    w.Step();
  }
  (void)floor;
  (void)sensor;
}
