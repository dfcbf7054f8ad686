// Which element gets the pointer: overlaps, bubbling, canvas groups, hover order, scroll hand-off.
#include "UiFixture.h"

using namespace engine;
using uitest::Journal;
using uitest::JournalText;
using uitest::Probe;
using uitest::TapProbe;
using uitest::UiTest;

namespace {

struct RouteCase {
  const char* name;
  Vec2 press, release;
  bool groupBlocks = true, groupInteractable = true, innerInteractable = true;
  const char* journal;
  bool overUi = true;
};

}  // namespace

TEST_F(UiTest, RoutingTable) {
  const RouteCase cases[] = {
      {"a child image without handlers bubbles to its parent",
       {200, 960},
       {200, 960},
       true,
       true,
       true,
       "A:down A:up A:click"},
      {"the later sibling is on top where two overlap",
       {400, 960},
       {400, 960},
       true,
       true,
       true,
       "B:down B:up B:click"},
      {"a label that is no raycast target lets the press through",
       {560, 1000},
       {560, 1000},
       true,
       true,
       true,
       "B:down B:up B:click"},
      {"release over another element: no click", {200, 960}, {600, 960}, true, true, true, "A:down A:up"},
      {"an element in a group", {800, 400}, {800, 400}, true, true, true, "Cover:down Cover:up Cover:click"},
      {"group not blocking: the element below gets it",
       {800, 400},
       {800, 400},
       false,
       true,
       true,
       "Back:down Back:up Back:click"},
      {"outer group not interactable: it still blocks; the interactable inner group gets nothing",
       {800, 400},
       {800, 400},
       true,
       false,
       true,
       ""},
      {"inner group not interactable", {800, 400}, {800, 400}, true, true, false, ""},
      {"empty area of the back panel",
       {1000, 1800},
       {1000, 1800},
       true,
       true,
       true,
       "Back:down Back:up Back:click"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh engine and UI per row
    SetUp();
    Object* canvas = MakeCanvas();
    MakeStretch("Back", canvas)->AddComponent<UIImage>();
    canvas->Find("Back")->AddComponent<TapProbe>();
    Object* a = MakeElement("A", canvas, {300, 960}, {400, 400});
    a->AddComponent<TapProbe>();
    MakeElement("Icon", a, {100, 200}, {100, 100});  // at (200, 960) on screen
    MakeElement("B", canvas, {500, 960}, {400, 400})->AddComponent<TapProbe>();
    MakeElement("Label", canvas, {560, 1000}, {200, 80}, false)->AddComponent<UIText>()->text = "Play";
    Object* group = MakeStretch("Group", canvas);
    auto* g = group->AddComponent<CanvasGroup>();
    g->blocksRaycasts = c.groupBlocks;
    g->interactable = c.groupInteractable;
    Object* inner = MakeStretch("Inner", group);
    inner->AddComponent<CanvasGroup>()->interactable = c.innerInteractable;
    MakeElement("Cover", inner, {800, 400}, {300, 300})->AddComponent<TapProbe>();

    Press(c.press);
    EXPECT_EQ(ui().IsPointerOverUI(), c.overUi);
    Release(c.release);
    EXPECT_EQ(JournalText(), c.journal);
  }
}

TEST_F(UiTest, NothingUnderThePointerLeavesTheWorldFree) {
  Object* canvas = MakeCanvas();
  MakeElement("A", canvas, {300, 960}, {400, 400})->AddComponent<TapProbe>();
  Tap({900, 100});
  EXPECT_FALSE(ui().IsPointerOverUI());
  EXPECT_EQ(JournalText(), "");
  // A higher canvas covers a lower one whatever their creation order.
  Object* top = MakeCanvas("Top", 5);
  Object* low = MakeCanvas("Low", -1);
  MakeElement("OnTop", top, {900, 100}, {100, 100})->AddComponent<TapProbe>();
  MakeElement("Below", low, {900, 100}, {100, 100})->AddComponent<TapProbe>();
  Tap({900, 100});
  EXPECT_TRUE(ui().IsPointerOverUI());
  EXPECT_EQ(JournalText(), "OnTop:down OnTop:up OnTop:click");
}

TEST_F(UiTest, HoverAndDragEventsArriveInOrder) {
  Object* canvas = MakeCanvas();
  MakeElement("A", canvas, {300, 960}, {400, 400})->AddComponent<Probe>();
  MakeElement("B", canvas, {800, 960}, {400, 400})->AddComponent<Probe>();
  Press({300, 960});
  Move({305, 960});  // under the drag threshold: still a press
  EXPECT_EQ(JournalText(), "A:enter A:down");
  DragTo({305, 960}, {800, 960}, 50);
  Release({800, 960});
  // A is its own drag receiver, so it keeps the press; the pointer leaves it for B on the way.
  EXPECT_EQ(JournalText(), "A:enter A:down A:begindrag A:exit B:enter A:up A:enddrag B:exit");
  const PointerEventData d = ui().PointerState();
  EXPECT_FALSE(d.dragging);
  EXPECT_EQ(d.pressPosition, Vec2(300, 960));
}

// A list of plain buttons in a scroll view: taps press them, drags scroll the list instead.
class ScrollHandOff : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Object* canvas = MakeCanvas();
    Object* view = MakeElement("View", canvas, {540, 960}, {1080, 1000});
    scroll = view->AddComponent<ScrollView>();
    scroll->movementType = MovementType::Clamped;
    scroll->inertia = false;
    Object* content = Object::Create("Content", view);
    auto* rt = content->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayout>();
    grid->cellSize = {360, 100};
    scroll->content = content;
    for (int i = 0; i < 60; ++i) {
      Object* cell = Object::Create("Cell" + std::to_string(i), content);
      cell->AddComponent<UIImage>();
      auto* b = cell->AddComponent<Button>();
      b->onClick.AddListener([this, i] { clicks.push_back(i); });
    }
    ui().UpdateLayout();  // 20 rows of 100: 1000 units to scroll
  }
  ScrollView* scroll = nullptr;
  std::vector<int> clicks;
  // Screen point of the first cell (top-left) in the view spanning y 460..1460.
  static constexpr Vec2 kFirstCell{180, 1410};
};

