// Backgrounds and scrolling: colour schemes, the looping picture, parallax layers, tile grids.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/GameStatics.h"
#include "game/presentation/GradientBackground.h"
#include "game/presentation/LoopingBackgroundImage.h"
#include "game/presentation/PlaneBackground.h"
#include "game/presentation/ScrollingMesh.h"
#include "game/presentation/SkyGradient.h"
#include "game/presentation/TileGenerator.h"

namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// Each test gets its own engine with one camera. Components that are given no camera find it by
// its MainCamera tag, so tests can move or recolour it and watch what follows.
class Backgrounds : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    eng = std::make_unique<engine::Engine>();
    Object* camObj = Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    cam = camObj->AddComponent<engine::Camera>();
  }
  void TearDown() override {
    // Statics such as GradientBackground::Instance are cleared after the engine is gone, so the
    // next test does not meet a pointer into this one.
    eng.reset();
    game::ResetStatics();
  }
  engine::SpriteRenderer* Sprite(const char* name, const char* picture = "") {
    auto* s = Object::Create(name)->AddComponent<engine::SpriteRenderer>();
    s->sprite = picture;
    return s;
  }
  std::unique_ptr<engine::Engine> eng;
  engine::Camera* cam = nullptr;
};

TEST_F(Backgrounds, ColourSchemes) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  const Color before = cam->backgroundColor;
  auto* skyline = Sprite("Skyline");
  auto* g = Object::Create("Sky")->AddComponent<game::GradientBackground>();
  g->skyline = skyline;
  // A frame of zero length lets components start without any time passing. The pair list is still
  // empty here, so choosing a colour must cope with having nothing to choose from.
  eng->RunFrame(0);  // starts with no pairs: nothing changes
  EXPECT_EQ(cam->backgroundColor, before);
  EXPECT_EQ(skyline->color, Color::White());
  EXPECT_EQ(game::GradientBackground::Instance.Get(), g);

  g->colorPairs = {{red, blue}};
  g->ChangeColor();
  EXPECT_EQ(cam->backgroundColor, red) << "no camera set: the main camera";
  EXPECT_EQ(skyline->color, blue);
  g->colorPairs = {{red, blue}, {green, red}};
  // Which pair comes up is not fixed, so the loop checks what must hold for either one: the two
  // colours belong to the same pair.
  for (int i = 0; i < 20; ++i) {
    g->ChangeColor();
    EXPECT_TRUE((cam->backgroundColor == red && skyline->color == blue) ||
                (cam->backgroundColor == green && skyline->color == red))
        << "a camera colour always comes with its own skyline colour";
  }

  auto* plane = Object::Create("Plane")->AddComponent<engine::ShapeRenderer>();
  auto* picture = Sprite("Picture", "Pictures/Old");
  auto* p = Object::Create("Backdrop")->AddComponent<game::PlaneBackground>();
  p->planeMesh = plane;
  p->background = picture;
  // With a single pair the result of ChangeColor is certain, so the exact picture and colour can
  // be checked.
  p->colorSpritePairs = {{"Pictures/New", green}};
  eng->RunFrame(0);
  EXPECT_EQ(picture->sprite, "Pictures/Old") << "no autoStart: nothing at start";
  p->ChangeColor();
  EXPECT_EQ(picture->sprite, "Pictures/New");
  EXPECT_EQ(plane->fillColor, green);
}

TEST_F(Backgrounds, LoopingImageScrollsAtItsSpeed) {
  auto* s = Sprite("Clouds");
  auto* l = s->GetObject()->AddComponent<game::LoopingBackgroundImage>();
  l->backgroundRenderer = s;
  l->backgroundSpeed = 0.3f;
  // Sixty frames make one second, so the offset is 0.3 * 1 = 0.3 of a repeat.
  for (int i = 0; i < 60; ++i) eng->RunFrame(1.0f / 60);
  EXPECT_NEAR(s->tileOffset, 0.3f, 1e-3f);
  // After four seconds in total the offset would be 1.2; dropping the whole repeat leaves 0.2. The
  // tolerance covers the rounding of 240 small additions.
  for (int i = 0; i < 180; ++i) eng->RunFrame(1.0f / 60);
  EXPECT_NEAR(s->tileOffset, 0.2f, 1e-3f) << "kept within one repeat";
}

