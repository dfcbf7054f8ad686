// Camera fitting, the end-of-level glide and the follower.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/gameplay/Finish.h"
#include "game/gameplay/GamePlayController.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/TransformFollow.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

using engine::Object;
using engine::Vec2;
using game::CameraController;

// Builds a bare camera rig for each camera test and checks the numbers that fitting, gliding and
// shaking leave on it. Rig() makes a controller with a game and a UI camera as children; the
// fitting table calls FitToScreen directly, while the tests after it set the screen size and let
// frames trigger the fit. EndCamTest adds a level with a goal, because the glide takes its target
// from there. The follower table at the end uses no rig: it calls Follow() once per row and reads
// the result without running a frame.
class CameraTest : public uitest::UiTest {
 protected:
  // The cameras sit on child objects, so a glide can move the rig while a shake moves the game
  // camera's local position. The scene size is set before any frame runs, because the first
  // frame's fit takes it as its base.
  CameraController* Rig(float sceneSize) {
    Object* rig = Object::Create("Rig");
    Object* gameCam = Object::Create("GameCamera", rig);
    Object* uiCam = Object::Create("UICamera", rig);
    auto* c = rig->AddComponent<CameraController>();
    c->GameCamera = gameCam->AddComponent<engine::Camera>();
    c->UICamera = uiCam->AddComponent<engine::Camera>();
    c->GameCamera->orthographicSize = sceneSize;
    return c;
  }
};

// One screen shape and the camera values it must give. Half the visible width is size * width /
// height, so 9.6 at 1080 x 1920 and 11.7 at 1080 x 2340 both show 5.4. The field of view is 40 in
// the phone rows and 35 in the tablet rows.
struct Fit {
  const char* name;
  Vec2 screen;
  float sceneSize;
  float expectSize;
  float expectFov;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fit;
// without it a failing row would be printed as raw bytes.
void PrintTo(const Fit& f, std::ostream* os) {
  *os << f.name;
}

class FittingTable : public CameraTest, public ::testing::WithParamInterface<Fit> {};

TEST_P(FittingTable, KeepsTheStageWidthAndNeverGoesBelowTheMinimum) {
  const Fit& f = GetParam();
  CameraController* c = Rig(f.sceneSize);
  // The minimum applies after scaling: 12 * 0.75 gives 9 and stands, while 9.6 * 0.75 gives 7.2
  // and is raised to 8.
  c->FitToScreen(f.screen);
  EXPECT_NEAR(c->GameCamera->orthographicSize, f.expectSize, 1e-3);
  EXPECT_FLOAT_EQ(c->UICamera->orthographicSize, c->GameCamera->orthographicSize);
  EXPECT_FLOAT_EQ(c->GameCamera->fieldOfView, f.expectFov);
}

// 1080 x 2340: factor 0.5625 / (1080 / 2340) = 1.21875. 1536 x 2048: factor 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, FittingTable,
                         ::testing::Values(Fit{"phone_1080x1920_keeps_size", {1080, 1920}, 9.6f, 9.6f, 40},
                                           Fit{"tall_1080x2340_grows", {1080, 2340}, 9.6f, 11.7f, 40},
                                           Fit{"tablet_1536x2048_shrinks", {1536, 2048}, 12, 9, 35},
                                           Fit{"tablet_never_below_8", {1536, 2048}, 9.6f, 8, 35},
                                           Fit{"small_scene_size_raised_to_8", {1080, 1920}, 5, 8, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CameraTest, FitsOnceAtStartFromTheFrameSize) {
  engine::Screen::SetSize(540, 1170);  // 1080 x 2340 at half size
  CameraController* c = Rig(9.6f);
  Frames(1);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 11.7f, 1e-3);
  // More frames at the same shape must not scale again: a second pass over 11.7 would give about
  // 14.26.
  Frames(5);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 11.7f, 1e-3);
}

