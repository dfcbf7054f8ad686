/*
 * Checks the two ways physics talks to the outside besides contacts: pointer hooks on a collider,
 * and the shapes handed to a debug drawer. The pointer test sets a position and button state,
 * steps once and reads which hooks a Recorder logged; the drawing test collects the outlines and
 * lines in a Sink and compares them with the scene's world coordinates.
 */
#include <gtest/gtest.h>

#include "PhysicsTestUtil.h"
#include "engine/physics/Joint2D.h"

using namespace engine;
using namespace skyhook_test;

TEST(PhysicsPointer, EnterOverPressedExit) {
  PhysicsWorld w;
  Recorder* zone = nullptr;
  MakeBox("NoDraw", {0, 0}, {2, 2}, BodyKind::None, true, &zone);
  w.Step();
  using V = std::vector<std::string>;
  // Clearing first means the returned log holds just this one step's hooks, in the order they ran.
  auto frame = [&](Vec2 p, bool held) {
    zone->log.clear();
    Physics2D::SetPointer(p, held);
    w.Step();
    return zone->log;
  };
  EXPECT_EQ(frame({5, 5}, false), V{});
  EXPECT_EQ(frame({0.5f, 0.5f}, false), (V{"PointerEnter", "PointerOver"}));
  EXPECT_EQ(frame({0.6f, 0.5f}, false), V{"PointerOver"});
  // A press needs the button to go from up to down while the pointer is already over the collider
  // or first appears there.
  EXPECT_EQ(frame({0.6f, 0.5f}, true), (V{"PointerOver", "PointerDown"}));
  EXPECT_EQ(frame({0.7f, 0.5f}, true), V{"PointerOver"}) << "held, not pressed again";
  EXPECT_EQ(frame({5, 0.5f}, true), V{"PointerExit"});
  EXPECT_EQ(frame({0, 0}, true), (V{"PointerEnter", "PointerOver"})) << "dragged in: no press";
  zone->log.clear();
  // This also forgets the held button: the call before it had held = true, yet the next frame with
  // held = true counts as a new press.
  Physics2D::ClearPointer();
  w.Step();
  EXPECT_EQ(zone->log, V{"PointerExit"});
  // Pressed down right over it in the first frame.
  EXPECT_EQ(frame({0, 0}, true), (V{"PointerEnter", "PointerOver", "PointerDown"}));
}

namespace {
struct Sink : DebugDraw2D {
  std::vector<std::vector<Vec2>> polygons;
  std::vector<Color> polygonColors;
  std::vector<std::pair<Vec2, Vec2>> segments;
  void Polygon(std::span<const Vec2> outline, Color c) override {
    // The span only views the caller's points, so they are copied to outlive the call.
    polygons.emplace_back(outline.begin(), outline.end());
    polygonColors.push_back(c);
  }
  void Segment(Vec2 a, Vec2 b, Color) override { segments.emplace_back(a, b); }
};
}  // namespace

TEST(PhysicsDebugDraw, EveryColliderAndJointInWorldUnits) {
  PhysicsWorld w;
  Physics2D::SetGravity({0, 0});
  BoxCollider2D* box = MakeBox("Box", {3, 1}, {2, 1}, BodyKind::Dynamic);
  MakeBox("Zone", {-3, 0}, {1, 1}, BodyKind::None, true);
  Object* ground = Object::Create("Ground");
  ground->AddComponent<EdgeCollider2D>()->points = {{-10, -5}, {10, -5}};
  Object* wheel = Object::Create("Wheel");
  wheel->transform.SetPosition({3, 3});
  wheel->AddComponent<Rigidbody2D>();
  wheel->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* hinge = wheel->AddComponent<HingeJoint2D>();
  hinge->connectedBody = box->AttachedRigidbody();
  // Disabled before the step, so it must add no fourth polygon.
  MakeBox("Hidden", {0, 9}, {1, 1}, BodyKind::None)->SetEnabled(false);
  w.Step();
  Sink sink;
  Physics2D::DrawDebug(sink);
  ASSERT_EQ(sink.polygons.size(), 3u);  // box, zone, wheel
  ASSERT_EQ(sink.polygons[0].size(), 4u);
  float minX = 1e9f, maxX = -1e9f;
  for (Vec2 p : sink.polygons[0]) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // Centre 3 and width 2 give 2 to 4; taking the minimum and maximum avoids relying on which
  // corner comes first.
  EXPECT_NEAR(minX, 2.0f, 1e-4f);
  EXPECT_NEAR(maxX, 4.0f, 1e-4f);
  EXPECT_NE(sink.polygonColors[0], sink.polygonColors[1]) << "triggers stand out";
  EXPECT_EQ(sink.polygons[2].size(), 16u) << "circles as 16 corners";
  ASSERT_EQ(sink.segments.size(), 2u);  // the edge and the hinge
  EXPECT_EQ(sink.segments[0].first, Vec2(-10, -5));
  EXPECT_NEAR(sink.segments[1].first.y, 3.0f, 1e-4f) << "the hinge at the wheel's anchor";
}