TEST_F(Backgrounds, ParallaxLayersFollowTheirTarget) {
  // Hills.png is 1024 x 64: at a height of 2 one repeat is 32 wide.
  auto* hills = Sprite("Hills", "Pictures/Hills");
  hills->drawMode = engine::SpriteDrawMode::Tiled;
  hills->size = {20, 2};
  auto* h = hills->GetObject()->AddComponent<game::ScrollingMesh>();
  h->meshRenderer = hills;
  h->targetFollowRatio = 0.5f;
  h->followMainCamera = true;
  // A second component on the same object handles the other axis: the horizontal one slides the
  // picture inside the sprite, the vertical one moves the object itself. One follows the main
  // camera by flag, the other through an explicit target.
  auto* v = hills->GetObject()->AddComponent<game::ScrollingMesh>();
  v->meshRenderer = hills;
  v->scrollingDirection = game::Direction::Vertical;
  v->targetFollowRatio = 0.5f;
  v->target = cam->GetObject();
  auto* still = Sprite("Still", "Pictures/Hills");
  still->drawMode = engine::SpriteDrawMode::Tiled;
  still->GetObject()->AddComponent<game::ScrollingMesh>()->meshRenderer = still;

  // The layers start while the camera is still in its first place, so the next frame sees a
  // movement of 1 in x and -3 in y.
  eng->RunFrame(0);
  cam->transform().SetPosition({1, -3});
  eng->RunFrame(1.0f / 60);
  // Half of the 1 unit moved is 0.5, which is 0.015625 of a 32-unit repeat. The offset goes down
  // by that much and is wrapped to 0.984375, so it stays within 0 to 1.
  EXPECT_NEAR(hills->tileOffset, 1 - 0.5f * 1 / 32, 1e-5f) << "slides half the camera's x movement with it";
  EXPECT_NEAR(hills->transform().Position().y, -1.5f, 1e-5f) << "moves half the camera's y movement";
  EXPECT_EQ(still->tileOffset, 0) << "no target: never scrolls";
  EXPECT_FALSE(still->GetObject()->GetComponent<game::ScrollingMesh>()->isFollowingTarget);
}

// The sky's ramp over the camera's colour: rows move steadily to the bottom colour (rounding may
// step back by one level), no row more than two levels from its neighbour (no visible bands or
// seams; eight flat bands would jump by eight), and the ends right.
TEST_F(Backgrounds, SkyGradientIsSmooth) {
  const Color top = Color::FromRGBA8(169, 214, 229), bottom = Color::FromRGBA8(233, 245, 242);
  auto* sky = Object::Create("Sky")->AddComponent<game::SkyGradient>();
  sky->size = {9, 16};
  sky->color = bottom;
  engine::Image frame(90, 480);
  // The frame is filled with the camera's colour, the top end of the ramp, as it would be before
  // the sky is drawn.
  frame.Clear(top);
  cam->backgroundColor = top;
  engine::Canvas canvas(frame);
  // At 30 pixels a unit the 480 rows show 16 units, exactly the sky's height, so the ramp's two
  // ends fall on the first and last rows.
  canvas.SetTransform(engine::Affine2D::WorldToPixels({0, 0}, 30, {45, 240}));
  sky->Draw(canvas, *cam);
  int worst = 0;
  // One column is enough to follow the ramp from top to bottom. Red climbs 64 levels over 480
  // rows, about one level every 7.5 rows, so a jump of more than two would be a visible edge.
  for (int y = 1; y < frame.Height(); ++y) {
    const auto a = frame.Get(45, y - 1), b = frame.Get(45, y);
    EXPECT_GE(b.r + 1, a.r) << "row " << y;
    // The largest change in any of the three channels is kept, as a band could show in one channel
    // while the others stay smooth.
    worst = std::max({worst, std::abs(b.r - a.r), std::abs(b.g - a.g), std::abs(b.b - a.b)});
  }
  EXPECT_LE(worst, 2) << "neighbouring rows differ by at most two steps";
  EXPECT_NEAR(frame.Get(45, 0).r, 169, 1);
  EXPECT_NEAR(frame.Get(45, 479).r, 233, 1);
}