// A page's canvas changes shape (a phone's address bar slides away, the window is resized): the
// cameras are fitted again from the scene's size, not from the last fit.
TEST_F(CameraTest, RefitsFromTheSceneSizeWhenTheFrameChangesShape) {
  engine::Screen::SetSize(540, 960);
  CameraController* c = Rig(9.6f);
  Frames(1);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 9.6f, 1e-3);
  engine::Screen::SetSize(540, 1170);
  Frames(1);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 11.7f, 1e-3);
  EXPECT_FLOAT_EQ(c->UICamera->orthographicSize, c->GameCamera->orthographicSize);
  engine::Screen::SetSize(1170, 2535);  // the same shape at three times the pixels: no change
  Frames(1);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 11.7f, 1e-3);
  // The factor for this shape is 1, so a fit that started from the last result would stay at 11.7
  // instead of coming back to 9.6.
  engine::Screen::SetSize(540, 960);
  Frames(1);
  EXPECT_NEAR(c->GameCamera->orthographicSize, 9.6f, 1e-3);
}

class EndCamTest : public CameraTest {
 protected:
  // The goal is placed before the frame runs, so everything in the level has started and stands in
  // its final place when a test calls EndCam.
  void SetUp() override {
    CameraTest::SetUp();
    Object* level = Object::Create("Level");
    Object::Create("Goal", level)->AddComponent<game::Finish>();
    level->AddComponent<game::GamePlayController>();
    level->Find("Goal")->transform.SetPosition({4, 10});
    rig = Rig(9.6f);
    Frames(1);
  }
  CameraController* rig = nullptr;
};

// The rig itself moves, and it stops 3 units under the goal: (4, 10) gives (4, 7). The count is
// read just before and just after 0.5 s, then a second later, to catch a callback that comes early
// or repeats.
TEST_F(EndCamTest, GlidesBelowTheGoalAndCallsBackOnceAfterHalfASecond) {
  int done = 0;
  rig->EndCam([&] { ++done; });
  Frames(27);  // 0.45 s
  EXPECT_EQ(done, 0);
  Frames(4);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(rig->transform().Position().x, 4, 1e-4);
  EXPECT_NEAR(rig->transform().Position().y, 7, 1e-4);
  EXPECT_FLOAT_EQ(rig->GameCamera->orthographicSize, 9.6f);  // camEndSize 0: no zoom
  Frames(60);
  EXPECT_EQ(done, 1);
}

// The end size of 6 lies under the fitting minimum of 8, so neither that limit nor a later fit may
// override the zoom. After 15 frames, half the time, the bounds are loose enough to allow an eased
// curve; the straight midpoint would be 7.8. The null callback must be accepted.
TEST_F(EndCamTest, ZoomsAlongsideWhenAnEndSizeIsSet) {
  rig->camEndSize = 6;
  rig->EndCam(nullptr);
  Frames(15);
  EXPECT_GT(rig->GameCamera->orthographicSize, 6.5f);
  EXPECT_LT(rig->GameCamera->orthographicSize, 9.5f);
  Frames(20);
  EXPECT_FLOAT_EQ(rig->GameCamera->orthographicSize, 6);
}

TEST_F(CameraTest, EndCamWithoutALevelStillCallsBack) {
  CameraController* c = Rig(9.6f);
  int done = 0;
  c->EndCam([&] { ++done; });
  // No frame has run since the call, so without a goal the callback has to come from inside
  // EndCam. A caller that waits for it would otherwise be stuck.
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(c->transform().Position().x, 0, 1e-6);
}

TEST_F(CameraTest, ShakeReturnsToTheRestPose) {
  CameraController* c = Rig(9.6f);
  // The object given here has no Animator, so the controller has to move it by itself. The next
  // test covers the other branch.
  c->anim = c->GameCamera->GetObject();
  c->Shake();
  Frames(5);
  EXPECT_NE(c->GameCamera->transform().LocalPosition(), Vec2(0, 0));
  c->Shake();  // restarts from the rest pose, not from the shaken one
  Seconds(0.5f);
  // An exact comparison: the shake has to put the rest position back, not merely fade close to it.
  // Had the second call taken the shaken position as its rest, the camera would stay offset.
  EXPECT_EQ(c->GameCamera->transform().LocalPosition(), Vec2(0, 0));
}

