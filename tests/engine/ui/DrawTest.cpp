// What canvases put into the frame: fills, pictures, groups' alpha, rich text, a sample screen.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderAssets.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Builds small UI screens, renders them to an image and checks single pixels or the height of the
// drawn text, so a mistake anywhere between component settings and the frame shows as a wrong
// colour. Each test adds elements under a canvas, sets their fields and then renders; a field
// changed afterwards shows up in the next render. Colours are judged with thresholds or small
// tolerances where blending or rounding may shift them, and exactly where a flat colour is
// expected. One test also moves the global assets root and puts it back, since that root and the
// asset cache outlive the engine of a single test.
bool IsRed(Rgba8 p) {
  return p.r > 200 && p.g < 40 && p.b < 40;
}
// Black is what the frame holds where nothing was drawn, so this stands for "empty" in the checks
// below.
bool IsBlack(Rgba8 p) {
  return p.r < 40 && p.g < 40 && p.b < 40;
}

// Rows with ink (any channel above 128) in a pixel column range.
int InkHeight(const Image& img, int x0, int x1) {
  // The height runs from the first to the last row with ink, both included, so rows 10 to 19 give
  // 10 and gaps between them count too. No ink leaves top at -1 and gives 0.
  int top = -1, bottom = -1;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (img.Get(x, y).r > 128) {
        if (top < 0) top = y;
        bottom = y;
        // One bright pixel settles the row; x1 itself is outside the range.
        break;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

TEST_F(UiTest, FillAmountDrawsThePartOfTheImage) {
  struct Case {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left and 1 right for Horizontal, 0 bottom and 1 top
    // for Vertical, 0 bottom and 2 top for Radial360.
    int origin;
    // A quarter from the right keeps columns 125..150 of 50..150: the point at 140 is red, the one
    // at 120 black.
    float amount;
    // Matters to the radial rows: from the top, clockwise reaches the upper right quarter first,
    // counter-clockwise the upper left.
    bool clockwise;
    // With radius 20 the corner's circle is centred on (70, 70); (52, 52) is about 25 pixels away
    // from it and so stays empty even inside the filled half.
    float radius;
    std::vector<std::pair<int, int>> filled, empty;  // frame pixels, y down
  };
  // A 100 x 100 image centred in a 200 x 200 frame: pixels 50..150.
  const Case cases[] = {
      {"horizontal from the left",
       FillMethod::Horizontal,
       0,
       0.5f,
       true,
       0,
       {{55, 100}, {95, 60}},
       {{105, 100}, {145, 100}}},
      {"horizontal from the right",
       FillMethod::Horizontal,
       1,
       0.25f,
       true,
       0,
       {{140, 100}},
       {{120, 100}, {60, 100}}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.5f, true, 0, {{100, 140}}, {{100, 60}}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.3f, true, 0, {{100, 60}}, {{100, 90}, {100, 140}}},
      {"radial quarter from the top, clockwise",
       FillMethod::Radial360,
       2,
       0.25f,
       true,
       0,
       {{130, 70}},
       {{70, 70}, {130, 130}, {70, 130}}},
      {"radial quarter from the top, counter-clockwise",
       FillMethod::Radial360,
       2,
       0.25f,
       false,
       0,
       {{70, 70}},
       {{130, 70}, {130, 130}}},
      {"radial three quarters from the bottom",
       FillMethod::Radial360,
       0,
       0.75f,
       true,
       0,
       {{70, 130}, {70, 70}, {130, 70}},
       {{130, 130}}},
      {"radial on a rounded shape",
       FillMethod::Radial360,
       2,
       0.25f,
       true,
       20,
       {{130, 70}},
       {{70, 70}, {130, 130}}},
      {"rounded bar cut, not squeezed",
       FillMethod::Horizontal,
       0,
       0.5f,
       true,
       20,
       {{90, 100}},
       {{52, 52}, {110, 100}}},
      {"nothing at zero", FillMethod::Horizontal, 0, 0.0f, true, 0, {}, {{60, 100}, {100, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh engine, or the bars of earlier rows would still be in the frame.
    // Ending on SetUp leaves a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
    Object* canvas = MakeCanvas();
    auto* img = MakeElement("Bar", canvas, {100, 100}, {100, 100})->GetComponent<UIImage>();
    img->color = {1, 0, 0, 1};
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    img->fillClockwise = c.clockwise;
    img->cornerRadius = c.radius;
    Image frame = Render(200, 200);
    for (auto [x, y] : c.filled) EXPECT_TRUE(IsRed(frame.Get(x, y))) << "filled at " << x << "," << y;
    for (auto [x, y] : c.empty) EXPECT_TRUE(IsBlack(frame.Get(x, y))) << "empty at " << x << "," << y;
  }
}

TEST_F(UiTest, FilledPictureShowsTheMatchingPartOfThePicture) {
  // Left half green, right half blue; top half bright, bottom half dark.
  Image pic(40, 40);
  // Colour tells the columns apart and brightness the rows, so one pixel shows which quarter of
  // the picture landed there.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      pic.Set(x, y,
              x < 20 ? Rgba8{0, uint8_t(y < 20 ? 255 : 100), 0, 255}
                     : Rgba8{0, 0, uint8_t(y < 20 ? 255 : 100), 255});
  // Pictures come from the assets folder only: this one from a folder of its own.
  const auto folder =
      std::filesystem::temp_directory_path() / ("skyhook_ui_fill_" + std::to_string(::getpid()));
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  std::filesystem::create_directories(folder);
  // Checked before the root changes: a failure here leaves the test with the global root
  // untouched.
  ASSERT_TRUE(pic.SavePng(folder / "fill.png"));
  const auto oldRoot = Assets::Root();
  Assets::SetRoot(folder);
  ClearRenderAssetCache();
  struct Restore {
    std::filesystem::path root, folder;
    // Runs however the test ends. The root goes back before the cache is emptied, so later loads
    // resolve against the old folder and do not find this picture cached.
    ~Restore() {
      Assets::SetRoot(root);
      ClearRenderAssetCache();
      std::filesystem::remove_all(folder);
    }
  } restore{oldRoot, folder};
  Object* canvas = MakeCanvas();
  auto* img = MakeElement("Pic", canvas, {100, 100}, {100, 100})->GetComponent<UIImage>();
  img->sprite = "fill.png";
  img->type = ImageType::Filled;

  img->fillMethod = FillMethod::Horizontal;
  // The picture is stretched 2.5 times, so x = 95 shows picture column 18, still green. Squeezing
  // the whole picture into the half would put a blue column there.
  img->fillAmount = 0.5f;
  Image frame = Render(200, 200);
  EXPECT_GT(frame.Get(60, 70).g, 200);  // left half of the picture, not all of it squeezed
  EXPECT_GT(frame.Get(95, 70).g, 200);
  EXPECT_TRUE(IsBlack(frame.Get(120, 70)));

  // The amount is still 0.5, so rows 100..150 are drawn. Row 105 shows picture row 22, from the
  // dark half; a squeezed picture would be bright there.
  img->fillMethod = FillMethod::Vertical;
  img->fillOrigin = 0;  // from the bottom: the picture's bottom rows
  frame = Render(200, 200);
  EXPECT_NEAR(frame.Get(70, 140).g, 100, 10);
  EXPECT_NEAR(frame.Get(70, 105).g, 100, 10);
  EXPECT_TRUE(IsBlack(frame.Get(70, 80)));

  img->type = ImageType::Simple;
  img->SetNativeSize();
  EXPECT_EQ(img->GetComponent<RectTransform>()->sizeDelta, Vec2(40, 40));
}

TEST_F(UiTest, MissingPictureFallsBackToTheShapeWithOneError) {
  LogCapture log;
  Object* canvas = MakeCanvas();
  auto* img = MakeElement("Pic", canvas, {100, 100}, {100, 100})->GetComponent<UIImage>();
  img->color = {1, 0, 0, 1};
  img->sprite = "Pictures/NoSuchPicture.png";
  Image frame = Render(200, 200);
  // The second render proves that the error is logged once and not once per frame.
  frame = Render(200, 200);
  EXPECT_TRUE(IsRed(frame.Get(100, 100)));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("NoSuchPicture.png"));
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
  Object* canvas = MakeCanvas();
  Object* outer = MakeStretch("Outer", canvas);
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Object* inner = MakeStretch("Inner", outer);
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  MakeElement("Img", inner, {100, 100}, {100, 100});  // white
  Image frame = Render(200, 200);
  // White at 0.5 x 0.5 over black gives 255 x 0.25, about 64. Ignoring the outer group leaves 0.5,
  // about 128.
  EXPECT_NEAR(frame.Get(100, 100).r, 64, 3);
  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  frame = Render(200, 200);
  EXPECT_NEAR(frame.Get(100, 100).r, 128, 3);
  // An alpha tween reaches the group.
  Tweens::Alpha(inner, 0.0f, 0.1f);
  // Ten frames last about 0.17 s, longer than the 0.1 s tween, so the alpha must have reached its
  // target.
  for (int i = 0; i < 10; ++i) eng->RunFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(inner->GetComponent<CanvasGroup>()->alpha, 0.0f);
}

TEST_F(UiTest, RichTextSizeTagScalesWithTheCanvas) {
  ui().SetScreenSize(540, 960);
  Object* canvas = MakeCanvas();
  canvas->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half scale on this frame
  auto label = [&](const char* name, float x, const char* text, float size) {
    auto* t = MakeElement(name, canvas, {x, 960}, {300, 400}, false)->AddComponent<UIText>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
  };
  // The tag's 160 replaces the label's 40 and is not multiplied by it. At half scale the three
  // sizes become 80, 40 and 20 pixels.
  label("Tagged", 200, "<size=160>H</size>", 40);
  label("Plain", 600, "H", 80);
  label("Small", 900, "H", 40);
  Image frame = Render(540, 960);
  // The labels are centred on pixel columns 100, 300 and 450, so each range holds the ink of one
  // of them.
  int tagged = InkHeight(frame, 0, 180), plain = InkHeight(frame, 200, 380),
      small = InkHeight(frame, 380, 540);
  // Without this, three labels with no ink would all measure 0 and pass the ratio checks.
  ASSERT_GT(small, 5);
  EXPECT_NEAR(tagged, 2 * plain, 2);  // 160 design units inside the tag, twice the 80 of the plain label
  EXPECT_NEAR(plain, 2 * small, 2);
}

TEST_F(UiTest, SampleScreenRenders) {
  // A small home screen: a title, a progress bar, a grid of rounded level cells in a scroll view.
  ui().SetScreenSize(540, 960);
  Object* canvas = MakeCanvas();
  canvas->AddComponent<CanvasScaler>()->matchWidthOrHeight = 1;
  auto* bg = MakeStretch("Background", canvas)->AddComponent<UIImage>();
  bg->color = Color::FromRGBA8(40, 44, 70);
  Object* title = MakeElement("Title", canvas, {540, 1750}, {1000, 160}, false);
  auto* tt = title->AddComponent<UIText>();
  tt->text = "LEVELS\n<size=50>choose one</size>";
  tt->fontSize = 110;
  tt->alignment = TextAnchor::MiddleCenter;
  auto* bar = MakeElement("Bar", canvas, {540, 1560}, {800, 50})->GetComponent<UIImage>();
  bar->color = Color::FromRGBA8(255, 196, 0);
  bar->cornerRadius = 25;
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.6f;
  Object* view = MakeElement("View", canvas, {540, 760}, {960, 1300});
  view->GetComponent<UIImage>()->color = Color::FromRGBA8(60, 66, 100);
  view->GetComponent<UIImage>()->cornerRadius = 30;
  auto* scroll = view->AddComponent<ScrollView>();
  Object* content = MakeStretch("Content", view);
  auto* crt = content->GetComponent<RectTransform>();
  // Both vertical anchors now sit on the view's top edge, and with the pivot there too the content
  // grows downwards.
  crt->anchorMin = {0, 1};
  crt->pivot = {0.5f, 1};
  auto* grid = content->AddComponent<GridLayout>();
  grid->cellSize = {280, 280};
  grid->spacing = {30, 30};
  grid->paddingTop = 30;
  grid->childAlignment = GridAlignment::UpperCenter;
  scroll->content = content;
  for (int i = 1; i <= 30; ++i) {
    Object* cell = Object::Create("Level" + std::to_string(i), content);
    auto* im = cell->AddComponent<UIImage>();
    im->cornerRadius = 40;
    im->color = i <= 7 ? Color::FromRGBA8(90, 200, 120) : Color::FromRGBA8(120, 120, 130);
    cell->AddComponent<Button>();
    Object* num = MakeStretch("Number", cell);
    auto* nt = num->AddComponent<UIText>();
    nt->text = std::to_string(i);
    nt->fontSize = 100;
    nt->alignment = TextAnchor::MiddleCenter;
  }
  // The grid sets the content's height during layout, and the scroll position is a share of the
  // height that is hidden, so layout has to come first.
  ui().UpdateLayout();
  // Ten rows of three make 30 + 10 x 280 + 9 x 30 = 3100 units, 1800 of them hidden; 0.8 moves the
  // content up by 360.
  scroll->SetVerticalNormalizedPosition(0.8f);
  Image frame = Render(540, 960);
  if (const char* out = std::getenv("SKYHOOK_UI_SAMPLE")) frame.SavePng(out);
  // Bar fill: yellow on the left part, background colour past 60 %.
  Vec2 c[4];
  // Corner 1 is the top left and corner 3 the bottom right, in pixels with y down.
  bar->GetComponent<RectTransform>()->GetPixelCorners(c);
  // The bar covers columns 70..470 and its fill ends at 310; the two samples are at 110 and 430,
  // about mid-height.
  EXPECT_EQ(frame.Get(static_cast<int>(c[1].x + 40), static_cast<int>(c[1].y + 12)).r, 255);
  EXPECT_EQ(frame.Get(static_cast<int>(c[3].x - 40), static_cast<int>(c[3].y - 12)), Rgba8::From(bg->color));
  // Cells outside the view are clipped: just above the view the background shows.
  view->GetComponent<RectTransform>()->GetPixelCorners(c);
  // The scrolled second row of cells would cover this pixel if the view did not clip it.
  EXPECT_EQ(frame.Get(270, static_cast<int>(c[1].y) - 3), Rgba8::From(bg->color));
}