TEST_F(ScrollHandOff, TapPressesTheCellUnderThePointer) {
  Tap(kFirstCell);
  Press(kFirstCell + Vec2(360, -100));  // second row, second column: cell 4
  Move(kFirstCell + Vec2(366, -100));   // jitter under the threshold stays a tap
  Release(kFirstCell + Vec2(366, -100));
  EXPECT_EQ(clicks, (std::vector<int>{0, 4}));
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollHandOff, DragStartingOnACellScrollsAndCancelsThePress) {
  Press(kFirstCell);
  auto* first = eng->ActiveScene()->Find("Canvas/View/Content/Cell0")->GetComponent<Button>();
  EXPECT_TRUE(first->IsPressed());
  DragTo(kFirstCell, kFirstCell + Vec2(0, 250), 5);
  EXPECT_FALSE(first->IsPressed());  // handed off once the drag began
  EXPECT_TRUE(scroll->IsDragging());
  Release(kFirstCell + Vec2(0, 250));
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_TRUE(clicks.empty());
  // The content followed the finger from where the drag began (one threshold after the press).
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - (250.0f - 10.0f) / 1000.0f, 0.006f);
}

TEST_F(ScrollHandOff, ClampedDragStopsAtTheEnds) {
  Press(kFirstCell);
  DragTo(kFirstCell, kFirstCell + Vec2(0, -300), 20);  // pulling down at the top
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
  Release(kFirstCell + Vec2(0, -300));
  EXPECT_TRUE(clicks.empty());
}

namespace {
// Destroys its target from a frame hook, once.
struct Demolisher : Component {
  Ref<Object> target;
  void OnUpdate() override {
    if (target) Object::Destroy(target.Get());
  }
};
}  // namespace

// The layout of the last frame is kept for pointer queries; an element destroyed since then is
// simply not there, and nothing of it is read after it is gone.
TEST_F(UiTest, ElementDestroyedInAFrameIsGoneForQueriesBeforeTheNextLayout) {
  Object* canvas = MakeCanvas();
  Object* button = MakeElement("Button", canvas, {300, 960}, {400, 400});
  button->AddComponent<TapProbe>();
  ui().UpdateLayout();
  ASSERT_TRUE(ui().IsPointerOverUI({300, 960}));
  Object::Create("Demolisher")->AddComponent<Demolisher>()->target = button;
  eng->RunFrame(1.0f / 60.0f);  // no UI module: nothing lays the canvas out again
  EXPECT_EQ(ui().Raycast({300, 960}), nullptr);
  EXPECT_FALSE(ui().IsPointerOverUI({300, 960}));
  Tap({300, 960});
  EXPECT_EQ(JournalText(), "");
}
