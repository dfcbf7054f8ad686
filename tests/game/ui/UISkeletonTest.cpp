#include <gtest/gtest.h>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "game/ui/UISkeleton.h"

namespace {

// An interface skeleton in a UI canvas draws its pose (the store's and the shop's previews).
TEST(UISkeletonTest, DrawsThePoseOfTheSkeletonOnItsObject) {
  engine::Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
  engine::Engine eng;
  engine::Object* o = engine::Object::Create("Preview");
  auto* ske = o->AddComponent<engine::SkeletonGraphic>();
  ske->skeletonDataAsset = "skeletons/preview_bird.json";
  ske->unitSize = 40;
  auto* view = o->AddComponent<game::UISkeleton>();
  engine::Image frame(200, 200, {0, 0, 0, 0});
  engine::Canvas canvas(frame);
  canvas.Translate({100, 100});
  canvas.Scale({1, -1});  // canvas units are y up
  view->DrawUi(canvas, {-100, -100, 200, 200});
  int painted = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) painted += frame.Get(x, y).a > 0;
  EXPECT_GT(painted, 1000);
  EXPECT_GT(frame.Get(100, 100).a, 0);  // the bird's body covers the centre

  ske->skeletonDataAsset = "skeletons/missing.json";
  ske->Initialize(true);
  engine::Image empty(50, 50, {0, 0, 0, 0});
  engine::Canvas c2(empty);
  view->DrawUi(c2, {0, 0, 50, 50});  // no skeleton: nothing drawn, no crash
  EXPECT_EQ(empty.Get(25, 25).a, 0);
}

}  // namespace
