/*
 * Keeps the raw points in lineAlignedPoints and a separate set of shown positions in the line
 * renderer. AddPoint and UpdateTailPoint write to both, so a new point appears at once, still
 * unsmoothed. UpdatePoints then recomputes the shown positions from the raw ones and replaces
 * them. The raw list is kept up even without a line renderer.
 */
#include "game/curves/CurvedLineRenderer.h"

#include <cmath>

#include "game/curves/CurveLineDrawer.h"
#include "game/curves/CurveLineSmoother.h"
#include "game/persistence/Constants.h"

namespace game {

void CurvedLineRenderer::OnCreate() {
  if (!lineRenderer) lineRenderer.Reset(GetComponent<engine::LineRenderer>());
  if (auto* line = lineRenderer.Get()) {
    const float startWidth = line->widthMultiplier * line->widthCurve.Evaluate(0.0f);
    // A start width of 0.25 gives a scale of 4.
    line->textureScale = {startWidth > 0 ? 1.0f / startWidth : 1.0f, 1.0f};
  }
}

void CurvedLineRenderer::OnUpdate() {
  // The step is per call and not scaled by elapsed time, so the scroll speed follows the frame
  // rate.
  texOffset -= texOffsetMoveSpeed;
  if (auto* line = lineRenderer.Get()) line->textureOffset = texOffset.x;
}

void CurvedLineRenderer::AddPoint(engine::Vec3 p) {
  if (auto* line = lineRenderer.Get()) {
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(line->positionCount() - 1, p);
  }
  lineAlignedPoints.push_back(p);
}

void CurvedLineRenderer::UpdateTailPoint(engine::Vec3 p) {
  // After smoothing, the line can hold far more positions than the raw list, so the tail is found
  // as the last entry of each and not by a shared index.
  if (auto* line = lineRenderer.Get(); line && line->positionCount() > 0)
    line->SetPosition(line->positionCount() - 1, p);
  if (!lineAlignedPoints.empty()) lineAlignedPoints.back() = p;
}

void CurvedLineRenderer::UpdatePoints() {
  std::vector<engine::Vec3> result;
  if (lineAlignedPoints.size() > 2) {
    ComplexPath = CurveLineSmoother::GetBezierCurvePoints(lineAlignedPoints, GetObject());
    // Vertex can be read without a check because GetBezierCurvePoints fills it on every call.
    result = ComplexPath.Vertex->Points();
  } else {
    result = CurveLineSmoother::SmoothLine(lineAlignedPoints, lineSegmentSize);
  }
  // Sampled Bezier vertices come back with z = 0, so the drawing plane's z has to be put back
  // before they are shown.
  const float z = CurveLineDrawer::DrawPointOffset.z;
  for (engine::Vec3& p : result)
    if (std::fabs(p.z - z) > Constants::EPSILON) p.z = z;
  if (auto* line = lineRenderer.Get()) line->SetPositions(result);
}

void CurvedLineRenderer::ClearAllPoints() {
  lineAlignedPoints.clear();
  if (auto* line = lineRenderer.Get()) line->SetPositionCount(0);
}

void CurvedLineRenderer::SetLineAlpha(float a) {
  if (auto* line = lineRenderer.Get()) {
    // Both ends take their red, green and blue from the start colour, so an end colour that
    // differed is overwritten.
    const engine::Color c = line->startColor;
    line->startColor = {c.r, c.g, c.b, a};
    line->endColor = {c.r, c.g, c.b, a};
  }
}

void CurvedLineRenderer::Reflect(engine::TypeBuilder<CurvedLineRenderer>& t) {
  t.Field("lineSegmentSize", &CurvedLineRenderer::lineSegmentSize)
      .Field("lineAlignedPoints", &CurvedLineRenderer::lineAlignedPoints)
      .Field("lineRenderer", &CurvedLineRenderer::lineRenderer)
      .Field("texOffsetMoveSpeed", &CurvedLineRenderer::texOffsetMoveSpeed)
      .Field("texOffset", &CurvedLineRenderer::texOffset);
}

SKYHOOK_REGISTER_COMPONENT(CurvedLineRenderer);

}  // namespace game
