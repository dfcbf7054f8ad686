/*
 * Builds cubic segments from points and then a measurable polyline from the segments. BezierPath
 * derives two handles per segment, and VertexPath steps along the segments with Evaluate and
 * Derivative, keeping vertices where the curve bends. It stores the running length beside each
 * vertex, which lets GetClosestTimeOnPath turn a position on the polyline into a share of the
 * whole. Both classes do their building in the constructor and are just read afterwards.
 */
#include "game/curves/BezierPath.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Trig.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

float AngleBetween(Vec2 a, Vec2 b) {
  const float la = a.Length(), lb = b.Length();
  if (la <= 0 || lb <= 0) return 0.0f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, where the arc cosine is
  // undefined.
  const float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
  return engine::Acos(c) * 180.0f / 3.14159265f;
}

// Fine steps per segment: about one per 0.01 units of chord, bounded so a long or degenerate
// segment cannot make the walk unbounded.
int StepsFor(float chord) {
  // A chord of 0.05 is raised to 16 steps, a chord of 50 is cut to 2000.
  return std::clamp(static_cast<int>(chord / 0.01f), 16, 2000);
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vec3>& points) {
  for (const Vec3& p : points) anchors_.push_back(p.XY());
  const int n = static_cast<int>(anchors_.size());
  for (int i = 0; i + 1 < n; ++i) {
    // At either end the missing neighbour is replaced by the end anchor itself. For anchors at x =
    // 0, 3, 9 the handles are 0.5 and 1.5, then 4.5 and 8; 1.5 and 4.5 lie evenly around 3, which
    // keeps the tangent continuous there.
    const Vec2 prev = anchors_[std::max(i - 1, 0)];
    const Vec2 next = anchors_[std::min(i + 2, n - 1)];
    handles_.push_back(anchors_[i] + (anchors_[i + 1] - prev) * (1.0f / 6.0f));
    handles_.push_back(anchors_[i + 1] - (next - anchors_[i]) * (1.0f / 6.0f));
  }
}

// Segment s owns handles 2s and 2s + 1. The index is not checked, so it must lie in 0 to
// NumSegments() - 1.
Vec2 BezierPath::Evaluate(int s, float t) const {
  const Vec2 p0 = anchors_[s], p1 = handles_[2 * s], p2 = handles_[2 * s + 1], p3 = anchors_[s + 1];
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec2 BezierPath::Derivative(int s, float t) const {
  const Vec2 p0 = anchors_[s], p1 = handles_[2 * s], p2 = handles_[2 * s + 1], p3 = anchors_[s + 1];
  const float u = 1 - t;
  return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

VertexPath::VertexPath(const BezierPath& path, float maxAngleError, float minVertexDistance) {
  const auto& anchors = path.Anchors();
  if (anchors.empty()) return;
  std::vector<Vec2> pts{anchors.front()};
  Vec2 lastTangent = path.NumSegments() > 0 ? path.Derivative(0, 0) : Vec2{};
  for (int s = 0; s < path.NumSegments(); ++s) {
    const int steps = StepsFor(Vec2::Distance(anchors[s], anchors[s + 1]));
    for (int k = 1; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      const Vec2 p = path.Evaluate(s, t);
      Vec2 tangent = path.Derivative(s, t);
      // A zero derivative has no direction, so the chord from the last kept vertex stands in for
      // it.
      if (tangent.SqrLength() <= 0) tangent = p - pts.back();
      // lastTangent moves on only when a vertex is kept. A turn that comes too close to the last
      // vertex is thus not lost: it is measured again at the next step, against the same old
      // tangent.
      if (AngleBetween(lastTangent, tangent) > maxAngleError &&
          Vec2::Distance(p, pts.back()) >= minVertexDistance) {
        pts.push_back(p);
        lastTangent = tangent;
      }
    }
  }
  // The end anchor closes the path; it replaces a last vertex that sits on it.
  if (anchors.size() > 1) {
    // The size check keeps the start anchor in place even when all anchors coincide.
    if (pts.size() > 1 && Vec2::Distance(pts.back(), anchors.back()) < 1e-5f) pts.pop_back();
    pts.push_back(anchors.back());
  }
  float acc = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i > 0) acc += Vec2::Distance(pts[i - 1], pts[i]);
    points_.push_back({pts[i], 0.0f});
    cumulative_.push_back(acc);
  }
}

float VertexPath::GetClosestTimeOnPath(Vec3 position) const {
  const float total = Length();
  if (points_.size() < 2 || total <= 0) return 0.0f;
  const Vec2 q = position.XY();
  float best = -1, bestAt = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Vec2 a = points_[i].XY(), b = points_[i + 1].XY();
    const Vec2 ab = b - a;
    const float len2 = ab.SqrLength();
    // Projects q onto the piece and clamps to its ends; a piece of zero length counts as its start
    // point.
    const float u = len2 > 0 ? std::clamp(((q - a).x * ab.x + (q - a).y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = Vec2::Distance(q, a + ab * u);
    if (best < 0 || d < best) {
      best = d;
      // With pieces of length 4 and 6 and the nearest point halfway along the second, this is 4 +
      // 6 * 0.5 = 7, and the result is 7 / 10 = 0.7.
      bestAt = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * u;
    }
  }
  return bestAt / total;
}

}  // namespace game