TEST_F(CameraTest, ShakePlaysTheAnimatorsShakeState) {
  CameraController* c = Rig(9.6f);
  c->anim = c->GameCamera->GetObject();
  auto* a = c->anim->AddComponent<engine::Animator>();
  engine::AnimatorState idle, shake;
  idle.name = "Idle";
  shake.name = "Shake";
  shake.property = engine::AnimatorProperty::Position;
  shake.relative = true;
  shake.length = 0.3f;
  // Key times are fractions of the length, so the peak of 0.2 comes at 0.5 * 0.3 s = 0.15 s. As
  // the state is relative, the values are offsets from the rest position.
  shake.keys = {{0, {0, 0}}, {0.5f, {0.2f, 0}}, {1, {0, 0}}};
  a->states = {idle, shake};
  Frames(2);
  c->Shake();
  EXPECT_TRUE(a->IsPlaying("Shake"));
  Seconds(0.15f);
  EXPECT_NEAR(c->GameCamera->transform().LocalPosition().x, 0.2f, 0.02f);
  Seconds(0.3f);
  EXPECT_EQ(c->GameCamera->transform().LocalPosition(), Vec2(0, 0));
}

// One follower set-up with the position and the offset expected after a single step. The offset is
// checked too because Follow() may rewrite it: the Z row turns {3, 4, 5} into {0, 0, 5}.
struct Follow {
  const char* name;
  game::Vector3Axis axis;
  float stickiness;
  engine::Vec3 offset;
  Vec2 expect;  // after one step from (0, 0) towards a target at (10, 20)
  engine::Vec3 expectOffset;
};
void PrintTo(const Follow& f, std::ostream* os) {
  *os << f.name;
}

class FollowTable : public uitest::UiTest, public ::testing::WithParamInterface<Follow> {};

TEST_P(FollowTable, OneStep) {
  const Follow& f = GetParam();
  Object* target = Object::Create("Target");
  target->transform.SetPosition({10, 20});
  auto* follow = Object::Create("Follower")->AddComponent<game::TransformFollow>();
  follow->Target = target;
  follow->FollowAxis = f.axis;
  follow->Stickiness = f.stickiness;
  follow->Offset = f.offset;
  follow->Follow();
  EXPECT_NEAR(follow->transform().Position().x, f.expect.x, 1e-4);
  EXPECT_NEAR(follow->transform().Position().y, f.expect.y, 1e-4);
  EXPECT_EQ(follow->Offset, f.expectOffset);
}

// With XY the step covers the distance times the stickiness, held to 0..1: 0.5 of (10, 20) gives
// (5, 10), 2 acts as 1 and -1 as 0. All ignores the stickiness and lands on target plus offset,
// (11, 21) even at 0.1. With X alone, y does not follow the target but still takes the offset,
// from 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, FollowTable,
    ::testing::Values(
        Follow{"all_jumps_with_offset", game::Vector3Axis::All, 0.1f, {1, 1, 0}, {11, 21}, {1, 1, 0}},
        Follow{"xy_half_way", game::Vector3Axis::XY, 0.5f, {0, 0, 0}, {5, 10}, {0, 0, 0}},
        Follow{"stickiness_2_is_1", game::Vector3Axis::XY, 2, {0, 0, 0}, {10, 20}, {0, 0, 0}},
        Follow{"stickiness_minus_1_stays", game::Vector3Axis::XY, -1, {0, 0, 0}, {0, 0}, {0, 0, 0}},
        Follow{"x_only_but_offset_moves_y", game::Vector3Axis::X, 1, {0, 2, 0}, {10, 2}, {0, 2, 0}},
        Follow{"z_clears_xy_offset", game::Vector3Axis::Z, 1, {3, 4, 5}, {0, 0}, {0, 0, 5}},
        Follow{"xz_clears_y_offset", game::Vector3Axis::XZ, 1, {1, 4, 0}, {11, 0}, {1, 0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
