// The curve demo scene as its input script plays it: the finger's curve is smoothed through the
// points it fixed, and the marker path runs from its body through every marker.
#include <gtest/gtest.h>

#include "../DemoSceneSupport.h"
#include "engine/core/Component.h"
#include "engine/render/LineRenderer.h"
#include "game/curves/CurveLineDrawer.h"
#include "game/curves/CurveLineSmoother.h"
#include "game/curves/CurvedLineRenderer.h"
#include "game/curves/PathMakerController.h"

namespace {

using engine::Vec3;

class CurveDemoScene : public gametest::DemoScene {};

TEST_F(CurveDemoScene, TheFingerDrawsASmoothedCurveAndThePathFollowsTheMarkers) {
  engine::LogCapture log;
  Boot("CurveDemo");
  Seconds(3);
  EXPECT_EQ(log.Errors(), 0) << log.Text();

  auto* line = engine::FindObjectOfType<game::CurvedLineRenderer>();
  ASSERT_TRUE(line);
  const auto& raw = line->lineAlignedPoints;
  // Two seconds of drawing with a point fixed at most every 0.1 s.
  ASSERT_GE(raw.size(), 12u);
  ASSERT_LE(raw.size(), 22u);
  EXPECT_EQ(raw.front(), Vec3(-3.5f, 3, 0));
  EXPECT_NEAR(raw.back().x, 3.5f, 0.05f);
  // What the line shows is the sampled Bezier path through the fixed points (the moving tail, if
  // one is out, after it), far more points than were fixed, all on the plane.
  const auto& fixed = line->ComplexPath.OriginalPoints;
  ASSERT_GE(fixed.size(), raw.size() - 1);
  const auto expected = game::CurveLineSmoother::GetBezierCurvePoints(fixed, nullptr).Vertex->Points();
  const auto& shown = line->lineRenderer->positions;
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_GT(expected.size(), 2 * fixed.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], expected[i]) << i;
  for (const Vec3& p : shown) EXPECT_EQ(p.z, 0.0f);

  auto* path = engine::FindObjectOfType<game::PathMakerController>();
  ASSERT_TRUE(path && path->WayPoints);
  ASSERT_EQ(path->ListTransforms.size(), 5u);  // the body and four markers
  EXPECT_EQ(path->ListTransforms[4]->name, "Point 4");
  EXPECT_EQ(path->WayPoints->front(), Vec3(-4, -6, 0));
  EXPECT_EQ(path->WayPoints->back(), Vec3(4, -6.5f, 0));
}

}  // namespace
