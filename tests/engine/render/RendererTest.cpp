#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderLayer.h"
#include "engine/render/Renderer.h"

namespace rendertest {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255}, kBlue{0, 0, 255, 255};

using Renderers = RenderFixture;

ShapeRenderer* Box(ShapeRenderer* s, Vec2 size, Rgba8 c) {
  s->shape = ShapeKind::Box;
  s->size = size;
  s->fillColor = c.ToColor();
  return s;
}

TEST_F(Renderers, ShapesLandWhereTheCameraPutsThem) {
  AddCamera();
  Box(Add<ShapeRenderer>("box", {-2, 5}), {2, 2}, kRed);
  auto* circle = Add<ShapeRenderer>("disc", {2, 5});
  circle->shape = ShapeKind::Circle;
  circle->radius = 1;
  circle->fillColor = kGreen.ToColor();
  auto* tri = Add<ShapeRenderer>("terrain", {0, -5});
  tri->shape = ShapeKind::Polygon;
  tri->points = {{-3, -2}, {3, -2}, {0, 2}};
  tri->fillColor = kWhite.ToColor();
  auto* outlined = Box(Add<ShapeRenderer>("panel", {0, 0}), {4, 2}, kRed);
  outlined->shape = ShapeKind::RoundedBox;
  outlined->radius = 0.8f;
  outlined->outlineColor = kBlack.ToColor();
  outlined->outlineWidth = 0.4f;
  auto* turned = Box(Add<ShapeRenderer>("crate", {-3, -8}), {2, 2}, kGreen);
  turned->transform().SetRotation(45);
  Frames();

  EXPECT_EQ(At({-2, 5}), kRed);
  EXPECT_EQ(At({-2.5f, 5.5f}), kRed);
  EXPECT_EQ(At({-3.5f, 5}), kSky);  // outside the 2-unit box
  EXPECT_EQ(At({2, 5}), kGreen);
  EXPECT_EQ(At({2.85f, 5.85f}), kSky);  // inside the circle's square, outside the disc
  EXPECT_EQ(At({0, -5}), kWhite);
  EXPECT_EQ(At({-2.5f, -3.5f}), kSky);  // beside the triangle's slope
  EXPECT_EQ(At({0, 0}), kRed);
  EXPECT_EQ(At({1.95f, 0}), kBlack);    // on the outline, centred on the border
  EXPECT_EQ(At({1.9f, 0.95f}), kSky);   // the rounded corner is cut
  EXPECT_EQ(At({-3, -6.7f}), kGreen);   // the turned crate's top corner reaches up
  EXPECT_EQ(At({-2.2f, -7.2f}), kSky);  // where the unturned box's corner would be
}