// The sky and a plain box spare the frame its clear only on the rows they paint whatever lay
// there before: drawn over two different frames, those rows must come out the same, and the rows
// they claim are the ones that do.
TEST_F(Backgrounds, BackdropsClaimExactlyTheRowsTheyCover) {
  struct Case {
    const char* name;
    bool box;
    Vec2 position, size;
    float rotation, alpha;
    int top, bottom;  // the rows covered (may reach past the frame); top == bottom: none
  };
  // At 10 pixels a unit the frame shows 9 by 16 units. A sky moved down 0.1 has its top edge at
  // 7.9, one pixel below the frame's top, so it covers rows 1 to 161. The 6.1-high box spans
  // pixels 99.5 to 160.5 and claims 100 to 160, leaving out the half-covered row 99. A box 8.8
  // wide leaves a pixel column free at each side, so it claims no row.
  const Case cases[] = {
      {"sky: the view exactly", false, {0, 0}, {9, 16}, 0, 1, 0, 160},
      {"sky: wider than the view", false, {0, 0}, {24, 16}, 0, 1, 0, 160},
      {"sky: 0.4 pixels low, the top row rounds to the edge", false, {0, -0.04f}, {9, 16}, 0, 1, 0, 160},
      {"sky: a pixel low", false, {0, -0.1f}, {9, 16}, 0, 1, 1, 161},
      {"sky: the upper half", false, {0, 4}, {9, 8}, 0, 1, 0, 80},
      {"sky: half a pixel narrow on the left", false, {0.05f, 0}, {9, 16}, 0, 1, 0, 0},
      {"sky: turned", false, {0, 0}, {30, 30}, 10, 1, 0, 0},
      {"sky: see-through colour still paints opaque rows", false, {0, 0}, {9, 16}, 0, 0.5f, 0, 160},
      {"sky: no colour draws nothing", false, {0, 0}, {9, 16}, 0, 0, 0, 0},
      {"box: the lower part, edges on half pixels", true, {0, -5}, {10, 6.1f}, 0, 1, 100, 160},
      {"box: a pixel narrow", true, {0, -5}, {8.8f, 6}, 0, 1, 0, 0},
      {"box: see-through", true, {0, -5}, {10, 6}, 0, 0.5f, 0, 0},
      {"box: turned", true, {0, 0}, {30, 30}, 5, 1, 0, 0},
  };
  const engine::Affine2D view = engine::Affine2D::WorldToPixels({0, 0}, 10, {45, 80});
  cam->backgroundColor = Color::FromRGBA8(169, 214, 229);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = Object::Create("Backdrop");
    o->transform.SetPosition(c.position);
    o->transform.SetRotation(c.rotation);
    Color color = Color::FromRGBA8(233, 245, 242);
    color.a = c.alpha;
    engine::Renderer* r = nullptr;
    if (c.box) {
      auto* box = o->AddComponent<engine::ShapeRenderer>();
      box->size = c.size;
      box->fillColor = color;
      r = box;
    } else {
      auto* sky = o->AddComponent<game::SkyGradient>();
      sky->size = c.size;
      sky->color = color;
      r = sky;
    }
    // The two fillings differ in all four channels, alpha included, so anything left showing
    // through makes the drawn results differ.
    engine::Image a(90, 160, {255, 0, 255, 255}), b(90, 160, {0, 255, 0, 0});
    for (engine::Image* frame : {&a, &b}) {
      engine::Canvas canvas(*frame);
      canvas.SetTransform(view);
      r->Draw(canvas, *cam);
    }
    int top = 0, bottom = 0;
    // A refusal counts as the empty range 0 to 0, whatever the call may have put in the two
    // outputs.
    if (!r->OpaqueRows(*cam, view, 90, 160, top, bottom)) top = bottom = 0;
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(bottom, c.bottom);
    for (int y = 0; y < 160; ++y) {
      bool same = true;
      for (int x = 0; x < 90; ++x) same = same && a.Row(y)[x] == b.Row(y)[x];
      // The range may end past the frame, at 161 for instance, so the loop stops at the frame's
      // own 160 rows. Rows outside the claim are free to differ, since the frame is still cleared
      // there.
      if (y >= c.top && y < c.bottom) {
        EXPECT_TRUE(same) << "row " << y << " shows what was there";
      }
    }
    Object::Destroy(o);
  }
}

TEST(TileGenerator, SquareAndHexGrids) {
  using game::TileGenerator;
  // The positions are split into x and z lists so that both the values and their order are
  // compared: column by column, with the rows running inside each column.
  auto xs = [](const std::vector<Vec3>& v) {
    std::vector<float> out;
    for (auto& p : v) out.push_back(p.x);
    return out;
  };
  auto zs = [](const std::vector<Vec3>& v) {
    std::vector<float> out;
    for (auto& p : v) out.push_back(p.z);
    return out;
  };
  // The distance between the outer centres fits one tile size per gap plus one spacing per tile.
  // Three columns give 2 * 1 + 3 * 0.5 = 3.5, so x ends at 1.75 either side; two rows give 1 + 2 *
  // 0.5 = 2, so z ends at 1.
  const auto square = TileGenerator::GenerateSquareTilePos({3, 2}, 1, 0.5f);
  EXPECT_EQ(xs(square), (std::vector<float>{-1.75f, -1.75f, 0, 0, 1.75f, 1.75f}));
  EXPECT_EQ(zs(square), (std::vector<float>{-1, 1, -1, 1, -1, 1}));
  const auto column = TileGenerator::GenerateSquareTilePos({1, 3}, 1, 0);
  EXPECT_EQ(xs(column), (std::vector<float>{0, 0, 0})) << "one column sits at the centre";
  EXPECT_EQ(zs(column), (std::vector<float>{-1, 0, 1}));
  // A lone tile has no neighbour to keep a distance from, so size and spacing must not move it off
  // the centre.
  EXPECT_EQ(TileGenerator::GenerateSquareTilePos({1, 1}, 2, 1).front(), Vec3(0, 0, 0));

  // Columns lie 2 apart and the second row is moved by 1, half of that, so the x values of the two
  // rows interleave. The rows are 1.5 apart, from -1 to 0.5.
  const auto hex = TileGenerator::GenerateHexTilePos({2, 2}, 1, 1, 0);
  EXPECT_EQ(xs(hex), (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f})) << "odd rows shifted by half a column";
  EXPECT_EQ(zs(hex), (std::vector<float>{-1, 0.5f, -1, 0.5f}));
  // No columns means no tiles, even with three rows asked for.
  EXPECT_TRUE(TileGenerator::GenerateHexTilePos({0, 3}, 1, 1, 0).empty());
}

}  // namespace
