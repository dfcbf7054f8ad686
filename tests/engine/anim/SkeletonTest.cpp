/*
 * Builds a Skeleton on the shared fixture, changes its placement, colour, skin or attachments, and
 * reads the effect back from the draw list or from the slot and bone state. The list is a
 * snapshot, so BuildDrawList has to run again after each change, and it replaces the old contents
 * rather than adding to them. Items are looked up by slot index, and a slot without an item drew
 * nothing. Every test makes its own Skeleton, so no pose carries over.
 */
#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
}

// Gives the first item of the slot, or null if it has none. The pointer leads into the list, so it
// must not be used after the list is built again.
const DrawItem* ItemOfSlot(const DrawList& list, int slot) {
  for (const DrawItem& i : list)
    if (i.slot == slot) return &i;
  return nullptr;
}

struct Placement {
  const char* name;
  float x, scaleX, scaleY;
  Vec2 handStart, handEnd;
  float width;
};
void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.name;
}

class SkeletonPlacement : public testing::TestWithParam<Placement> {};

// The arm sits at (1, 0) turned 90 degrees, so its line (0,0)-(1,0) points up from (1, 0).
TEST_P(SkeletonPlacement, DrawListIsInSkeletonSpace) {
  const Placement& p = GetParam();
  Skeleton sk(anim_test::Fixture());
  sk.x = p.x;
  sk.scaleX = p.scaleX;
  sk.scaleY = p.scaleY;
  DrawList list;
  sk.BuildDrawList(list);
  const DrawItem* hand = ItemOfSlot(list, 1);
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->kind, DrawKind::Polyline);
  ASSERT_EQ(hand->points.size(), 2u);
  ExpectNear(hand->points[0], p.handStart);
  ExpectNear(hand->points[1], p.handEnd);
  // Width follows the size of the scale but not its sign: 0.5 becomes 1.0 when doubled and stays
  // 0.5 when x is flipped.
  EXPECT_NEAR(hand->width, p.width, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkeletonPlacement,
                         testing::Values(Placement{"Setup", 0, 1, 1, {1, 0}, {1, 1}, 0.5f},
                                         Placement{"Moved", 10, 1, 1, {11, 0}, {11, 1}, 0.5f},
                                         Placement{"FlippedX", 0, -1, 1, {-1, 0}, {-1, 1}, 0.5f},
                                         Placement{"Doubled", 0, 2, 2, {2, 0}, {2, 2}, 1.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace

TEST(Skeleton, ColourMultipliesShapeSlotAndSkeletonAndHidesInvisibleSlots) {
  Skeleton sk(anim_test::Fixture());
  DrawList list;
  sk.BuildDrawList(list);
  EXPECT_EQ(ItemOfSlot(list, 1)->color, Color::FromRGBA8(255, 0, 0, 128));  // white shape x slot
  EXPECT_EQ(ItemOfSlot(list, 0)->color, Color::FromRGBA8(0, 255, 0));
  sk.color = {1, 1, 1, 0.5f};
  // With zero alpha the slot is left out of the list altogether, not added as a transparent item.
  sk.Slots()[0].color.a = 0.0f;
  sk.BuildDrawList(list);
  // The slot's 128/255 times the skeleton's 0.5 gives about 0.25.
  EXPECT_FLOAT_EQ(ItemOfSlot(list, 1)->color.a, 128.0f / 255.0f * 0.5f);
  EXPECT_EQ(ItemOfSlot(list, 0), nullptr);
}

TEST(Skeleton, SkinResolvesAttachmentsByNameAndFallsBackToDefault) {
  LogCapture log;
  Skeleton sk(anim_test::Fixture());
  DrawList list;
  sk.BuildDrawList(list);
  EXPECT_EQ(ItemOfSlot(list, 2), nullptr);  // the default skin has no hat
  ASSERT_TRUE(sk.SetSkin("Red"));
  sk.BuildDrawList(list);
  ASSERT_TRUE(ItemOfSlot(list, 2));
  EXPECT_EQ(ItemOfSlot(list, 2)->color, Color::FromRGBA8(255, 0, 0));
  EXPECT_TRUE(ItemOfSlot(list, 0));  // still from "default"
  EXPECT_EQ(log.Errors(), 0);

  // A refused skin leaves the current one in place, so the name below is still "Red".
  EXPECT_FALSE(sk.SetSkin("Blue"));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("fixture.json: no skin named 'Blue'")) << log.Text();
  EXPECT_EQ(sk.SkinName(), "Red");

  EXPECT_TRUE(sk.SetSkin("default"));
  sk.BuildDrawList(list);
  EXPECT_EQ(ItemOfSlot(list, 2), nullptr);
}

TEST(Skeleton, SetAttachmentChecksNamesAndSetupPoseRestores) {
  LogCapture log;
  Skeleton sk(anim_test::Fixture());
  // Each refusal logs one error and leaves the slot as it was: first an unknown attachment on a
  // known slot, then an unknown slot.
  EXPECT_FALSE(sk.SetAttachment("hand", "Dead"));
  EXPECT_FALSE(sk.SetAttachment("foot", "dot"));
  EXPECT_FALSE(sk.SetAttachment("hat", "hat"));  // only the "Red" skin has it
  EXPECT_EQ(log.Errors(), 3) << log.Text();
  EXPECT_EQ(sk.Slots()[1].attachment, "dot");

  // Changes an attachment, a colour and a bone, so the two resets can be told apart: the first
  // restores the slots only, the second also turns the bone back to 90.
  EXPECT_TRUE(sk.SetAttachment("hand", ""));
  sk.Slots()[0].color = Color::Black();
  sk.Bones()[1].rotation = 5;
  sk.SetSlotsToSetupPose();
  EXPECT_EQ(sk.Slots()[1].attachment, "dot");
  EXPECT_EQ(sk.Slots()[0].color, Color::White());
  EXPECT_FLOAT_EQ(sk.Bones()[1].rotation, 5);  // bones untouched
  sk.SetToSetupPose();
  EXPECT_FLOAT_EQ(sk.Bones()[1].rotation, 90);
}