TEST_F(Renderers, SortingOrderThenDepthThenCreation) {
  AddCamera();
  struct Case {
    const char* name;
    int orderA, orderB;
    float zA, zB;
    Rgba8 expected;  // A is red and created first, B is green
  };
  const Case cases[] = {
      {"higher order on top", 1, 0, 0, 0, kRed},
      {"lower order below", -1, 0, 0, 0, kGreen},
      {"same order: nearer on top", 0, 0, -1, 0, kRed},
      {"same order: farther below", 0, 0, 0, -1, kGreen},
      {"all equal: created later on top", 3, 3, 2, 2, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = Box(Add<ShapeRenderer>("a"), {2, 2}, kRed);
    auto* b = Box(Add<ShapeRenderer>("b"), {2, 2}, kGreen);
    a->sortingOrder = c.orderA;
    b->sortingOrder = c.orderB;
    a->GetObject()->transform.SetLocalZ(c.zA);
    b->GetObject()->transform.SetLocalZ(c.zB);
    Frames();
    EXPECT_EQ(At({0, 0}), c.expected);
    Object::Destroy(a->GetObject());
    Object::Destroy(b->GetObject());
    Frames();  // destroyed at the frame's end
  }
}

TEST_F(Renderers, HiddenRenderersAndCulledLayersAreNotDrawn) {
  Camera* cam = AddCamera();
  auto* off = Box(Add<ShapeRenderer>("disabled", {-3, 0}), {1, 1}, kRed);
  off->SetEnabled(false);
  auto* inactive = Box(Add<ShapeRenderer>("inactive", {0, 0}), {1, 1}, kRed);
  inactive->GetObject()->SetActive(false);
  auto* culled = Box(Add<ShapeRenderer>("ui layer", {3, 0}), {1, 1}, kRed);
  culled->GetObject()->SetLayer(5);
  cam->cullingMask = ~(1 << 5);
  Frames();
  EXPECT_EQ(At({-3, 0}), kSky);
  EXPECT_EQ(At({0, 0}), kSky);
  EXPECT_EQ(At({3, 0}), kSky);
  // A second camera that sees only layer 5 draws it over the first camera's picture, unscaled
  // by the first's background.
  Camera* ui = AddCamera({}, 10, false);
  ui->cullingMask = 1 << 5;
  ui->depth = 1;
  Frames();
  EXPECT_EQ(At({3, 0}), kRed);
}

// A 2 x 2 picture: red, green on top; blue, white below.
std::filesystem::path WriteQuad(const std::filesystem::path& dir) {
  Image img(2, 2);
  img.Set(0, 0, kRed);
  img.Set(1, 0, kGreen);
  img.Set(0, 1, kBlue);
  img.Set(1, 1, kWhite);
  EXPECT_TRUE(img.SavePng(dir / "Pictures/Quad.png"));
  return dir / "Pictures/Quad.png";
}

TEST_F(Renderers, SpritesKeepTheirOrientationFlipsTintAndTiles) {
  WriteQuad(AssetsDir());
  AddCamera();
  struct Case {
    const char* name;
    bool flipX, flipY;
    Rgba8 topLeft;
  };
  const Case cases[] = {
      {"as drawn", false, false, kRed},
      {"flipX", true, false, kGreen},
      {"flipY", false, true, kBlue},
      {"both", true, true, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = Add<SpriteRenderer>("hint", {0, 5});
    s->sprite = "Pictures/Quad";  // the extension may be left out
    s->size = {4, 4};
    s->flipX = c.flipX;
    s->flipY = c.flipY;
    Frames();
    EXPECT_EQ(At({-1.5f, 6.5f}), c.topLeft);
    Object::Destroy(s->GetObject());
    Frames();
  }
  // Native size from pixelsPerUnit; tint multiplies.
  auto* tinted = Add<SpriteRenderer>("tinted", {0, -5});
  tinted->sprite = "Pictures/Quad.png";
  tinted->pixelsPerUnit = 0.5f;  // 2 px -> 4 units
  tinted->color = {1, 1, 1, 0.5f};
  // Tiled: at 2 units high the picture is 2 wide, so an 8-unit strip shows it four times.
  auto* strip = Add<SpriteRenderer>("strip", {0, -9});
  strip->sprite = "Pictures/Quad.png";
  strip->size = {8, 2};
  strip->drawMode = SpriteDrawMode::Tiled;
  Frames();
  EXPECT_EQ(tinted->DrawnSize(), Vec2(4, 4));
  EXPECT_TRUE(Near(At({-1.5f, -3.5f}), {128, 0, 128, 255})) << At({-1.5f, -3.5f});
  // (Bilinear sampling blends a little towards the neighbouring texel.)
  for (float x : {-3.5f, -1.5f, 0.5f, 2.5f})
    EXPECT_TRUE(Near(At({x, -8.5f}), kRed, 40)) << x << At({x, -8.5f});
  for (float x : {-2.5f, -0.5f, 1.5f, 3.5f})
    EXPECT_TRUE(Near(At({x, -8.5f}), kGreen, 40)) << x << At({x, -8.5f});
}

TEST_F(Renderers, MissingPicturesAndFontsLogOnceAndDrawNothing) {
  AssetsDir();
  AddCamera();
  LogCapture log;
  auto* s = Add<SpriteRenderer>("hint");
  s->sprite = "Pictures/Nope.png";
  s->size = {4, 4};
  auto* again = Add<SpriteRenderer>("hint2", {0, 5});
  again->sprite = "Pictures/Nope.png";
  auto* t = Add<TextRenderer>("label", {0, -5});
  t->text = "hello";
  t->font = "fonts/Nope.ttf";
  Frames(3);
  EXPECT_EQ(log.Errors(), 2) << log.Text();
  EXPECT_TRUE(log.Contains("Nope.png") && log.Contains("Nope.ttf"));
  EXPECT_EQ(At({0, 0}), kSky);
  EXPECT_EQ(At({0, -5}), kSky);
}

TEST_F(Renderers, LinesBlendColoursFollowTheirWidthCurveAndSpace) {
  AddCamera();
  auto* line = Add<LineRenderer>("path", {0, 5});
  line->positions = {{-4, 0}, {4, 0}};
  line->widthMultiplier = 2;
  line->widthCurve = AnimationCurve::Linear(0.2f, 1.0f);
  line->startColor = kRed.ToColor();
  line->endColor = kBlue.ToColor();
  line->roundCaps = false;
  // Local space: the same points follow the object.
  auto* local = Add<LineRenderer>("guide", {0, -5});
  local->useWorldSpace = false;
  local->positions = {{-4, 0}, {4, 0}};
  local->startColor = local->endColor = kGreen.ToColor();
  Frames();
  Rgba8 start = At({-3.8f, 0}), end = At({3.8f, 0});
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 50);
  EXPECT_GT(end.b, 200);
  EXPECT_LT(end.r, 50);
  EXPECT_EQ(At({-3.5f, 0.6f}), kSky);  // thin (0.4 wide) near the start
  EXPECT_NE(At({3.5f, 0.6f}), kSky);   // 2 wide near the end
  EXPECT_EQ(At({0, -5}), kGreen);
  EXPECT_NE(At({4.2f, -5}), kSky);  // round caps (the default) reach half the width further
  EXPECT_EQ(At({4.7f, -5}), kSky);
  EXPECT_EQ(At({4.3f, 5}), kSky);  // butt caps end at the last point
  EXPECT_EQ(line->GetColor(), kRed.ToColor());

  LogCapture log;
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(2), Vec3(4, 0));  // grown with copies of the last point
  line->SetPosition(3, {9, 9});
  EXPECT_EQ(line->GetPosition(-1), Vec3());
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(Renderers, TrailsFollowExpireAndClear) {
  AddCamera();
  auto* trail = Add<TrailRenderer>("skin trail", {-9, 0});
  trail->time = 0.2f;  // 12 frames
  trail->startWidth = trail->endWidth = 1;
  trail->startColor = trail->endColor = kWhite.ToColor();
  Frames();
  for (int i = 0; i < 22; ++i) {  // half a unit a frame, ending at x = 2
    trail->transform().Translate({0.5f, 0});
    Frames();
  }
  EXPECT_EQ(At({1, 0}), kWhite);    // behind the object, within 0.2 s
  EXPECT_EQ(At({-4.6f, 0}), kSky);  // older than 0.2 s
  EXPECT_EQ(At({3, 0}), kSky);      // ahead of it
  trail->Clear();
  Frames();
  EXPECT_LE(trail->PointCount(), 1);
  EXPECT_EQ(At({1, 0}), kSky);
  trail->emitting = false;
  Frames(20);
  EXPECT_EQ(trail->PointCount(), 0);
}

// Renders `frames` frames of a confetti burst plus a steady emitter from a seeded engine.
Image ParticleFrame(RenderFixture& f, int frames) {
  f.AddCamera();
  auto* fx = f.Add<ParticleEffect>("confetti");
  fx->burst = 30;
  fx->rate = 20;
  fx->duration = 0.5f;
  fx->speed = {2, 8};
  fx->size = {0.5f, 0.8f};
  fx->gravity = 5;
  fx->shape = ParticleShape::Confetti;
  fx->colors = {kRed.ToColor(), kGreen.ToColor(), kWhite.ToColor()};
  f.Frames(frames);
  return f.render_->LastFrame();
}

TEST_F(Renderers, ParticlesAreDeterministicAndFollowPlayStopClear) {
  Image a = ParticleFrame(*this, 10);
  TearDown();
  SetUp();
  Image b = ParticleFrame(*this, 10);
  ASSERT_EQ(a.Width(), b.Width());
  EXPECT_TRUE(std::equal(a.Pixels(), a.Pixels() + a.Width() * a.Height(), b.Pixels()));
  int differing = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i) differing += a.Pixels()[i] != Image::Pack(kSky);
  EXPECT_GT(differing, 30);

  auto* fx = FindObjectOfType<ParticleEffect>();
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->IsPlaying());
  Frames(30);  // past the 0.5 s cycle: no longer playing, particles fade out within their life
  EXPECT_FALSE(fx->IsPlaying());
  Frames(60);
  EXPECT_FALSE(fx->IsAlive());
  fx->looping = true;
  fx->Play();
  EXPECT_EQ(fx->ParticleCount(), 30);  // the burst
  Frames(45);                          // 0.75 s: one cycle of rate + a second burst
  EXPECT_TRUE(fx->IsPlaying());
  EXPECT_GE(fx->ParticleCount(), 30 + 10 + 30 - 20);  // some of the first burst may have died
  fx->Stop(/*clear=*/true);
  EXPECT_EQ(fx->ParticleCount(), 0);
  Frames();
  EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(Renderers, TextIsAnchoredByAlignment) {
  AddCamera();
  auto* left = Add<TextRenderer>("score", {-4, 5});
  left->text = "MMMM";
  left->alignment = TextAlign::Left;
  left->color = kBlack.ToColor();
  left->fontSize = 2;
  auto* centred = Add<TextRenderer>("title", {0, -5});
  centred->text = "MM";
  centred->color = kBlack.ToColor();
  centred->fontSize = 2;
  Frames();
  auto inked = [&](Vec2 lo, Vec2 hi) {
    int n = 0;
    for (float y = lo.y; y <= hi.y; y += 0.1f)
      for (float x = lo.x; x <= hi.x; x += 0.1f) n += At({x, y}).b < 128;
    return n;
  };
  EXPECT_GT(inked({-4, 4}, {-1, 6}), 20);      // right of a left-aligned anchor
  EXPECT_EQ(inked({-5, 4}, {-4.3f, 6}), 0);    // nothing left of it
  EXPECT_EQ(inked({-4, 6.6f}, {0, 8}), 0);     // nothing far above the middle line
  EXPECT_GT(inked({-1, -6}, {-0.1f, -4}), 5);  // a centred text reaches both sides
  EXPECT_GT(inked({0.1f, -6}, {1, -4}), 5);
}

