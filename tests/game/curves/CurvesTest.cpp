// The curve toolkit: the per-axis smoother, the Bezier path and its sampling, the path value, the
// line component and the finger drawer's gap and time rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/InputModule.h"
#include "engine/render/LineRenderer.h"
#include "game/curves/BezierPath.h"
#include "game/curves/ComplexPath.h"
#include "game/curves/CurveLineDrawer.h"
#include "game/curves/CurveLineSmoother.h"
#include "game/curves/CurvedLineRenderer.h"
#include "game/curves/PathMakerController.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using game::CurveLineSmoother;

float Dist(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

TEST(SmoothLine, PointCounts) {
  struct Case {
    const char* name;
    std::vector<Vec3> in;
    float segment;
    size_t count;
  };
  const Case cases[] = {
      {"half a unit apart gets the thirds", {{0, 0}, {0.5f, 0}}, 0.15f, 4},
      {"a quarter apart gets nothing between", {{0, 0}, {0.25f, 0}}, 0.15f, 2},
      {"no points give none", {}, 0.15f, 0},
      {"one point stays one", {{1, 2}}, 0.15f, 1},
      {"zero segment size adds nothing", {{0, 0}, {5, 0}}, 0.0f, 2},
      {"far apart points are capped",
       {{0, 0}, {1000, 0}},
       0.15f,
       2 + CurveLineSmoother::MaxPointsPerSegment - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = CurveLineSmoother::SmoothLine(c.in, c.segment);
    ASSERT_EQ(out.size(), c.count);
    // The input points appear unchanged, first and last in place.
    if (!c.in.empty()) {
      EXPECT_EQ(out.front(), c.in.front());
      EXPECT_EQ(out.back(), c.in.back());
    }
  }
  const auto thirds = CurveLineSmoother::SmoothLine({{0, 0}, {0.5f, 0}}, 0.15f);
  EXPECT_NEAR(thirds[1].x, 0.5f / 3, 1e-5f);
  EXPECT_NEAR(thirds[2].x, 1.0f / 3, 1e-5f);
}

TEST(SmoothLine, PassesThroughInteriorPointsSmoothly) {
  const auto out = CurveLineSmoother::SmoothLine({{0, 0}, {1, 1}, {2, 0}}, 0.2f);
  ASSERT_EQ(out.size(), 3u + 2 * 6);  // sqrt 2 / 0.2 = 7 -> 6 points between each pair
  EXPECT_EQ(out[7], Vec3(1, 1, 0));
  // Around the interior key the curve stays below its peak on both sides (no overshoot).
  EXPECT_LT(out[6].y, 1.0f);
  EXPECT_LT(out[8].y, 1.0f);
  EXPECT_NEAR(out[6].y, out[8].y, 1e-5f);
}

TEST(VertexPath, SamplingRulesAndClosestTime) {
  // A straight path needs only its ends.
  game::VertexPath straight(game::BezierPath({{0, 0}, {1, 0}, {2, 0}}), 4, 0.1f);
  ASSERT_EQ(straight.Points().size(), 2u);
  EXPECT_NEAR(straight.GetClosestTimeOnPath({0.5f, 3}), 0.25f, 1e-5f);
  EXPECT_EQ(straight.GetClosestTimeOnPath({-5, 0}), 0.0f);
  EXPECT_EQ(straight.GetClosestTimeOnPath({9, 0}), 1.0f);

  // A tight bend: both ends kept, z flattened, vertices never closer than the minimum distance
  // (which wins over the angle error in the tightest turns).
  game::VertexPath bend(game::BezierPath({{0, 0, 3}, {2, 2, 3}, {4, 0, 3}, {6, 2, 3}}), 4, 0.1f);
  const auto& p = bend.Points();
  ASSERT_GT(p.size(), 10u);
  EXPECT_EQ(p.front(), Vec3(0, 0, 0));
  EXPECT_EQ(p.back(), Vec3(6, 2, 0));
  for (size_t i = 1; i + 1 < p.size(); ++i) EXPECT_GE(Dist(p[i - 1], p[i]), 0.1f - 1e-5f) << i;
  // A gentle arc: the tangent turns at most the angle error between vertices, so neighbouring
  // chords turn by less than twice that.
  game::VertexPath arc(game::BezierPath({{0, 0}, {10, 5}, {20, 0}}), 4, 0.1f);
  const auto& q = arc.Points();
  ASSERT_GT(q.size(), 8u);
  for (size_t i = 1; i + 2 < q.size(); ++i) {
    const Vec2 a = (q[i] - q[i - 1]).XY(), b = (q[i + 1] - q[i]).XY();
    const float turn =
        std::acos(std::clamp((a.x * b.x + a.y * b.y) / (a.Length() * b.Length()), -1.0f, 1.0f));
    EXPECT_LT(turn * 180 / 3.14159265f, 8.0f) << i;
  }

  // One point: nothing to measure along.
  game::VertexPath dot(game::BezierPath({{1, 1}}), 4, 0.1f);
  EXPECT_EQ(dot.Points().size(), 1u);
  EXPECT_EQ(dot.GetClosestTimeOnPath({5, 5}), 0.0f);
}

TEST(ComplexPath, PrependAndRemainder) {
  game::ComplexPath path = CurveLineSmoother::GetBezierCurvePoints({{0, 0}, {2, 1}, {4, 0}}, nullptr);
  path.AddPointToVertex({-2, 1});
  ASSERT_EQ(path.OriginalPoints.size(), 4u);
  EXPECT_EQ(path.OriginalPoints.front(), Vec3(-2, 1, 0));
  EXPECT_EQ(path.Vertex->Points().front(), Vec3(-2, 1, 0));

  // Past the second raw point (0, 0): the remainder starts at (2, 1), the next one along.
  const game::ComplexPath rest = path.GetRemainingPath(nullptr, {0.5f, 0.2f});
  ASSERT_EQ(rest.OriginalPoints.size(), 2u);
  EXPECT_EQ(rest.OriginalPoints.front(), Vec3(2, 1, 0));
  EXPECT_FALSE(rest.Bezier);  // two points: no smooth path
  EXPECT_FALSE(rest.Vertex);

  const game::ComplexPath longer = path.GetRemainingPath(nullptr, {-1.9f, 1});
  EXPECT_EQ(longer.OriginalPoints.size(), 3u);
  EXPECT_TRUE(longer.Bezier && longer.Vertex);

  // Nothing past the end, or no path at all: an explicit empty path.
  for (const game::ComplexPath& empty :
       {path.GetRemainingPath(nullptr, {10, 0}), game::ComplexPath{}.GetRemainingPath(nullptr, {0, 0})}) {
    EXPECT_TRUE(empty.OriginalPoints.empty());
    EXPECT_FALSE(empty.Bezier);
    EXPECT_FALSE(empty.Vertex);
  }
}

class CurveComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Input::ResetForTests();
    engine::Screen::SetSize(540, 960);
    eng = std::make_unique<engine::Engine>();
    eng->AddModule(std::make_unique<engine::InputModule>(nullptr));
    Object* cam = Object::Create("Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    Object* lineObject = Object::Create("Line");
    lineRenderer = lineObject->AddComponent<engine::LineRenderer>();
    lineRenderer->widthMultiplier = 0.5f;
    line = lineObject->AddComponent<game::CurvedLineRenderer>();
    Object* drawerObject = Object::Create("Drawer");
    drawer = drawerObject->AddComponent<game::CurveLineDrawer>();
    drawer->curveLineRenderer.Reset(line);
    marker = Object::Create("Marker");
    marker->transform.SetPosition({7, 7});
    drawer->pathMaker.Reset(marker);
    drawer->SetUp({0, 0, 0});
    Frame();
  }
  void TearDown() override {
    eng.reset();
    engine::Input::ResetForTests();
  }
  void Frame() { eng->RunFrame(1.0f / 60); }
  Vec2 ScreenOf(Vec2 world) const { return camera->WorldToScreenPoint(world); }
  void Feed(engine::InputEventType type, Vec2 world) {
    engine::InputEvent e;
    e.type = type;
    e.position = ScreenOf(world);
    engine::Input::Feed(e);
  }
  // One frame with the finger at `world` (a move), then the drawer's step.
  void DrawFrame(Vec2 world) {
    Feed(engine::InputEventType::PointerMove, world);
    Frame();
    drawer->UpdateDraw();
  }
  std::unique_ptr<engine::Engine> eng;
  engine::Camera* camera = nullptr;
  engine::LineRenderer* lineRenderer = nullptr;
  game::CurvedLineRenderer* line = nullptr;
  game::CurveLineDrawer* drawer = nullptr;
  Object* marker = nullptr;
};

TEST_F(CurveComponents, LineTextureScaleAndShapes) {
  EXPECT_FLOAT_EQ(lineRenderer->textureScale.x, 2.0f);  // one repeat per start width of 0.5
  Object* flat = Object::Create("Flat");
  auto* zeroWidth = flat->AddComponent<engine::LineRenderer>();
  zeroWidth->widthMultiplier = 0;
  flat->AddComponent<game::CurvedLineRenderer>();
  Frame();
  EXPECT_FLOAT_EQ(zeroWidth->textureScale.x, 1.0f);

  line->AddPoint({0, 0, 0});
  line->AddPoint({0.5f, 0, 0});
  line->UpdatePoints();
  EXPECT_EQ(lineRenderer->positionCount(), 4);
  line->AddPoint({1, 1, 2});
  line->UpdatePoints();
  ASSERT_TRUE(line->ComplexPath.Vertex);
  EXPECT_GT(lineRenderer->positionCount(), 3);
  for (const Vec3& p : lineRenderer->positions) EXPECT_EQ(p.z, 0.0f);

  const float before = lineRenderer->textureOffset;
  Frame();
  EXPECT_NEAR(lineRenderer->textureOffset, before - 0.15f, 1e-5f);
}

TEST_F(CurveComponents, NoRayBeforeTheFirstTouchDrawsOnlyTheStart) {
  drawer->SetDrawValid(true);
  for (int i = 0; i < 10; ++i) {
    Frame();
    drawer->UpdateDraw();
  }
  EXPECT_EQ(line->lineAlignedPoints.size(), 1u);
  EXPECT_EQ(marker->transform.Position(), Vec2(7, 7));
}

TEST_F(CurveComponents, BeganOrStationaryTouchesChangeNothing) {
  drawer->SetDrawValid(true);
  Feed(engine::InputEventType::PointerDown, {1, 1});
  Frame();
  drawer->UpdateDraw();
  EXPECT_EQ(marker->transform.Position(), Vec2(7, 7));
  Frame();  // held without a move: stationary
  drawer->UpdateDraw();
  EXPECT_EQ(marker->transform.Position(), Vec2(7, 7));
  EXPECT_EQ(line->lineAlignedPoints.size(), 1u);
}

TEST_F(CurveComponents, MarkerOnlyWhileDrawingIsNotAllowed) {
  Feed(engine::InputEventType::PointerDown, {0, 0});
  Frame();
  DrawFrame({1, 2});
  EXPECT_NEAR(marker->transform.Position().x, 1, 1e-3f);
  EXPECT_NEAR(marker->transform.Position().y, 2, 1e-3f);
  EXPECT_EQ(line->lineAlignedPoints.size(), 1u);
}

TEST_F(CurveComponents, FixesPointsByTimeAndGap) {
  drawer->SetDrawValid(true);
  Feed(engine::InputEventType::PointerDown, {0, 0});
  Frame();
  // Fast: a unit every three frames. Nothing is fixed before 0.1 s of game time.
  float x = 0;
  int fixedBeforeTenth = 0;
  while (engine::Time::time() < 0.09f) {
    x += 0.33f;
    DrawFrame({x, 0});
    if (line->lineAlignedPoints.size() > 2) ++fixedBeforeTenth;
  }
  EXPECT_EQ(fixedBeforeTenth, 0);
  EXPECT_EQ(line->lineAlignedPoints.size(), 2u);  // the start and the moving tail
  while (engine::Time::time() < 0.12f) DrawFrame({x += 0.33f, 0});
  DrawFrame({x += 0.33f, 0});
  EXPECT_EQ(line->lineAlignedPoints.size(), 3u);  // the tail was fixed; a new one follows
  EXPECT_GE(drawer->lastUpdateTime, 0.1f);

  // Slow: 0.01 per frame. Once the time rule has let one point through, the next is fixed only
  // 0.1 units further on.
  const Vec3 fast = drawer->lastSavedPoint;
  for (int i = 0; i < 20 && drawer->lastSavedPoint == fast; ++i) DrawFrame({x += 0.01f, 0});
  ASSERT_NE(drawer->lastSavedPoint, fast);
  DrawFrame({x += 0.01f, 0});
  const size_t atSlowStart = line->lineAlignedPoints.size();
  const Vec3 saved = drawer->lastSavedPoint;
  for (int i = 0; i < 8; ++i) DrawFrame({x += 0.01f, 0});
  EXPECT_EQ(line->lineAlignedPoints.size(), atSlowStart);
  EXPECT_EQ(drawer->lastSavedPoint, saved);
  for (int i = 0; i < 3; ++i) DrawFrame({x += 0.01f, 0});
  EXPECT_EQ(line->lineAlignedPoints.size(), atSlowStart + 1);

  drawer->ClearAll();
  EXPECT_FALSE(drawer->IsDrawing);
  EXPECT_TRUE(line->lineAlignedPoints.empty());
}

TEST_F(CurveComponents, PathMakerMarkersAndLine) {
  Object* makerObject = Object::Create("Path");
  auto* maker = makerObject->AddComponent<game::PathMakerController>();
  auto* pathLine = makerObject->AddComponent<engine::LineRenderer>();
  maker->pathLine.Reset(pathLine);
  Object* body = Object::Create("Body", makerObject);
  body->transform.SetPosition({-1, 0});
  maker->Body.Reset(body);

  maker->AddPoint({2, 1, 0});
  ASSERT_EQ(maker->ListTransforms.size(), 2u);
  EXPECT_EQ(maker->ListTransforms[0].Get(), body);
  EXPECT_EQ(maker->ListTransforms[1]->name, "Point 1");
  EXPECT_EQ(pathLine->positions, (std::vector<Vec3>{{-1, 0, 0}, {2, 1, 0}}));

  maker->AddPoint({4, -1, 0});
  EXPECT_EQ(maker->ListTransforms[2]->name, "Point 2");
  ASSERT_GT(pathLine->positionCount(), 3);
  EXPECT_EQ(pathLine->positions.front(), Vec3(-1, 0, 0));
  EXPECT_EQ(pathLine->positions.back(), Vec3(4, -1, 0));

  // Turned half a circle, a marker is mirrored through the origin.
  makerObject->transform.SetLocalRotation(180);
  maker->AddPoint({1, 2, 0});
  EXPECT_NEAR(maker->ListTransforms[3]->transform.Position().x, -1, 1e-4f);
  EXPECT_NEAR(maker->ListTransforms[3]->transform.Position().y, -2, 1e-4f);
}

}  // namespace
