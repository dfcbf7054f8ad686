// Scroll view position: normalized position both ways, clamped and elastic return, inertia.
#include "UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Checks how a scroll view turns positions, time steps and pointer drags into movement of its
// content. A test calls Build first, since the view and content pointers are null until then, then
// sets a position or drags, and advances time by calling Step directly instead of running engine
// frames. The content's y is 0 at the top of the list and grows as the list scrolls towards its
// end.
class ScrollTest : public UiTest {
 protected:
  // A 1000-unit view over content `contentHeight` tall, anchored to the view's top.
  void Build(float contentHeight, MovementType movement) {
    Object* canvas = MakeCanvas();
    Object* view = MakeElement("View", canvas, {540, 960}, {1080, 1000});
    scroll = view->AddComponent<ScrollView>();
    scroll->movementType = movement;
    content = Object::Create("Content", view);
    auto* rt = content->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // The vertical anchors coincide, so this is the full height and not an inset.
    rt->sizeDelta = {0, contentHeight};
    scroll->content = content;
  }
  float ContentY() const { return content->transform.LocalPosition().y; }
  ScrollView* scroll = nullptr;
  Object* content = nullptr;
};

}  // namespace

TEST_F(ScrollTest, NormalizedPositionMapsTopToOneAndBottomToZero) {
  Build(3000, MovementType::Unrestricted);  // 2000 units hidden
  struct Case {
    float normalized, contentY;
  };
  // The content's y is (1 - normalized) x 2000, so 0.05 gives 1900; -0.65 gives 3300, past the
  // end, which Unrestricted allows.
  for (Case c : {Case{1.0f, 0.0f}, Case{0.0f, 2000.0f}, Case{0.5f, 1000.0f}, Case{0.05f, 1900.0f},
                 Case{-0.65f, 3300.0f}}) {
    SCOPED_TRACE(c.normalized);
    scroll->SetVerticalNormalizedPosition(c.normalized);
    EXPECT_NEAR(ContentY(), c.contentY, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.normalized, 1e-5f);
  }
  // The content's own scale counts: at half scale only 500 units are hidden.
  content->transform.SetLocalScale({1, 0.5f});
  // 3000 x 0.5 - 1000 leaves 500 units to scroll.
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(ContentY(), 500.0f, 0.01f);
}

TEST_F(ScrollTest, ShortContentRestsAtTheTop) {
  Build(400, MovementType::Elastic);
  EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);  // moves it to the bottom for now
  EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
  // Two seconds are enough for the elastic pull to settle.
  for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60.0f);
  EXPECT_NEAR(ContentY(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, OutOfRangeIsPulledBack) {
  Build(3000, MovementType::Clamped);
  scroll->SetVerticalNormalizedPosition(-0.65f);
  scroll->Step(1.0f / 60.0f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);  // clamped: at once

  scroll->movementType = MovementType::Elastic;
  // This puts the content at y = -400, beyond the top; a single step must cover part of the way
  // back, not all of it.
  scroll->SetVerticalNormalizedPosition(1.2f);
  scroll->Step(1.0f / 60.0f);
  float afterOne = scroll->VerticalNormalizedPosition();
  EXPECT_GT(afterOne, 1.0f);  // elastic: eases back
  EXPECT_LT(afterOne, 1.2f);
  for (int i = 0; i < 120; ++i) scroll->Step(1.0f / 60.0f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(ScrollTest, FlingKeepsMovingAndSlowsDown) {
  Build(3000, MovementType::Elastic);
  scroll->SetVerticalNormalizedPosition(0.5f);
  Press({540, 960});
  // A step follows each move because speed is distance over step time: 30 pixels in 1/60 s is 1800
  // units per second, well above the 500 asked for.
  for (int i = 1; i <= 6; ++i) {  // 30 pixels per frame upwards
    Move({540, 960.0f + 30 * i});
    scroll->Step(1.0f / 60.0f);
  }
  // Same point as the last move, so the release adds no distance.
  Release({540, 1140});
  float released = ContentY();
  EXPECT_GT(scroll->Velocity(), 500.0f);
  scroll->Step(1.0f / 60.0f);
  float firstStep = ContentY() - released;
  for (int i = 0; i < 30; ++i) scroll->Step(1.0f / 60.0f);
  float later = ContentY();
  scroll->Step(1.0f / 60.0f);
  EXPECT_GT(firstStep, 0.0f);
  EXPECT_LT(ContentY() - later, firstStep);
  for (int i = 0; i < 600; ++i) scroll->Step(1.0f / 60.0f);
  // Exact zero: after ten more seconds the fling must have stopped, not just become very slow.
  EXPECT_EQ(scroll->Velocity(), 0.0f);
}