TEST_F(Renderers, TweensFadeRenderersThroughTheirColour) {
  AddCamera();
  auto* box = Box(Add<ShapeRenderer>("box"), {2, 2}, kRed);
  box->outlineWidth = 0.2f;
  Tweens::Alpha(box->GetObject(), 0, 0.1f);
  Frames(10);
  EXPECT_FLOAT_EQ(box->GetColor().a, 0);
  EXPECT_FLOAT_EQ(box->outlineColor.a, 0);
  EXPECT_EQ(At({0, 0}), kSky);
  EXPECT_EQ(At({1, 0}), kSky);
}

TEST_F(Renderers, LayersDrawUnderAndOverTheWorld) {
  struct Fill : IRenderLayer {
    int order;
    Rect rect;
    Rgba8 color;
    Fill(int o, Rect r, Rgba8 c) : order(o), rect(r), color(c) {}
    int Order() const override { return order; }
    void Draw(Canvas& frame) override { frame.FillRect(rect, color.ToColor()); }
  };
  AddCamera();
  Box(Add<ShapeRenderer>("world"), {4, 4}, kRed);  // pixels 30..70 x 80..120
  Fill under(-1, {0, 0, 100, 200}, kGreen), over(1, {45, 95, 10, 10}, kWhite);
  AddRenderLayer(&over);
  AddRenderLayer(&under);
  Frames();
  RemoveRenderLayer(&over);
  RemoveRenderLayer(&under);
  EXPECT_EQ(Px(5, 5), kGreen);  // the under layer shows where the world draws nothing
  EXPECT_EQ(Px(35, 85), kRed);
  EXPECT_EQ(Px(50, 100), kWhite);
}

