// Thick polylines: the union of one (possibly tapered) capsule per segment, so joins are round and
// overlaps never blend twice. Each pixel keeps its nearest segment, which also gives the colour,
// the width and the texture coordinates at that point of the line.
//
// Only pixels near a capsule's edge need their distance measured: each row of a segment is cut to
// the part that can be reached at all, and a line of one colour fills the part well inside the
// capsule as a span of full coverage, so a thick line costs about its outline plus a fill. The
// pixels are exactly those of measuring every pixel against every segment.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Paint.h"
#include "engine/gfx/Canvas.h"

namespace engine {

namespace {
struct StrokeVertex {
  Vec2 p;   // pixels
  float r;  // half width, pixels
  Color c;
  float s;  // arc length from the start, pixels
};

struct StrokeCell {
  uint32_t gen = 0;
  float d = 0;  // signed distance to the edge, pixels, negative inside
  int seg = 0;
  float t = 0;     // position along that segment 0..1
  float side = 0;  // -1..1 across the width
};

struct StrokeScratch {
  std::vector<StrokeVertex> verts;
  std::vector<StrokeCell> cells;  // lines whose colour or texture varies: the nearest segment
  std::vector<float> dist;        // lines of one colour: the nearest distance only
  std::vector<int> rowMin, rowMax;
  uint32_t gen = 0;
};

// Distance of a pixel no line reaches (coverage 0).
constexpr float kFar = 1.0f;
// Distances at or below this are full coverage.
constexpr float kFull = -0.5f;
// Past this size in pixels a point's float error could exceed the span margins: measure every pixel.
constexpr float kSpanLimit = 16384.0f;

// The x interval [lo, hi] of row y = yc within `radius` of the segment a + dir * [0, len]: its
// straight part, plus the round end discs asked for. False when the row misses it.
bool RowSpan(Vec2 a, Vec2 dir, float len, float yc, float radius, bool capA, bool capB, float& lo,
             float& hi) {
  lo = std::numeric_limits<float>::infinity();
  hi = -lo;
  const float py = yc - a.y;
  auto disc = [&](Vec2 c) {
    const float dy = yc - c.y;
    if (dy * dy > radius * radius) return;
    const float h = std::sqrt(radius * radius - dy * dy);
    lo = std::min(lo, c.x - h);
    hi = std::max(hi, c.x + h);
  };
  if (len > 0.0f) {
    // along = dir.x * px + dir.y * py within [0, len]; across = dir.x * py - dir.y * px within +-radius.
    float sl = -std::numeric_limits<float>::infinity(), sh = -sl;
    bool empty = false;
    const float alongY = dir.y * py;
    if (std::fabs(dir.x) > 1e-6f) {
      const float p0 = -alongY / dir.x, p1 = (len - alongY) / dir.x;
      sl = std::max(sl, std::min(p0, p1));
      sh = std::min(sh, std::max(p0, p1));
    } else if (!(alongY >= 0.0f && alongY <= len)) {
      empty = true;
    }
    const float acrossY = dir.x * py;
    if (std::fabs(dir.y) > 1e-6f) {
      const float q0 = (acrossY - radius) / dir.y, q1 = (acrossY + radius) / dir.y;
      sl = std::max(sl, std::min(q0, q1));
      sh = std::min(sh, std::max(q0, q1));
    } else if (std::fabs(acrossY) > radius) {
      empty = true;
    }
    if (!empty && sl <= sh) {
      lo = a.x + sl;
      hi = a.x + sh;
    }
  }
  if (capA) disc(a);
  if (capB && len > 0.0f) disc(a + dir * len);
  return lo <= hi;
}

StrokeScratch& Scratch() {
  thread_local StrokeScratch s;
  return s;
}
}  // namespace

void Canvas::StrokePolyline(std::span<const Vec2> points, float width, const Color& c, bool closed) {
  StrokeStyle s;
  s.width = width;
  s.color = c;
  s.closed = closed;
  StrokePolyline(points, s);
}

void Canvas::StrokePolyline(std::span<const Vec2> points, const StrokeStyle& st) {
  if (points.empty() || !(st.width > 0.0f) || state_.clip.Empty()) return;
  const float scale = state_.transform.UniformScale();
  if (!(scale > 0.0f)) return;
  StrokeScratch& k = Scratch();
  std::vector<StrokeVertex>& v = k.verts;
  v.clear();
  // Pixel positions without repeated points; `source` remembers which input point each one is.
  thread_local std::vector<size_t> source;
  source.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 p = state_.transform.Apply(points[i]);
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) continue;
    if (!v.empty() && (p - v.back().p).SqrLength() < 1e-8f) continue;
    v.push_back({p, 0, {}, 0});
    source.push_back(i);
  }
  if (v.empty()) return;
  bool closed = st.closed && v.size() >= 3;
  if (closed && (v.front().p - v.back().p).SqrLength() < 1e-8f) {
    v.pop_back();
    source.pop_back();
  }
  if (closed) {
    v.push_back(v.front());
    source.push_back(source.front());
  }
  for (size_t i = 1; i < v.size(); ++i) v[i].s = v[i - 1].s + Vec2::Distance(v[i].p, v[i - 1].p);
  const float total = v.back().s;
  const bool perVertexColor = st.vertexColors.size() == points.size();
  const bool perVertexWidth = st.vertexWidths.size() == points.size();
  float rmax = 0.0f;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = total > 0.0f ? v[i].s / total : 0.0f;
    float w = st.width;
    if (perVertexWidth) w *= st.vertexWidths[source[i]];
    if (st.widthCurve) w *= st.widthCurve(t);
    v[i].r = std::max(0.0f, 0.5f * w * scale);
    rmax = std::max(rmax, v[i].r);
    if (perVertexColor) {
      v[i].c = st.vertexColors[source[i]];
    } else if (st.endColor) {
      v[i].c = Color::Lerp(st.color, *st.endColor, t);
    } else {
      v[i].c = st.color;
    }
  }
  if (closed && !perVertexColor && st.endColor) v.back().c = *st.endColor;
  if (!(rmax > 0.0f) || !std::isfinite(rmax)) return;

  // Pixel window: every vertex grown by the widest half width.
  float mnx = v[0].p.x, mny = v[0].p.y, mxx = mnx, mxy = mny;
  for (const StrokeVertex& q : v) {
    mnx = std::min(mnx, q.p.x);
    mny = std::min(mny, q.p.y);
    mxx = std::max(mxx, q.p.x);
    mxy = std::max(mxy, q.p.y);
  }
  const Rect& clip = state_.clip;
  const float pad = rmax + 1.0f;
  int x0 = static_cast<int>(std::max(clip.x, std::floor(mnx - pad)));
  int y0 = static_cast<int>(std::max(clip.y, std::floor(mny - pad)));
  int x1 = static_cast<int>(std::min(clip.Right(), std::ceil(mxx + pad)));
  int y1 = static_cast<int>(std::min(clip.Bottom(), std::ceil(mxy + pad)));
  if (x1 <= x0 || y1 <= y0) return;
  const int bw = x1 - x0, bh = y1 - y0;
  const size_t cellCount = static_cast<size_t>(bw) * bh;
  const bool varying = perVertexColor || st.endColor.has_value();
  const Image* tex = st.texture && !st.texture->Empty() ? st.texture : nullptr;
  // One colour: only the nearest distance matters, and full coverage is the same from any segment.
  const bool spans = !varying && !tex;
  uint32_t gen = 0;
  if (spans) {
    if (k.dist.size() < cellCount) k.dist.resize(cellCount);
  } else {
    if (k.cells.size() < cellCount) k.cells.resize(cellCount);
    if (++k.gen == 0) {  // generation wrapped: forget every stale cell
      std::fill(k.cells.begin(), k.cells.end(), StrokeCell{});
      k.gen = 1;
    }
    gen = k.gen;
  }
  // Per row, the columns touched (with `spans`: the columns whose distance has been set).
  k.rowMin.assign(bh, bw);
  k.rowMax.assign(bh, -1);

  const bool butt = st.cap == LineCap::Butt && !closed;
  if (butt && v.size() == 1) return;  // a lone point has no direction to cut a butt end along
  const int segCount = std::max<int>(1, static_cast<int>(v.size()) - 1);
  for (int si = 0; si < segCount; ++si) {
    const StrokeVertex& a = v[si];
    const StrokeVertex& b = v.size() > 1 ? v[si + 1] : v[si];
    const Vec2 ab = b.p - a.p;
    const float len2 = ab.SqrLength();
    const float len = std::sqrt(len2);
    const Vec2 dirU = len > 0.0f ? ab / len : Vec2(1, 0);
    const float reach = std::max(a.r, b.r) + 0.5f;
    const bool buttStart = butt && si == 0, buttEnd = butt && si == segCount - 1;
    // Row spans (lines of one colour): every pixel closer than 0.5 to the capsule lies within `outer` of the
    // segment (a butt end's corner reaches a little further than its width); every pixel within `inner` of it
    // is at least 0.625 inside, so fully covered. Far from the origin the margins could be lost to float
    // error, so there every pixel of the row's reach is measured.
    const bool exactSpans =
        std::max({std::fabs(a.p.x), std::fabs(a.p.y), std::fabs(b.p.x), std::fabs(b.p.y)}) < kSpanLimit;
    const float outer = reach + 0.5f;
    const float inner = std::min(a.r, b.r) - 0.625f;
    const bool innerCaps = !buttStart && !buttEnd;
    // Clamped as floats first: a huge or broken stroke must not overflow the conversion.
    auto clampRow = [&](float f) {
      return std::isnan(f) ? static_cast<float>(y1)
                           : std::clamp(f, static_cast<float>(y0), static_cast<float>(y1));
    };
    auto clampCol = [&](float f) {
      return std::isnan(f) ? static_cast<float>(x1)
                           : std::clamp(f, static_cast<float>(x0), static_cast<float>(x1));
    };
    auto clampSpan = [&](float f, int lo, int hi) {
      return !(f > static_cast<float>(lo)) ? lo : (f >= static_cast<float>(hi) ? hi : static_cast<int>(f));
    };
    // Signed distance to this segment's capsule at a pixel centre (negative inside), with the
    // position along the segment (0..1), the offset across it and the half width there (pixels).
    auto measure = [&](int x, float yc, float& t, float& cross, float& r) {
      const Vec2 ap(x + 0.5f - a.p.x, yc - a.p.y);
      const float along = Vec2::Dot(ap, dirU);
      t = len > 0.0f ? along / len : 0.0f;
      float outside = 0.0f;  // how far past a butt end, pixels
      if (t < 0.0f) {
        if (buttStart) outside = -along;
        t = 0.0f;
      } else if (t > 1.0f) {
        if (buttEnd) outside = along - len;
        t = 1.0f;
      }
      r = a.r + (b.r - a.r) * t;
      cross = Vec2::Cross(dirU, ap);
      if (outside > 0.0f) return std::max(std::fabs(cross) - r, outside);
      const Vec2 off = ap - ab * t;
      return off.Length() - r;
    };
    int ys = static_cast<int>(std::floor(clampRow(std::min(a.p.y, b.p.y) - reach)));
    int ye = static_cast<int>(std::ceil(clampRow(std::max(a.p.y, b.p.y) + reach)));
    for (int y = ys; y < ye; ++y) {
      const float yc = y + 0.5f;
      // Part of the segment within `reach` of this row, then its x extent.
      float t0 = 0.0f, t1 = 1.0f;
      if (std::fabs(ab.y) > 1e-6f) {
        t0 = (yc - reach - a.p.y) / ab.y;
        t1 = (yc + reach - a.p.y) / ab.y;
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0f);
        t1 = std::min(t1, 1.0f);
        if (t0 > t1) continue;
      } else if (std::fabs(a.p.y - yc) > reach) {
        continue;
      }
      float xa = a.p.x + ab.x * t0, xb = a.p.x + ab.x * t1;
      int xs = static_cast<int>(std::floor(clampCol(std::min(xa, xb) - reach)));
      int xe = static_cast<int>(std::ceil(clampCol(std::max(xa, xb) + reach)));
      // Measured columns [xs, xe) minus the full ones [is, ie).
      int is = xs, ie = xs;
      if (spans && exactSpans) {
        float lo, hi;
        if (!RowSpan(a.p, dirU, len, yc, outer, true, true, lo, hi)) continue;
        const int os = clampSpan(std::floor(lo - 0.5f), xs, xe);
        const int oe = clampSpan(std::ceil(hi - 0.5f) + 1.0f, xs, xe);
        xs = os;
        xe = oe;
        is = ie = xs;
        if (inner > 0.0f && RowSpan(a.p, dirU, len, yc, inner, innerCaps, innerCaps, lo, hi)) {
          is = clampSpan(std::ceil(lo - 0.5f), xs, xe);
          ie = clampSpan(std::floor(hi - 0.5f) + 1.0f, xs, xe);
          if (ie <= is) is = ie = xs;
        }
      }
      if (xs >= xe) continue;
      const int ry = y - y0;
      if (spans) {
        // Distances not yet set in this row's new columns start out of reach.
        float* row = k.dist.data() + static_cast<size_t>(ry) * bw - x0;
        int& lo = k.rowMin[ry];
        int& hi = k.rowMax[ry];
        const int ls = xs - x0, le = xe - 1 - x0;
        if (lo > hi) {
          std::fill(row + xs, row + xe, kFar);
          lo = ls;
          hi = le;
        } else {
          if (ls < lo) std::fill(row + xs, row + lo + x0, kFar), lo = ls;
          if (le > hi) std::fill(row + hi + 1 + x0, row + xe, kFar), hi = le;
        }
        auto edge = [&](int from, int to) {
          float t, cross, r;
          for (int x = from; x < to; ++x) {
            if (row[x] <= kFull) continue;  // already full: no segment can change it
            const float d = measure(x, yc, t, cross, r);
            if (d < row[x]) row[x] = d;
          }
        };
        edge(xs, is);
        std::fill(row + is, row + ie, kFull);
        edge(ie, xe);
        continue;
      }
      StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw - x0;
      bool any = false;
      for (int x = xs; x < xe; ++x) {
        float t, cross, r;
        const float d = measure(x, yc, t, cross, r);
        if (d >= 0.5f) continue;
        StrokeCell& cell = row[x];
        if (cell.gen == gen && cell.d <= d) continue;
        cell.gen = gen;
        cell.d = d;
        cell.seg = si;
        cell.t = t;
        cell.side = r > 0.0f ? std::clamp(cross / r, -1.0f, 1.0f) : 0.0f;
        any = true;
      }
      if (any) {
        k.rowMin[ry] = std::min(k.rowMin[ry], xs - x0);
        k.rowMax[ry] = std::max(k.rowMax[ry], xe - 1 - x0);
      }
    }
  }

  // Composite.
  gfxdetail::SolidSource solid = gfxdetail::MakeSolid(st.color, state_.alpha);
  if (spans) {
    Image& img = *target_;
    for (int ry = 0; ry < bh; ++ry) {
      const int lo = k.rowMin[ry], hi = k.rowMax[ry];
      if (lo > hi) continue;
      uint32_t* out = img.Row(ry + y0) + x0;
      const float* row = k.dist.data() + static_cast<size_t>(ry) * bw;
      int x = lo;
      while (x <= hi) {
        if (row[x] <= kFull) {
          const int from = x;
          while (x <= hi && row[x] <= kFull) ++x;
          solid.BlendRun(out + from, x - from, 1.0f);
          continue;
        }
        float cov = 0.5f - row[x];
        if (cov > 0.0f) solid.Blend(out[x], cov > 1.0f ? 1.0f : cov);
        ++x;
      }
    }
    return;
  }
  gfxdetail::Sampler sampler;
  float texU = 0.0f;
  if (tex) {
    sampler.pixels = tex->Pixels();
    sampler.stride = tex->Width();
    sampler.sx1 = tex->Width();
    sampler.sy1 = tex->Height();
    sampler.wrapX = true;
    texU = st.textureLength > 0.0f ? static_cast<float>(tex->Width()) / st.textureLength : 0.0f;
  }
  Image& img = *target_;
  for (int ry = 0; ry < bh; ++ry) {
    if (k.rowMin[ry] > k.rowMax[ry]) continue;
    uint32_t* out = img.Row(ry + y0) + x0;
    const StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw;
    for (int x = k.rowMin[ry]; x <= k.rowMax[ry]; ++x) {
      const StrokeCell& cell = row[x];
      if (cell.gen != gen) continue;
      float cov = 0.5f - cell.d;
      if (cov <= 0.0f) continue;
      if (cov > 1.0f) cov = 1.0f;
      gfxdetail::SolidSource src = solid;
      if (varying) {
        const StrokeVertex& a = v[cell.seg];
        const StrokeVertex& b = v[std::min<size_t>(cell.seg + 1, v.size() - 1)];
        src = gfxdetail::MakeSolid(Color::Lerp(a.c, b.c, cell.t), state_.alpha);
      }
      if (!tex) {
        src.Blend(out[x], cov);
        continue;
      }
      const StrokeVertex& a = v[cell.seg];
      const StrokeVertex& b = v[std::min<size_t>(cell.seg + 1, v.size() - 1)];
      float s = (a.s + (b.s - a.s) * cell.t) / scale;
      float u = (s + st.textureOffset) * texU;
      float vv = (0.5f + 0.5f * cell.side) * static_cast<float>(tex->Height());
      gfxdetail::BlendTinted(out[x], sampler.Sample(u, vv), src, static_cast<uint32_t>(cov * 255.0f + 0.5f));
    }
  }
}

}  // namespace engine
