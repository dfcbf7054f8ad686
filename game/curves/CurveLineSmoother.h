#pragma once
// Two ways of turning raw points into a smooth curve: per-axis interpolation over the point index
// (SmoothLine, for short lines) and a Bezier path sampled into vertices (GetBezierCurvePoints).
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "game/curves/BezierPath.h"
#include "game/curves/ComplexPath.h"

namespace game {

class CurveLineSmoother {
 public:
  static constexpr float MaxAngleError = 4.0f;      // degrees
  static constexpr float MinVertexDistance = 0.1f;  // world units
  // Extra points between two raw points are capped here, so two far-apart points or a tiny
  // segment size cannot make an unbounded line.
  static constexpr int MaxPointsPerSegment = 256;

  // Every input point in order, and between points i and i+1 the curve's points at
  // i + j / n (j = 1 .. n-1), n = their distance / segmentSize truncated (capped as above). The
  // per-axis curves are cubic Hermite over the index with tangents the mean of the neighbouring
  // slopes (the single slope at the ends). No points give none; a segment size <= 0 adds none.
  static std::vector<engine::Vec3> SmoothLine(const std::vector<engine::Vec3>& inputPoints,
                                              float segmentSize);
  // The Bezier path through `points` sampled into a vertex path, frame `t`.
  static ComplexPath GetBezierCurvePoints(const std::vector<engine::Vec3>& points, engine::Object* t);
  // The same through the world positions of `transforms` (missing ones skipped); only the vertex
  // path, none when no position is left.
  static std::optional<VertexPath> GetBezierCurvePoints(const std::vector<engine::Object*>& transforms,
                                                        engine::Object* t);
};

}  // namespace game