// Rows a renderer paints opaquely from side to side are not cleared first, on either drawing path,
// whichever renderer paints them; the clear comes back where no renderer covers a row any more, and
// everywhere under a layer drawn before the cameras.
TEST_F(Renderers, NoClearUnderRowsThatRenderersCover) {
  struct Band : ShapeRenderer {
    int top = 0, bottom = 0;  // the rows it says it covers
    bool OpaqueRows(const Camera&, const Affine2D&, int, int, int& t, int& b) const override {
      t = top, b = bottom;
      return top < bottom;
    }
  };
  struct Under : IRenderLayer {
    int Order() const override { return -1; }
    void Draw(Canvas&) override {}
  };
  AddCamera();
  auto* upper = Add<Band>("upper", {0, 5});  // rows 0..100 of the 200
  Box(upper, {12, 10}, kGreen)->sortingOrder = -5;
  auto* lower = Add<Band>("lower", {0, -5});  // rows 100..200, drawn after the mover
  Box(lower, {12, 10}, kWhite)->sortingOrder = 2;
  Box(Add<ShapeRenderer>("mover", {-2, 6}), {2, 2}, kRed);
  for (bool retain : {true, false}) {
    SCOPED_TRACE(retain ? "retained backdrop" : "everything drawn");
    render_->SetRetainBackdrop(retain);
    upper->GetObject()->transform.SetPosition({retain ? 0.1f : 0.2f, 5});  // a new picture each time
    upper->top = 0, upper->bottom = 100;
    lower->top = 100, lower->bottom = 200;
    Frames();
    EXPECT_EQ(render_->ClearedRowsLastFrame(), 0);
    EXPECT_EQ(Px(2, 2), kGreen);
    EXPECT_EQ(At({-2, 6}), kRed);
    EXPECT_EQ(Px(2, 150), kWhite);

    // The lower one shrinks to a strip and says so: the camera's colour shows beside it again.
    lower->size = {2, 10};
    lower->top = lower->bottom = 0;
    Frames();
    EXPECT_EQ(render_->ClearedRowsLastFrame(), 100);
    EXPECT_EQ(Px(2, 150), kSky);
    EXPECT_EQ(Px(2, 2), kGreen);

    // A layer drawn before the cameras needs the clear under it.
    Under under;
    AddRenderLayer(&under);
    Frames();
    RemoveRenderLayer(&under);
    EXPECT_EQ(render_->ClearedRowsLastFrame(), 200);
    EXPECT_EQ(Px(2, 150), kSky);
    lower->size = {12, 10};
  }
}

