// Pixel figures: block layout from a picture, neighbours, shared colours, the size limit and the
// block's rest, fall and jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Display.h"
#include "engine/gfx/Image.h"
#include "game/GameStatics.h"
#include "game/presentation/PixelCube.h"
#include "game/presentation/PixelMap3DController.h"

namespace {

using engine::Image;
using engine::Object;
using engine::Rgba8;
using game::PixelMap3DController;

// Lays out small in-memory pictures as blocks and checks where they land, how they are linked and
// how they move. Each test gets a controller from Map(), hands GenerateMap a picture and a
// position, then reads the blocks either from ListPixelCubes, which holds the visible ones, or
// from ArrayPixels, which is indexed by column and then by row from the bottom. Most checks need
// no frame; the last test runs the engine so that physics and the jump can act on the blocks.
// Engine and game statics are renewed around each test, since the figure is also held in static
// state.
constexpr Rgba8 kRed{220, 60, 60, 255}, kBlue{60, 90, 220, 255}, kClear{0, 0, 0, 0};

class PixelFigure : public ::testing::Test {
 protected:
  // The root points at the source assets because the block template used by Map() is loaded from
  // there. Headless and without rendering, the engine still steps the bodies, which the falling
  // test depends on.
  void SetUp() override {
    engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    engine::Assets::ClearCache();
    eng = std::make_unique<engine::Engine>();  // a fresh engine forgets the last figure
    engine::AppOptions options;
    options.headless = true;
    options.noRender = true;
    engine::AddEngineModules(*eng, nullptr, options);
  }
  // The engine goes first, taking its objects with it, and the statics are cleared after that, so
  // no figure is carried into the next test.
  void TearDown() override {
    eng.reset();
    game::ResetStatics();
  }
  // Gives a controller that is ready but still empty: the size, gap, template and board must be in
  // place before GenerateMap, which builds the blocks from them.
  PixelMap3DController* Map(float size, float gap) {
    Object* o = Object::Create("Figure");
    auto* map = o->AddComponent<PixelMap3DController>();
    map->pixelCubeTemplate = "Demos/PixelCube";
    map->DefaultCubeSize = size;
    map->pixelGap = gap;
    map->board.Reset(Object::Create("Board"));
    return map;
  }
  void Seconds(float s) {
    // Adding half a frame before the cut rounds to the nearest whole frame: 0.3 s gives 18.5, so
    // 18 frames.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) eng->RunFrame(1.0f / 60);
  }
  std::unique_ptr<engine::Engine> eng;
};

// A block's centre is (index - (count - 1) / 2) * pitch, where the pitch is size plus gap. Four
// columns of size 1 with gap 0.5 start at (0 - 1.5) * 1.5 = -2.25.
TEST_F(PixelFigure, BlocksAreCentredAtThePitch) {
  struct Case {
    const char* name;
    int w, h;
    float size, gap;
    std::set<float> xs, ys;
  };
  const Case cases[] = {
      {"3x3 at pitch 1", 3, 3, 1, 0, {-1, 0, 1}, {-1, 0, 1}},
      {"4x4 of size 1", 4, 4, 1, 0, {-1.5f, -0.5f, 0.5f, 1.5f}, {-1.5f, -0.5f, 0.5f, 1.5f}},
      // With a gap, even counts are centred by half the pitch, not half the block.
      {"4x2 with gaps", 4, 2, 1, 0.5f, {-2.25f, -0.75f, 0.75f, 2.25f}, {-0.75f, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine, so the statics left by the previous figure are cleared before
    // another one is built.
    game::ResetStatics();
    auto* map = Map(c.size, c.gap);
    ASSERT_TRUE(map->GenerateMap(Image(c.w, c.h, kRed), {0, 0, 0}));
    ASSERT_EQ(map->ListPixelCubes.size(), static_cast<size_t>(c.w * c.h));
    // Sets fold the repeats, so 16 blocks of a 4 x 4 picture leave four values per axis. Exact
    // comparison works because these positions are multiples of a quarter, which floats hold
    // without rounding.
    std::set<float> xs, ys;
    for (auto& cube : map->ListPixelCubes) {
      xs.insert(cube->transform().LocalPosition().x);
      ys.insert(cube->transform().LocalPosition().y);
    }
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(ys, c.ys);
  }
}

// Neighbours include diagonals: 8 for the centre, 5 on an edge and 3 in a corner.
TEST_F(PixelFigure, NeighboursLabelsAndRowsFromTheBottom) {
  auto* map = Map(1, 0);
  Image picture(3, 3, kRed);
  // Pictures count y downwards and cells count it upwards, so picture row 0 of 3 becomes cell row
  // 3 - 1 - 0 = 2.
  picture.Set(2, 0, kBlue);  // top-right pixel of the picture
  ASSERT_TRUE(map->GenerateMap(picture, {0, 0, 0}));
  EXPECT_EQ(map->ArrayPixels[1][1]->Neighbors.size(), 8u);
  EXPECT_EQ(map->ArrayPixels[0][0]->Neighbors.size(), 3u);
  EXPECT_EQ(map->ArrayPixels[2][2]->Neighbors.size(), 3u);
  EXPECT_EQ(map->ArrayPixels[1][0]->Neighbors.size(), 5u);
  // Row 0 is the bottom row: the picture's top-right pixel is cell (2, 2), up and right.
  {
    auto* topRight = map->ArrayPixels[2][2].Get();
    EXPECT_EQ(topRight->Name(), "Pixel 2,2");
    EXPECT_EQ(topRight->CurrentColor, kBlue.ToColor());
    EXPECT_EQ(topRight->transform().LocalPosition(), engine::Vec2(1, 1));
  }
  EXPECT_EQ(map->ListPixelCubes.front()->Name(), "Pixel 0,0");
}

TEST_F(PixelFigure, SharedColoursAndEmptyCells) {
  auto* map = Map(1, 0.1f);
  Image picture(2, 2, kRed);
  picture.Set(1, 0, kBlue);
  picture.Set(0, 0, kClear);
  ASSERT_TRUE(map->GenerateMap(picture, {0, 0, 0}));
  ASSERT_EQ(map->ListPixelCubes.size(), 3u);
  EXPECT_EQ(map->DictPixelMaterials.size(), 2u);
  EXPECT_FALSE(map->ArrayPixels[0][1]);  // the transparent top-left pixel
  auto* a = map->ArrayPixels[0][0].Get();
  auto* b = map->ArrayPixels[1][0].Get();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->SharedMaterial, b->SharedMaterial);  // both red: one material
  EXPECT_NE(a->SharedMaterial, map->ArrayPixels[1][1]->SharedMaterial);
  // This list has one entry per visible block, so red appears twice, while the material dictionary
  // has one entry per colour.
  EXPECT_EQ(map->listLevelPixelColors,
            (std::vector<engine::Color>{kRed.ToColor(), kRed.ToColor(), kBlue.ToColor()}));
  EXPECT_EQ(a->meshRenderers[0]->fillColor, kRed.ToColor());
  // The cell has three places around it, but the one above is empty and must not be counted or
  // linked.
  EXPECT_EQ(a->Neighbors.size(), 2u);
}

TEST_F(PixelFigure, PicturesOverTheLimitAreRefused) {
  engine::LogCapture log;
  auto* map = Map(1, 0);
  EXPECT_FALSE(map->GenerateMap(Image(4096, 4096, kRed), {0, 0, 0}));
  // One pixel more than allowed in a single row, which pins the exact edge of the limit; the
  // square picture is far beyond it.
  EXPECT_FALSE(map->GenerateMap(Image(PixelMap3DController::MaxPixels + 1, 1, kRed), {0, 0, 0}));
  EXPECT_TRUE(map->ListPixelCubes.empty());
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("4096x4096 picture is over the limit"));
  // Loading by path fails with false as well. It comes after the error count, so whatever it logs
  // does not affect the expected 2.
  EXPECT_FALSE(map->GenerateMap("Pictures/NoSuchPicture.png", {0, 0, 0}));
}

TEST_F(PixelFigure, BlocksRestFallAndJump) {
  auto* map = Map(1, 0.2f);
  ASSERT_TRUE(map->GenerateMap(Image(2, 1, kRed), {0, 3, 0}));
  EXPECT_EQ(map->board->transform.Position(), engine::Vec2(0, 3));
  auto* resting = map->ListPixelCubes[0].Get();
  auto* falling = map->ListPixelCubes[1].Get();
  EXPECT_TRUE(resting->IsFree);
  EXPECT_EQ(resting->rigid->gravityScale, 0);
  EXPECT_EQ(resting->rigid->linearDrag, 10);
  // Freeing a block must therefore also get a sleeping body moving again.
  Seconds(1);  // long enough for resting bodies to fall asleep
  falling->EnableInteractivity();
  EXPECT_TRUE(falling->IsInteractive && !falling->IsFree);
  // The jump works on the local position and the scale: 0.3 s in, the block is 0.25 above originY
  // at 1.2 times its size, and by 0.8 s both are back.
  resting->OnJump(0.2f);
  Seconds(0.3f);
  EXPECT_NEAR(resting->transform().LocalPosition().y, resting->originY + 0.25f, 0.03f);
  EXPECT_NEAR(resting->transform().LocalScale().x, 1.2f, 0.03f);
  Seconds(0.5f);
  EXPECT_NEAR(resting->transform().LocalPosition().y, resting->originY, 1e-3f);
  EXPECT_NEAR(resting->transform().LocalScale().x, 1.0f, 1e-3f);
  EXPECT_EQ(resting->meshRenderers[0]->fillColor, kRed.ToColor());
  // Under gravity with drag 10 the freed block sinks at about g / 10.
  EXPECT_LT(falling->transform().Position().y, 3 - 0.4f);
  // A single row is centred on the board, so world y is 3. With gravity scale 0 the resting block
  // must keep that height while its neighbour sinks.
  EXPECT_NEAR(resting->transform().Position().y, 3, 1e-3f);
}

}  // namespace
