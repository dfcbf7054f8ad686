/*
 * Checks how a camera converts between screen pixels and world positions, and how cameras are
 * chosen and ordered. Each test builds its cameras with the fixture's AddCamera, and the geometric
 * results are compared within 1e-3 to allow for float rounding. The selection test changes one
 * shared set of cameras step by step, so its expectations depend on the order of the lines.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"

namespace rendertest {
namespace {

using CameraTest = RenderFixture;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripThroughOffsetRotatedCameras) {
  struct Case {
    int width, height;
    Vec2 position;
    float size, rotation;
  };
  // size is half the visible height in world units. In the second case 960 pixels cover 2 * 9.6
  // units, which is 50 pixels per unit.
  const Case cases[] = {
      {100, 200, {0, 0}, 10, 0},
      {540, 960, {3, -7}, 9.6f, 0},
      {1080, 1920, {-12, 40}, 4, 30},
      {1536, 2048, {1, 1}, 8, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::SetSize(c.width, c.height);
    Camera* cam = AddCamera(c.position, c.size);
    cam->transform().SetRotation(c.rotation);
    // The frame centre is the camera's position; the top edge is orthographicSize above it.
    Vec2 centre = cam->ScreenToWorldPoint(Vec2(c.width * 0.5f, c.height * 0.5f));
    EXPECT_NEAR(centre.x, c.position.x, 1e-3f);
    EXPECT_NEAR(centre.y, c.position.y, 1e-3f);
    Vec2 topMiddle = cam->ScreenToWorldPoint(Vec2(c.width * 0.5f, static_cast<float>(c.height)));
    // Measured as a distance because a rotated camera's top edge is not straight above its
    // position.
    EXPECT_NEAR(Vec2::Distance(topMiddle, c.position), c.size, 1e-3f);
    for (Vec2 p : {Vec2(0, 0), Vec2(1.5f, -2.25f), Vec2(-30, 17)}) {
      Vec2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-3f);
      EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    // Removes this camera before the next case changes the screen size and adds its own.
    Object::Destroy(cam->GetObject());
    Frames();
  }
}

TEST_F(CameraTest, KnownPointsRayAndDepth) {
  Camera* cam = AddCamera({0, 0}, 10);
  cam->GetObject()->transform.SetLocalZ(-10);
  // 10 px per unit on the 100 x 200 frame, screen origin bottom-left.
  ExpectNear(cam->WorldToScreenPoint(Vec2(2, 3)), Vec3(70, 130));
  // Screen z is the distance from the camera plane: 5 - (-10) = 15. The next check goes the other
  // way, where depth 10 lands on world z 0.
  ExpectNear(cam->WorldToScreenPoint(Vec3(2, 3, 5)), Vec3(70, 130, 15));
  ExpectNear(cam->ScreenToWorldPoint(Vec3(0, 0, 10)), Vec3(-5, -10, 0));
  Ray ray = cam->ScreenPointToRay({70, 130});
  ExpectNear(ray.origin, Vec3(2, 3, -10));
  ExpectNear(ray.GetPoint(10), Vec3(2, 3, 0));
  Rect view = cam->WorldViewBounds();
  // x and y are the lower-left corner. The width is 100 / 10 = 10 units and the height 200 / 10 =
  // 20.
  ExpectNear({view.x, view.y, view.w}, {-5, -10, 10});
  EXPECT_NEAR(view.h, 20, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  // Created first, so main() has to skip it for its missing tag rather than by position.
  Camera* untagged = AddCamera({}, 10, /*main=*/false);
  Camera* first = AddCamera();
  Camera* second = AddCamera();
  EXPECT_EQ(Camera::main(), first);
  first->GetObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The older camera takes over again, so main() follows creation order, not the latest
  // activation.
  first->GetObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), first);
  // Drawing order: depth, then creation.
  untagged->depth = 2;
  second->SetEnabled(true);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{first, second, untagged}));
}

}  // namespace
}  // namespace rendertest