TEST_F(Renderers, ScreenshotsWriteTheFrameShownAtThatTime) {
  std::filesystem::path dir = AssetsDir();
  AddCamera();
  auto* box = Box(Add<ShapeRenderer>("mover", {-3, 0}), {2, 2}, kRed);
  render_->ScheduleScreenshot(0.1f, dir / "later.png");
  render_->ScheduleScreenshot(0.05f, dir / "early.png");
  render_->ScheduleScreenshot(0.05f, dir / "no/such/folder/x.png");
  LogCapture log;
  for (int i = 0; i < 8; ++i) {
    box->transform().SetPosition({-3.0f + static_cast<float>(i), 0});  // frame n at x = n - 4
    Frames();
  }
  EXPECT_EQ(render_->PendingScreenshots(), 0);
  EXPECT_EQ(log.Errors(), 1);  // the unwritable path
  Image early = Image::LoadPng(dir / "early.png"), later = Image::LoadPng(dir / "later.png");
  ASSERT_EQ(early.Width(), 100);
  ASSERT_EQ(early.Height(), 200);
  EXPECT_EQ(early.Get(50 + 10 * -1, 100), kRed);  // frame 3 (t = 0.05): x = -1
  EXPECT_EQ(later.Get(50 + 10 * 2, 100), kRed);   // frame 6 (t = 0.1): x = 2
  EXPECT_EQ(later.Get(50 + 10 * -1, 100), kSky);
  EXPECT_EQ(display_->PresentCount(), 8);
}

