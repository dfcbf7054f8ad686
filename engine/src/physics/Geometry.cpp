#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

float Orient(Vec2 a, Vec2 b, Vec2 c) {
  return Vec2::Cross(b - a, c - a);
}

// True when c lies on segment ab, given that a, b, c are collinear.
bool OnSegment(Vec2 a, Vec2 b, Vec2 c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

int Sign(float v) {
  return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0);
}

// Segments ab and cd share at least one point.
bool SegmentsTouch(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
  int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && OnSegment(a, b, c)) return true;
  if (o2 == 0 && OnSegment(a, b, d)) return true;
  if (o3 == 0 && OnSegment(c, d, a)) return true;
  if (o4 == 0 && OnSegment(c, d, b)) return true;
  return false;
}

// The corner prev-cur-next bends so little that cur adds nothing to the outline.
bool Straight(Vec2 prev, Vec2 cur, Vec2 next) {
  Vec2 e0 = cur - prev, e1 = next - cur;
  float cross = Vec2::Cross(e0, e1);
  float l0 = e0.Length(), l1 = e1.Length();
  float span = (next - prev).Length();
  // Height of cur above the line prev-next, and the sine of the bend.
  float height = span > 0.0f ? std::fabs(cross) / span : 0.0f;
  return height < 1e-5f || std::fabs(cross) < 1e-3f * l0 * l1;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise triangle; points on the border count as inside.
  return Orient(a, b, p) >= 0.0f && Orient(b, c, p) >= 0.0f && Orient(c, a, p) >= 0.0f;
}

// Smallest extent of a convex piece: over every edge, the farthest vertex from its line.
float Thickness(std::span<const Vec2> poly) {
  float best = std::numeric_limits<float>::max();
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % n];
    float len = (b - a).Length();
    if (len <= 0.0f) return 0.0f;
    float far = 0.0f;
    for (size_t j = 0; j < n; ++j) far = std::max(far, std::fabs(Orient(a, b, poly[j])) / len);
    best = std::min(best, far);
  }
  return best;
}

}  // namespace

bool IsUsablePiece(std::span<const Vec2> poly) {
  size_t n = poly.size();
  if (n < 3 || static_cast<int>(n) > kMaxPieceVertices) return false;
  for (Vec2 p : poly)
    if (!Finite(p)) return false;
  for (size_t i = 0; i < n; ++i) {
    if ((poly[(i + 1) % n] - poly[i]).Length() < kWeldDistance) return false;
  }
  return IsConvex(poly) && Thickness(poly) >= kWeldDistance;
}

namespace {

// Quality of an ear: the smallest of its three angles, as a sine-like ratio (bigger is better).
float EarQuality(Vec2 a, Vec2 b, Vec2 c) {
  float area2 = Orient(a, b, c);
  float ab = (b - a).SqrLength(), bc = (c - b).SqrLength(), ca = (a - c).SqrLength();
  float longest = std::max({ab, bc, ca});
  return longest > 0.0f ? area2 / longest : 0.0f;
}

}  // namespace

std::string_view ToString(PolygonError e) {
  switch (e) {
    case PolygonError::None:
      return "ok";
    case PolygonError::TooFewPoints:
      return "fewer than 3 distinct points";
    case PolygonError::NonFinite:
      return "a coordinate is not a finite number";
    case PolygonError::ZeroArea:
      return "the outline has no area";
    case PolygonError::SelfIntersecting:
      return "the outline crosses itself";
  }
  return "unknown";
}

float SignedArea2(std::span<const Vec2> points) {
  float a = 0.0f;
  size_t n = points.size();
  for (size_t i = 0; i < n; ++i) a += Vec2::Cross(points[i], points[(i + 1) % n]);
  return a;
}

bool IsConvex(std::span<const Vec2> ccwPoints) {
  size_t n = ccwPoints.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = ccwPoints[i], b = ccwPoints[(i + 1) % n], c = ccwPoints[(i + 2) % n];
    if (Orient(a, b, c) <= 0.0f || Straight(a, b, c)) return false;
  }
  return true;
}

CleanPolygon PreparePolygon(std::span<const Vec2> points) {
  CleanPolygon out;
  for (Vec2 p : points) {
    if (!Finite(p)) {
      out.error = PolygonError::NonFinite;
      return out;
    }
  }
  std::vector<Vec2> pts;
  for (Vec2 p : points) {
    if (pts.empty() || Vec2::Distance(pts.back(), p) >= kWeldDistance) pts.push_back(p);
  }
  while (pts.size() > 1 && Vec2::Distance(pts.back(), pts.front()) < kWeldDistance) pts.pop_back();
  if (pts.size() < 3) {
    out.error = PolygonError::TooFewPoints;
    return out;
  }
  // Drop straight corners (and zero-width spikes) until none is left.
  for (bool changed = true; changed && pts.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      size_t n = pts.size();
      Vec2 prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
      if (Straight(prev, pts[i], next) || Vec2::Distance(prev, next) < kWeldDistance) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
  if (pts.size() < 3) {
    out.error = PolygonError::ZeroArea;
    return out;
  }
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
      if (adjacent) continue;
      if (SegmentsTouch(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) {
        out.error = PolygonError::SelfIntersecting;
        return out;
      }
    }
  }
  float area2 = pts.size() >= 3 ? SignedArea2(pts) : 0.0f;
  if (pts.size() < 3 || std::fabs(area2) < 2e-6f) {
    out.error = PolygonError::ZeroArea;
    return out;
  }
  if (area2 < 0.0f) std::reverse(pts.begin(), pts.end());
  out.points = std::move(pts);
  return out;
}

