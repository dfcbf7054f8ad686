// Canvas scaling, rectangle placement and grid layout.
#include <cmath>
#include <functional>
#include <string>

#include "UiFixture.h"

using namespace engine;
using uitest::UiTest;

namespace {

struct ScalerCase {
  Vec2 screen;
  float match;
  float scale;
};

// Pixel rectangle (y down) of an element from its corners.
Rect PixelRect(Object* o) {
  Vec2 c[4];
  EXPECT_TRUE(o->GetComponent<RectTransform>()->GetPixelCorners(c));
  return Rect::FromCorners(c[1], c[3]);
}

void ExpectRect(const Rect& got, const Rect& want, float eps = 0.05f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.w, want.w, eps);
  EXPECT_NEAR(got.h, want.h, eps);
}

}  // namespace

TEST_F(UiTest, ScalerBlendsWidthAndHeightLogarithmically) {
  const ScalerCase cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},      {{1080, 1920}, 0.5f, 1.0f},      {{1080, 1920}, 1.0f, 1.0f},
      {{1080, 2340}, 0.0f, 1.0f},      {{1080, 2340}, 0.5f, 1.103970f}, {{1080, 2340}, 1.0f, 1.21875f},
      {{1536, 2048}, 0.0f, 1.422222f}, {{1536, 2048}, 0.5f, 1.231681f}, {{1536, 2048}, 1.0f, 1.066667f},
  };
  Object* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  // A 1080-wide bar at the top, as the game's panels are laid out against the reference size.
  Object* bar = MakeElement("Bar", canvas, {0, 0}, {1080, 100});
  auto* rt = bar->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
  rt->pivot = {0.5f, 1.0f};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    ui().SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler->matchWidthOrHeight = c.match;
    ui().UpdateLayout();
    auto* uc = canvas->GetComponent<UICanvas>();
    EXPECT_NEAR(uc->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(uc->CanvasSize().x, c.screen.x / c.scale, 0.05f);
    EXPECT_NEAR(uc->CanvasSize().y, c.screen.y / c.scale, 0.05f);
    // Centred on the screen, touching its top edge, 1080 design pixels wide.
    ExpectRect(PixelRect(bar), {c.screen.x / 2 - 540 * c.scale, 0, 1080 * c.scale, 100 * c.scale}, 0.1f);
  }
}

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTransform) {
  Object* canvas = MakeCanvas();  // 1080 x 1920 units, one pixel each
  Object* panel = MakeElement("Panel", canvas, {540, 960}, {400, 200});
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta, scale;
    Rect pixels;  // y down, in the 1080 x 1920 frame
  };
  // Panel spans x 340..740, y (up) 860..1060 = pixel rows 860..1060.
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1}, {490, 935, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1}, {630, 880, 100, 50}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {1, 1}, {360, 870, 360, 180}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {1, 1}, {340, 1025, 400, 30}},
      {"scaled about a bottom-left pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {2, 0.5f},
       {340, 1010, 200, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Object::Create(c.name, panel);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin, rt->anchorMax = c.anchorMax, rt->pivot = c.pivot,
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.position);
    o->transform.SetLocalScale(c.scale);
    ExpectRect(PixelRect(o), c.pixels);
  }
  // The parent's scale carries to the children, about the parent's pivot.
  panel->transform.SetLocalScale({0.5f, 0.5f});
  Object* child = panel->Find("centre");
  ExpectRect(PixelRect(child), {515, 947.5f, 50, 25});
}

TEST_F(UiTest, GridPlacesActiveCellsInRowsAndFitsItsHeight) {
  Object* canvas = MakeCanvas();
  Object* grid = Object::Create("Grid", canvas);
  auto* rt = grid->AddComponent<RectTransform>();
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {0, 0};
  auto* g = grid->AddComponent<GridLayout>();
  g->cellSize = {300, 200};
  g->spacing = {10, 10};
  g->paddingTop = 20;
  g->constraintCount = 3;
  g->childAlignment = GridAlignment::UpperCenter;
  std::vector<Object*> cells;
  for (int i = 0; i < 9; ++i)
    cells.push_back(MakeElement(("Cell" + std::to_string(i)).c_str(), grid, {0, 0}, {1, 1}));
  cells[1]->SetActive(false);  // skipped: the rest close up
  Object::Destroy(cells[8]);   // going away at the frame's end: not laid out either
  ui().UpdateLayout();
  // 7 cells: rows of 3, block width 920 centred in 1080 -> left edge 80.
  ExpectRect(PixelRect(cells[0]), {80, 20, 300, 200});
  ExpectRect(PixelRect(cells[2]), {390, 20, 300, 200});   // second placed cell
  ExpectRect(PixelRect(cells[5]), {390, 230, 300, 200});  // fifth placed: row 1, column 1
  ExpectRect(PixelRect(cells[7]), {80, 440, 300, 200});   // seventh placed: row 2, column 0
  EXPECT_NEAR(grid->GetComponent<RectTransform>()->Size().y, 20 + 3 * 200 + 2 * 10, 0.01f);
  // Let the destroy happen in a frame: the engine's shutdown trips over one still pending.
  eng->RunFrame(1.0f / 60.0f);
}

