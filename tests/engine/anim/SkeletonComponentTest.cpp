#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gfx/Canvas.h"

using namespace engine;

namespace {

class SkeletonComponents : public testing::Test {
 protected:
  void SetUp() override { eng = std::make_unique<Engine>(); }
  void TearDown() override {
    Time::SetTimeScale(1);
    eng.reset();
  }
  template <class T>
  T* Make(const char* asset = "skeletons/player.json", const char* start = "Idle") {
    auto* c = Object::Create("figure")->AddComponent<T>();
    c->skeletonDataAsset = asset;
    c->startingAnimation = start;
    return c;
  }
  std::unique_ptr<Engine> eng;
};

// Darkest pixel's row inside a column band: where ink was drawn, or -1.
int InkRows(const Image& img, int x0, int x1, int& top, int& bottom) {
  int count = 0;
  top = img.Height();
  bottom = -1;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (img.Get(x, y).r < 100 && img.Get(x, y).a > 200) {
        ++count;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return count;
}

}  // namespace

TEST_F(SkeletonComponents, CurrentAnimationNameAndTimeScale) {
  LogCapture log;
  auto* anim = Make<SkeletonAnimation>();
  EXPECT_EQ(anim->CurrentAnimationName(), "Idle");
  TrackEntry* idle = anim->GetAnimationState()->GetCurrent(0);
  anim->SetCurrentAnimationName("Idle");  // already current: not restarted
  EXPECT_EQ(anim->GetAnimationState()->GetCurrent(0), idle);
  anim->SetCurrentAnimationName("Happy");
  EXPECT_EQ(anim->CurrentAnimationName(), "Happy");
  EXPECT_TRUE(anim->GetAnimationState()->GetCurrent(0)->loop);
  anim->SetCurrentAnimationName("Moonwalk");
  EXPECT_EQ(anim->CurrentAnimationName(), "Happy");
  EXPECT_EQ(log.Errors(), 1) << log.Text();

  anim->SetTimeScale(2);
  anim->Update(0.25f);
  EXPECT_FLOAT_EQ(anim->GetAnimationState()->GetCurrent(0)->trackTime, 0.5f);
}

// Each frame advances by the game step, so a stopped game clock stops the figure; an explicit
// Update still advances it (the paused stepping of the game relies on this).
TEST_F(SkeletonComponents, FramesFollowTheGameClockExplicitStepsDoNot) {
  auto* world = Make<SkeletonAnimation>();
  auto* ui = Make<SkeletonGraphic>();
  auto* uiReal = Make<SkeletonGraphic>();
  uiReal->unscaledTime = true;
  eng->RunFrame(0.02f);
  auto time = [](SkeletonComponent* c) { return c->GetAnimationState()->GetCurrent(0)->trackTime; };
  float w0 = time(world), u0 = time(ui), r0 = time(uiReal);
  Time::SetTimeScale(0);
  for (int i = 0; i < 3; ++i) eng->RunFrame(0.02f);
  EXPECT_FLOAT_EQ(time(world), w0);
  EXPECT_FLOAT_EQ(time(ui), u0);
  EXPECT_NEAR(time(uiReal), r0 + 0.06f, 1e-5f);
  world->Update(0.5f);
  EXPECT_FLOAT_EQ(time(world), w0 + 0.5f);
}

TEST_F(SkeletonComponents, MissingFileLogsOnceAndEveryOperationIsSafe) {
  LogCapture log;
  auto* anim = Make<SkeletonAnimation>("skeletons/nobody.json");
  EXPECT_EQ(anim->GetSkeleton(), nullptr);
  EXPECT_EQ(anim->CurrentAnimationName(), "");
  anim->SetCurrentAnimationName("Idle");
  anim->Update(0.1f);
  anim->SetColor(Color::Black());
  EXPECT_EQ(anim->GetColor(), Color::White());
  EXPECT_TRUE(anim->BuildDrawList().empty());
  eng->RunFrame(0.02f);
  EXPECT_EQ(log.Errors(), 1) << log.Text();
}

// The world figure stands on its object's position with y up; the interface one hangs from its
// position in design pixels with y down, so in both the head ends up above the feet on screen.
TEST_F(SkeletonComponents, DrawPlacesTheFigureOnItsObject) {
  auto* world = Make<SkeletonAnimation>();
  world->transform().SetPosition({2, 0});
  Image img(200, 200, Rgba8{255, 255, 255, 255});
  Canvas canvas(img);
  canvas.SetTransform(Affine2D::WorldToPixels({0, 1.2f}, 50, {100, 100}));  // 1 unit = 50 px
  world->Draw(canvas);
  int top, bottom;
  EXPECT_GT(InkRows(img, 190, 200, top, bottom), 0) << "drawn around x = 2 units (pixel 200)";
  EXPECT_EQ(InkRows(img, 60, 140, top, bottom), 0) << "nothing at the origin";

  auto* ui = Make<SkeletonGraphic>();
  ui->unitSize = 40;
  ui->transform().SetPosition({100, 180});  // feet at pixel row 180
  img.Clear(Rgba8{255, 255, 255, 255});
  Canvas uiCanvas(img);
  ui->Draw(uiCanvas);
  ASSERT_GT(InkRows(img, 80, 120, top, bottom), 0);
  EXPECT_NEAR(bottom, 180, 6);
  EXPECT_NEAR(top, 180 - 2.5f * 40, 12) << "the head top is about 2.5 units above the feet";
}

TEST_F(SkeletonComponents, ColourIsTheSkeletonsAndFadesThroughTweens) {
  auto* anim = Make<SkeletonAnimation>();
  anim->SetColor({1, 1, 1, 0.25f});
  EXPECT_FLOAT_EQ(anim->GetSkeleton()->color.a, 0.25f);
  Tweens::Alpha(anim->GetObject(), 1.0f, 0.1f);
  for (int i = 0; i < 10; ++i) eng->RunFrame(0.02f);
  EXPECT_FLOAT_EQ(anim->GetColor().a, 1.0f);
}

#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/RenderModule.h"

namespace {
// A world skeleton appears in the render module's frame without any extra setup.
TEST_F(SkeletonComponents, WorldSkeletonIsDrawnByTheRenderModule) {
  RegisterRenderTypes();
  Screen::SetSize(100, 100);
  auto* render = new RenderModule();
  eng->AddModule(std::unique_ptr<EngineModule>(render));
  Object* camObj = Object::Create("cam");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = Color::White();
  Make<SkeletonAnimation>();
  eng->RunFrame(1 / 60.f);
  const Image& frame = render->LastFrame();
  int inked = 0;
  for (int y = 0; y < frame.Height(); ++y)
    for (int x = 0; x < frame.Width(); ++x)
      if (frame.Get(x, y).r < 200) ++inked;
  EXPECT_GT(inked, 50) << "the figure should cover part of the frame";
}
}  // namespace