ConvexPieces DecomposePolygon(std::span<const Vec2> points) {
  ConvexPieces out;
  CleanPolygon clean = PreparePolygon(points);
  if (clean.error != PolygonError::None) {
    out.error = clean.error;
    return out;
  }
  const std::vector<Vec2>& pts = clean.points;
  if (static_cast<int>(pts.size()) <= kMaxPieceVertices && IsConvex(pts)) {
    if (IsUsablePiece(pts)) out.pieces.push_back(pts);
    if (out.pieces.empty()) out.error = PolygonError::ZeroArea;
    return out;
  }

  // Ear clipping, always cutting the best-shaped ear so thin triangles stay rare.
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<std::vector<int>> pieces;
  while (ring.size() > 3) {
    size_t n = ring.size();
    int bestAt = -1;
    float bestQuality = -1.0f;
    for (size_t i = 0; i < n; ++i) {
      int ip = ring[(i + n - 1) % n], ic = ring[i], in = ring[(i + 1) % n];
      Vec2 a = pts[ip], b = pts[ic], c = pts[in];
      if (Orient(a, b, c) <= 0.0f) continue;
      bool blocked = false;
      for (size_t k = 0; k < n && !blocked; ++k) {
        int ik = ring[k];
        if (ik == ip || ik == ic || ik == in) continue;
        blocked = PointInTriangle(pts[ik], a, b, c);
      }
      if (blocked) continue;
      float q = EarQuality(a, b, c);
      if (q > bestQuality) {
        bestQuality = q;
        bestAt = static_cast<int>(i);
      }
    }
    if (bestAt < 0) {
      // Only rounding can get here for an outline that passed the simplicity check.
      out.error = PolygonError::SelfIntersecting;
      return out;
    }
    size_t i = static_cast<size_t>(bestAt);
    pieces.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
    ring.erase(ring.begin() + bestAt);
  }
  pieces.push_back(ring);

  // Hertel-Mehlhorn: join two pieces across their shared diagonal while the union stays convex
  // and small enough for the backend.
  auto toPoints = [&](const std::vector<int>& idx) {
    std::vector<Vec2> poly;
    poly.reserve(idx.size());
    for (int k : idx) poly.push_back(pts[static_cast<size_t>(k)]);
    return poly;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t a = 0; a < pieces.size() && !merged; ++a) {
      const std::vector<int>& pa = pieces[a];
      for (size_t ea = 0; ea < pa.size() && !merged; ++ea) {
        int u = pa[ea], v = pa[(ea + 1) % pa.size()];
        for (size_t b = 0; b < pieces.size() && !merged; ++b) {
          if (b == a) continue;
          const std::vector<int>& pb = pieces[b];
          if (pa.size() + pb.size() - 2 > static_cast<size_t>(kMaxPieceVertices)) continue;
          auto it = std::find(pb.begin(), pb.end(), v);
          if (it == pb.end()) continue;
          size_t eb = static_cast<size_t>(it - pb.begin());
          if (pb[(eb + 1) % pb.size()] != u) continue;
          // a from v round to u, then b strictly between u and v.
          std::vector<int> joined;
          for (size_t k = 0; k < pa.size(); ++k) joined.push_back(pa[(ea + 1 + k) % pa.size()]);
          for (size_t k = 2; k < pb.size(); ++k) joined.push_back(pb[(eb + k) % pb.size()]);
          if (!IsConvex(toPoints(joined))) continue;
          pieces[a] = std::move(joined);
          pieces.erase(pieces.begin() + static_cast<long>(b));
          merged = true;
        }
      }
    }
  }
  for (const auto& idx : pieces) {
    std::vector<Vec2> poly = toPoints(idx);
    if (IsUsablePiece(poly)) out.pieces.push_back(std::move(poly));
  }
  if (out.pieces.empty()) out.error = PolygonError::ZeroArea;
  return out;
}

std::vector<Vec2> PrepareEdgeChain(std::span<const Vec2> points) {
  std::vector<Vec2> out;
  for (Vec2 p : points) {
    if (!Finite(p)) continue;
    if (out.empty() || Vec2::Distance(out.back(), p) >= kWeldDistance) out.push_back(p);
  }
  if (out.size() < 2) out.clear();
  return out;
}

Capsule MakeCapsule(Vec2 size, bool vertical) {
  float w = std::fabs(size.x), h = std::fabs(size.y);
  float along = vertical ? h : w, across = vertical ? w : h;
  Capsule c;
  c.radius = std::min(along, across) * 0.5f;
  float half = std::max(0.0f, along * 0.5f - c.radius);
  Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
  c.c0 = axis * -half;
  c.c1 = axis * half;
  return c;
}

}  // namespace engine::geometry
