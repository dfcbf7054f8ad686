// The pixel figure demo scene as its input script plays it: one block per visible pixel of the
// shipped picture, the first tap sets a colour's blocks jumping, the second lets them all fall.
#include <gtest/gtest.h>

#include "../DemoSceneSupport.h"
#include "engine/gfx/Image.h"
#include "engine/render/RenderAssets.h"
#include "game/presentation/PixelDemo.h"
#include "game/presentation/PixelMap3DController.h"

namespace {

class PixelDemoScene : public gametest::DemoScene {};

TEST_F(PixelDemoScene, OneBlockPerVisiblePixelThenTheyJumpAndFall) {
  engine::LogCapture log;
  Boot("PixelDemo");
  Seconds(0.5f);
  auto* map = game::PixelMap3DController::Instance();
  ASSERT_TRUE(map);
  auto picture = engine::LoadPicture("Pictures/PixelRocket.png");
  ASSERT_TRUE(picture && !picture->Empty());
  size_t visible = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) visible += picture->Get(x, y).a != 0;
  ASSERT_GT(visible, 20u);
  EXPECT_EQ(map->ListPixelCubes.size(), visible);
  EXPECT_FALSE(map->generateSampleTex);  // generated once, at creation
  std::vector<float> startY;
  for (auto& cube : map->ListPixelCubes) startY.push_back(cube->transform().Position().y);

  Seconds(1.0f);  // the first tap at 1 s
  auto* demo = engine::FindObjectOfType<game::PixelDemo>();
  ASSERT_TRUE(demo);
  EXPECT_EQ(demo->taps, 1);
  EXPECT_GT(demo->jumped, 2);
  Seconds(3.0f);  // the second tap at 2.5 s, then 1.5 s of falling
  EXPECT_EQ(demo->taps, 2);
  for (size_t i = 0; i < map->ListPixelCubes.size(); ++i) {
    EXPECT_TRUE(map->ListPixelCubes[i]->IsInteractive);
    EXPECT_LT(map->ListPixelCubes[i]->transform().Position().y, startY[i] - 0.5f) << i;
  }
  EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
