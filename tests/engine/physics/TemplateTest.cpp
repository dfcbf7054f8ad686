/*
 * Builds a small hanging figure from JSON twice and checks that fields, references and joints come
 * out right in both copies. The template is instantiated, one copy is moved aside, and the world
 * is stepped so the joints get built and carry load; then each copy is examined through its own
 * children. A line cast at the end confirms that the layer from the data reaches the queries.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/physics/Joint2D.h"

using namespace engine;
using namespace skyhook_test;

// Level data builds the physics components with their fields, and every copy's joints connect
// inside that copy.
TEST(PhysicsTemplates, DataBuildsBodiesCollidersAndJoints) {
  PhysicsWorld w;
  LogCapture log;
  Template t;
  t.path = "Test/Hanging";
  t.file = "Test/Hanging.json";
  t.data = Json::parse(R"({
    "name": "Hanging",
    "children": [
      {"name": "Anchor", "position": [0, 5],
       "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]},
      {"name": "Torso", "position": [0, 4], "tag": "Player", "layer": 3,
       "components": [
         {"type": "Rigidbody2D", "mass": 2, "gravityScale": 20, "freezeRotation": true},
         {"type": "BoxCollider2D", "size": [0.5, 1], "isTrigger": true, "offset": [0, 0.1]},
         {"type": "FixedJoint2D", "connectedBody": {"ref": "Anchor"}}]},
      {"name": "Leg", "position": [0, 3],
       "components": [
         {"type": "Rigidbody2D"},
         {"type": "CapsuleCollider2D", "size": [0.2, 0.8], "direction": "Vertical"},
         {"type": "HingeJoint2D", "connectedBody": {"ref": "Torso"}, "anchor": [0, 0.4],
          "useLimits": true, "lowerAngle": -30, "upperAngle": 30}]},
      {"name": "Rock", "position": [3, 0],
       "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [1, 1]], "wobble": 1}]}
    ]})");
  Object* a = Assets::Instantiate(&t);
  Object* b = Assets::Instantiate(&t);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(log.Errors(), 2) << "the unknown field, once per copy: " << log.Text();
  // Moved before the first step, so the copies do not overlap and the joints are built with this
  // copy already in its final place.
  b->transform.SetPosition({20, 0});
  w.Step(20);

  // Both copies are checked because a name looked up across the whole scene could still give the
  // right answer for one of them, while the other was joined to its twin.
  for (Object* copy : {a, b}) {
    auto* anchor = copy->Find("Anchor")->GetComponent<Rigidbody2D>();
    auto* torso = copy->Find("Torso")->GetComponent<Rigidbody2D>();
    auto* box = copy->Find("Torso")->GetComponent<BoxCollider2D>();
    auto* fixed = copy->Find("Torso")->GetComponent<FixedJoint2D>();
    auto* hinge = copy->Find("Leg")->GetComponent<HingeJoint2D>();
    // Stops here if a component is missing, since the checks below dereference them all.
    ASSERT_TRUE(anchor && torso && box && fixed && hinge);
    EXPECT_EQ(anchor->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(torso->mass, 2.0f);
    EXPECT_TRUE(torso->freezeRotation);
    EXPECT_EQ(box->size, Vec2(0.5f, 1));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(fixed->connectedBody.Get(), anchor) << "inside its own copy";
    EXPECT_EQ(hinge->connectedBody.Get(), torso);
    EXPECT_TRUE(fixed->IsBuilt());
    EXPECT_TRUE(hinge->IsBuilt());
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_EQ(hinge->upperAngle, 30.0f);
    // Distances are measured from the copy's own anchor, so the same numbers hold for both: 5 - 4
    // = 1 for the torso and 5 - 3 = 2 for the leg, which hangs through two joints and gets a wider
    // tolerance.
    Vec2 anchorAt = anchor->Position();
    EXPECT_NEAR(Vec2::Distance(torso->Position(), anchorAt), 1.0f, 0.05f) << "hanging from its anchor";
    EXPECT_NEAR(Vec2::Distance(copy->Find("Leg")->GetComponent<Rigidbody2D>()->Position(), anchorAt), 2.0f,
                0.1f);
    auto* rock = copy->Find("Rock")->GetComponent<PolygonCollider2D>();
    EXPECT_EQ(rock->PieceCount(), 1);
  }
  // Layer 3 is in mask 11.
  EXPECT_EQ(Physics2D::Linecast({-1, 4.1f}, {1, 4.1f}, 11).size(), 1u);
  // At this height the line meets only the first copy's torso, whose box is centred at 4 + 0.1.
  // The leg ends at 3.4 and the other copy is 20 units away, so layer 0 alone finds nothing.
  EXPECT_EQ(Physics2D::Linecast({-1, 4.1f}, {1, 4.1f}, 1 << 0).size(), 0u);
}
