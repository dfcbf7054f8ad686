#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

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

  // Ear clipping on a linked ring, always cutting the best-shaped known ear so thin triangles stay
  // rare. Cutting an ear only changes the ear status of its two neighbours (others can only gain
  // ears, which a full re-check finds if the known ones run out).
  const int n = static_cast<int>(pts.size());
  std::vector<int> prev(n), next(n);
  for (int i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  std::vector<float> quality(n, -1.0f);  // < 0: not an ear
  auto evaluate = [&](int i) {
    int ip = prev[i], in = next[i];
    Vec2 a = pts[ip], b = pts[i], c = pts[in];
    quality[i] = -1.0f;
    if (Orient(a, b, c) <= 0.0f) return;
    for (int k = next[in]; k != ip; k = next[k])
      if (PointInTriangle(pts[k], a, b, c)) return;
    quality[i] = EarQuality(a, b, c);
  };
  for (int i = 0; i < n; ++i) evaluate(i);
  std::vector<std::vector<int>> pieces;
  int start = 0;
  for (int remaining = n; remaining > 3; --remaining) {
    int best = -1;
    for (int pass = 0; pass < 2 && best < 0; ++pass) {
      if (pass == 1) {
        int k = start;
        do {
          evaluate(k);
          k = next[k];
        } while (k != start);
      }
      float bestQuality = -1.0f;
      int k = start;
      do {
        if (quality[k] > bestQuality) {
          bestQuality = quality[k];
          best = k;
        }
        k = next[k];
      } while (k != start);
    }
    if (best < 0) {
      // Only rounding can get here for an outline that passed the simplicity check.
      out.error = PolygonError::SelfIntersecting;
      return out;
    }
    int ip = prev[best], in = next[best];
    pieces.push_back({ip, best, in});
    next[ip] = in;
    prev[in] = ip;
    start = in;
    evaluate(ip);
    evaluate(in);
  }
  pieces.push_back({start, next[start], next[next[start]]});

  // Hertel-Mehlhorn: join two pieces across their shared diagonal while the union stays convex
  // and small enough for the backend.
  auto toPoints = [&](const std::vector<int>& idx) {
    std::vector<Vec2> poly;
    poly.reserve(idx.size());
    for (int k : idx) poly.push_back(pts[static_cast<size_t>(k)]);
    return poly;
  };
  auto key = [](int u, int v) { return (static_cast<uint64_t>(u) << 32) | static_cast<uint32_t>(v); };
  std::unordered_map<uint64_t, size_t> owner;  // directed edge -> piece
  for (size_t p = 0; p < pieces.size(); ++p)
    for (size_t e = 0; e < pieces[p].size(); ++e)
      owner[key(pieces[p][e], pieces[p][(e + 1) % pieces[p].size()])] = p;
  std::vector<char> dead(pieces.size(), 0);
  for (size_t a = 0; a < pieces.size(); ++a) {
    if (dead[a]) continue;
    for (bool merged = true; merged;) {
      merged = false;
      std::vector<int>& pa = pieces[a];
      for (size_t ea = 0; ea < pa.size() && !merged; ++ea) {
        int u = pa[ea], v = pa[(ea + 1) % pa.size()];
        auto it = owner.find(key(v, u));
        if (it == owner.end() || it->second == a || dead[it->second]) continue;
        size_t b = it->second;
        const std::vector<int>& pb = pieces[b];
        if (pa.size() + pb.size() - 2 > static_cast<size_t>(kMaxPieceVertices)) continue;
        size_t eb = static_cast<size_t>(std::find(pb.begin(), pb.end(), v) - pb.begin());
        // a from v round to u, then b strictly between u and v.
        std::vector<int> joined;
        for (size_t k = 0; k < pa.size(); ++k) joined.push_back(pa[(ea + 1 + k) % pa.size()]);
        for (size_t k = 2; k < pb.size(); ++k) joined.push_back(pb[(eb + k) % pb.size()]);
        if (!IsConvex(toPoints(joined))) continue;
        owner.erase(key(u, v));
        owner.erase(key(v, u));
        for (size_t e = 0; e < pb.size(); ++e) {
          uint64_t k = key(pb[e], pb[(e + 1) % pb.size()]);
          if (owner.count(k)) owner[k] = a;
        }
        dead[b] = 1;
        pa = std::move(joined);
        merged = true;
      }
    }
  }
  for (size_t p = 0; p < pieces.size(); ++p) {
    if (dead[p]) pieces[p].clear();
  }
  for (const auto& idx : pieces) {
    if (idx.empty()) continue;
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