// The layout is kept from frame to frame; each kind of change it reads lays it out again, and the
// pointer's motion or objects outside the canvases do not.
TEST_F(UiTest, LayoutIsKeptUntilSomethingItReadsChanges) {
  Object* canvas = MakeCanvas();
  Object* panel = MakeElement("Panel", canvas, {540, 960}, {400, 400});  // x 340..740, y 760..1160
  Object* button = MakeElement("Button", panel, {200, 200}, {100, 100});  // x 490..590, y 910..1010
  auto* group = panel->AddComponent<CanvasGroup>();
  Object* top = nullptr;
  auto hitName = [&](Vec2 at) {
    Object* o = ui().Raycast(at);
    return o ? o->name : std::string("none");
  };
  ui().UpdateLayout();
  const long settled = ui().LayoutPasses();
  ui().UpdateLayout();
  for (float x = 300; x < 800; x += 50) ui().ProcessPointer({{x, 960}, false, true, false});
  Object* world = Object::Create("WorldThing");
  world->transform.SetPosition({3, 4});
  Object::Create("WorldChild", world)->SetActive(false);
  ui().UpdateLayout();
  EXPECT_EQ(ui().LayoutPasses(), settled) << "nothing the layout reads changed";
  EXPECT_EQ(hitName({540, 960}), "Button");

  struct Case {
    const char* what;
    std::function<void()> change;
    Vec2 at;
    const char* hit;
  };
  const Case cases[] = {
      {"size", [&] { button->GetComponent<RectTransform>()->sizeDelta = {300, 300}; }, {670, 960}, "Button"},
      {"anchored position", [&] { button->GetComponent<RectTransform>()->SetAnchoredPosition({50, 50}); },
       {390, 810}, "Button"},
      {"parent moved", [&] { panel->transform.SetLocalPosition({440, 960}); }, {290, 810}, "Button"},
      {"parent scaled", [&] { panel->transform.SetLocalScale({0.5f, 0.5f}); }, {250, 810}, "none"},
      {"scale back", [&] { panel->transform.SetLocalScale({1, 1}); }, {250, 810}, "Button"},
      {"group stops raycasts", [&] { group->blocksRaycasts = false; }, {290, 810}, "none"},
      {"group lets them through", [&] { group->blocksRaycasts = true; }, {290, 810}, "Button"},
      {"child deactivated", [&] { button->SetActive(false); }, {290, 810}, "Panel"},
      {"child activated", [&] { button->SetActive(true); }, {290, 810}, "Button"},
      {"new child on top", [&] { top = MakeElement("Top", panel, {50, 50}, {100, 100}); }, {290, 810}, "Top"},
      {"sibling order", [&] { top->SetSiblingIndex(0); }, {290, 810}, "Button"},
      {"child destroyed", [&] { Object::Destroy(button); }, {290, 810}, "Top"},
      {"moved to another parent", [&] { top->SetParent(canvas, false); }, {50, 50}, "Top"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const long before = ui().LayoutPasses();
    c.change();
    ui().UpdateLayout();
    EXPECT_GT(ui().LayoutPasses(), before);
    EXPECT_EQ(hitName(c.at), c.hit);
  }
  // An element taken out of the canvases is no longer the layout's business when it moves.
  top->SetParent(world, false);
  ui().UpdateLayout();
  const long outside = ui().LayoutPasses();
  top->transform.SetLocalPosition({7, 8});
  ui().UpdateLayout();
  EXPECT_EQ(ui().LayoutPasses(), outside) << "a former element moved outside the canvases";
}
