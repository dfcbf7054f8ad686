#pragma once
// A smooth open path through a list of points in the x-y plane (z is flattened to 0), and its
// sampling into a polyline. Between two neighbouring points the path is a cubic Bezier segment
// whose handles follow the Catmull-Rom rule (a third of the way to the neighbours' chord), so the
// path passes through every given point with a continuous tangent.
//
// Points of both paths are in the coordinates they were given in ("the path's own coordinates");
// closest-time queries take positions in those same coordinates.
#include <vector>

#include "engine/base/Math.h"

namespace game {

class BezierPath {
 public:
  // Fewer than two points make no segments (the path is then just its single point, if any).
  explicit BezierPath(const std::vector<engine::Vec3>& points);

  const std::vector<engine::Vec2>& Anchors() const { return anchors_; }
  int NumSegments() const { return anchors_.size() < 2 ? 0 : static_cast<int>(anchors_.size()) - 1; }
  // Point and tangent of segment `segment` at local t in [0, 1].
  engine::Vec2 Evaluate(int segment, float t) const;
  engine::Vec2 Derivative(int segment, float t) const;

 private:
  std::vector<engine::Vec2> anchors_;
  std::vector<engine::Vec2> handles_;  // two per segment
};

class VertexPath {
 public:
  // Walks the path in fine steps and keeps a vertex wherever the tangent has turned more than
  // `maxAngleError` degrees since the last kept vertex and that vertex is at least
  // `minVertexDistance` away. The first and last anchors are always vertices.
  VertexPath(const BezierPath& path, float maxAngleError, float minVertexDistance);

  // The vertices, z = 0.
  const std::vector<engine::Vec3>& Points() const { return points_; }
  float Length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
  // The path time (arc length share, 0 at the start, 1 at the end) of the point of the polyline
  // closest to `position` (its z is ignored). 0 for a path of one point or of zero length.
  float GetClosestTimeOnPath(engine::Vec3 position) const;

 private:
  std::vector<engine::Vec3> points_;
  std::vector<float> cumulative_;  // arc length up to each vertex
};

}  // namespace game