TEST_F(Renderers, WithoutDrawingOnlyTheFramesWithAScreenshotDueAreDrawn) {
  std::filesystem::path dir = AssetsDir();
  AddCamera();
  auto* box = Box(Add<ShapeRenderer>("mover", {-3, 0}), {2, 2}, kRed);
  render_->SetDrawFrames(false);
  render_->ScheduleScreenshot(0.05f, dir / "shot.png");
  for (int i = 0; i < 8; ++i) {
    box->transform().SetPosition({-3.0f + static_cast<float>(i), 0});
    Frames();
  }
  EXPECT_EQ(render_->FramesRendered(), 1);
  EXPECT_EQ(display_->PresentCount(), 1);
  // The one frame drawn is the one shown at 0.05 s, as with drawing on.
  Image shot = Image::LoadPng(dir / "shot.png");
  ASSERT_EQ(shot.Width(), 100);
  EXPECT_EQ(shot.Get(50 + 10 * -1, 100), kRed);
}

TEST_F(Renderers, TheRetainedBackdropGivesTheSamePixelsAsDrawingEverything) {
  Camera* cam = AddCamera();
  auto* backdrop = Box(Add<ShapeRenderer>("backdrop"), {8, 8}, kGreen);
  backdrop->sortingOrder = -5;
  auto* hill = Box(Add<ShapeRenderer>("hill", {2, -3}), {6, 3}, Rgba8{200, 120, 40, 160});
  hill->sortingOrder = -4;
  auto* mover = Box(Add<ShapeRenderer>("mover", {-4, 0}), {2, 2}, kRed);
  auto* over = Box(Add<ShapeRenderer>("over", {0, 5}), {3, 1}, Rgba8{255, 255, 255, 128});
  over->sortingOrder = 3;
  size_t mostRetained = 0;
  for (int i = 0; i < 14; ++i) {
    mover->transform().SetPosition({-4.0f + i * 0.6f, 0});
    if (i == 6) backdrop->fillColor = Rgba8{20, 90, 200, 255}.ToColor();
    if (i == 9) cam->transform().SetPosition({0.5f, 0});
    if (i == 11) backdrop->SetEnabled(false);
    Frames();
    const Image retained = render_->LastFrame();
    mostRetained = std::max(mostRetained, render_->RetainedLastFrame());
    render_->SetRetainBackdrop(false);
    render_->RenderFrame();
    render_->SetRetainBackdrop(true);
    ASSERT_TRUE(retained.Pixels() != nullptr);
    int differ = 0;
    for (int p = 0; p < 100 * 200; ++p) differ += retained.Pixels()[p] != render_->LastFrame().Pixels()[p];
    EXPECT_EQ(differ, 0) << "frame " << i;
  }
  EXPECT_EQ(mostRetained, 2u) << "the backdrop and the hill were taken from the retained picture";
}

}  // namespace
}  // namespace rendertest
