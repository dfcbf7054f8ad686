/*
 * Makes curve points from raw points without keeping anything between calls. SmoothLine
 * interpolates x, y and z itself and adds more points the further apart two neighbours are. The
 * GetBezierCurvePoints pair leaves the work to BezierPath and VertexPath, which flatten the points
 * to x-y.
 */
#include "game/curves/CurveLineSmoother.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {

float Distance3(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Tangent of key i of the per-axis curve (unit time spacing).
Vec3 Tangent(const std::vector<Vec3>& p, size_t i) {
  // Keys 0, 2, 6 on one axis give tangents 2, 3 and 4. Both pieces that meet at an inner key use
  // the same tangent, so the slope does not jump there.
  const size_t n = p.size();
  if (n < 2) return {};
  if (i == 0) return p[1] - p[0];
  if (i == n - 1) return p[n - 1] - p[n - 2];
  return (p[i + 1] - p[i - 1]) * 0.5f;
}

Vec3 Hermite(Vec3 p0, Vec3 m0, Vec3 p1, Vec3 m1, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) + m1 * (t3 - t2);
}

}  // namespace

std::vector<Vec3> CurveLineSmoother::SmoothLine(const std::vector<Vec3>& in, float segmentSize) {
  std::vector<Vec3> out;
  if (in.empty()) return out;
  for (size_t i = 0; i < in.size(); ++i) {
    out.push_back(in[i]);
    // The negated comparison also turns away a NaN segment size.
    if (i + 1 == in.size() || !(segmentSize > 0)) continue;
    const float ratio = Distance3(in[i], in[i + 1]) / segmentSize;
    // The cap is tested on the float, before the cast, because converting a ratio too large for
    // int is undefined. A distance of 1 with segment size 0.15 gives 6.67, so n is 6 and five
    // points are added; a ratio below 2 adds none.
    const int n =
        ratio >= static_cast<float>(MaxPointsPerSegment) ? MaxPointsPerSegment : static_cast<int>(ratio);
    const Vec3 m0 = Tangent(in, i), m1 = Tangent(in, i + 1);
    for (int j = 1; j < n; ++j)
      out.push_back(Hermite(in[i], m0, in[i + 1], m1, static_cast<float>(j) / static_cast<float>(n)));
  }
  return out;
}

ComplexPath CurveLineSmoother::GetBezierCurvePoints(const std::vector<Vec3>& points, engine::Object* t) {
  ComplexPath path;
  path.Bezier.emplace(points);
  path.Vertex.emplace(*path.Bezier, MaxAngleError, MinVertexDistance);
  path.OriginalPoints = points;
  path.VertexTransform.Reset(t);
  return path;
}

std::optional<VertexPath> CurveLineSmoother::GetBezierCurvePoints(
    const std::vector<engine::Object*>& transforms, engine::Object*) {
  std::vector<Vec3> points;
  for (engine::Object* o : transforms)
    if (o) points.push_back(Vec3{o->transform.Position(), 0.0f});
  if (points.empty()) return std::nullopt;
  return VertexPath(BezierPath(points), MaxAngleError, MinVertexDistance);
}

}  // namespace game
