// Thick polylines: the union of one (possibly tapered) capsule per segment, so joins are round and
// overlaps never blend twice. Each pixel keeps its nearest segment, which also gives the colour,
// the width and the texture coordinates at that point of the line.
//
// Four stages: prepare (the line's points in pixels with their half width, colour and arc length),
// window (the pixels the line can reach, inside the clip), rows (each segment's reach row by row,
// keeping per pixel the nearest distance, or the nearest segment when colour or texture vary) and
// composite (coverage, colour and texture blended onto the picture).
//
// Only pixels near a capsule's edge need their distance measured: each row of a segment is cut to
// the part that can be reached at all, and a line of one colour fills the part well inside the
// capsule as a span of full coverage, so a thick line costs about its outline plus a fill. The
// pixels are exactly those of measuring every pixel against every segment.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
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

// The nearest segment of one pixel (lines whose colour or texture varies).
struct StrokeCell {
  uint32_t gen = 0;
  float d = 0;  // signed distance to the edge, pixels, negative inside
  int seg = 0;
  float t = 0;     // position along that segment 0..1
  float side = 0;  // -1..1 across the width
};

// A prepared line: its points in pixels and how its ends look.
struct PreparedLine {
  std::vector<StrokeVertex> verts;
  std::vector<size_t> source;  // the input point each vertex is
  bool closed = false;
  bool butt = false;   // butt ends (never on a closed line)
  float rmax = 0.0f;   // the widest half width, pixels
};

// The pixels a line can reach: [x0, x1) x [y0, y1), inside the clip.
struct PixelWindow {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

// Per row of the window, the columns touched, window-local (min > max: none).
struct RowExtents {
  std::vector<int> min, max;
  void Reset(const PixelWindow& w) {
    min.assign(w.Height(), w.Width());
    max.assign(w.Height(), -1);
  }
};

// Per row of the window, the runs of columns whose distance is set: up to kRuns, sorted, apart,
// window-local and inclusive. A line that crosses a row many times keeps one run per crossing, so
// the columns between the crossings are never filled or read; past kRuns the two nearest merge.
struct RowRuns {
  static constexpr int kRuns = 8;
  struct Run {
    int lo, hi;
  };
  std::vector<Run> runs;  // kRuns per row
  std::vector<int> count;
  std::vector<int> fullLo, fullHi;  // the columns [lo, hi) last set to full coverage
  void Reset(int rows) {
    count.assign(rows, 0);
    fullLo.assign(rows, 0);
    fullHi.assign(rows, 0);
    if (runs.size() < static_cast<size_t>(rows) * kRuns) runs.resize(static_cast<size_t>(rows) * kRuns);
  }
  const Run* Row(int ry) const { return runs.data() + static_cast<size_t>(ry) * kRuns; }
  // Marks columns [lo, hi] of row `ry` as set; those not set before are first filled with `far`.
  void Add(int ry, int lo, int hi, float* row, float far) {
    Run* r = runs.data() + static_cast<size_t>(ry) * kRuns;
    int& n = count[ry];
    int i = 0;
    while (i < n && r[i].hi + 1 < lo) ++i;
    if (i == n || r[i].lo > hi + 1) {  // apart from every run
      std::fill(row + lo, row + hi + 1, far);
      if (n < kRuns) {
        std::copy_backward(r + i, r + n, r + n + 1);
        r[i] = {lo, hi};
        ++n;
        return;
      }
      const int gapLeft = i > 0 ? lo - r[i - 1].hi : std::numeric_limits<int>::max();
      const int gapRight = i < n ? r[i].lo - hi : std::numeric_limits<int>::max();
      if (gapLeft <= gapRight) {
        std::fill(row + r[i - 1].hi + 1, row + lo, far);
        r[i - 1].hi = hi;
      } else {
        std::fill(row + hi + 1, row + r[i].lo, far);
        r[i].lo = lo;
      }
      return;
    }
    // Joins runs i..j-1 (touching or overlapping it): fill the columns between them.
    int cur = lo, top = hi, j = i;
    for (; j < n && r[j].lo <= hi + 1; ++j) {
      if (cur < r[j].lo) std::fill(row + cur, row + r[j].lo, far);
      cur = std::max(cur, r[j].hi + 1);
      top = std::max(top, r[j].hi);
    }
    if (cur <= hi) std::fill(row + cur, row + hi + 1, far);
    r[i] = {std::min(lo, r[i].lo), top};
    std::copy(r + j, r + n, r + i + 1);
    n -= j - i - 1;
  }
};

// A row of one segment's reach: columns [xs, xe) within it, of which [is, ie) are fully covered.
struct EdgeRow {
  int seg, y;
  int xs, is, ie, xe;
};

struct StrokeScratch {
  PreparedLine line;
  std::vector<StrokeCell> cells;  // lines whose colour or texture varies: the nearest segment
  std::vector<float> dist;        // lines of one colour: the nearest distance only
  RowExtents rows;
  RowRuns runs;
  std::vector<EdgeRow> edges;
  uint32_t gen = 0;
};

// Distance of a pixel no line reaches (coverage 0).
constexpr float kFar = 1.0f;
// Distances at or below this are full coverage.
constexpr float kFull = -0.5f;
// Past this size in pixels a point's float error could exceed the span margins: measure every pixel.
constexpr float kSpanLimit = 16384.0f;

StrokeScratch& Scratch() {
  thread_local StrokeScratch s;
  return s;
}

// ---- prepare ----

// The line's points in pixels: points that are not finite or repeat the one before are dropped
// (widths and colours still follow the input's index), a closed line of three or more points ends
// on its first, and each vertex gets its arc length, half width and colour. False when nothing
// can be drawn.
bool PrepareLine(std::span<const Vec2> points, const StrokeStyle& st, const Affine2D& m, float scale,
                 PreparedLine& line) {
  std::vector<StrokeVertex>& v = line.verts;
  std::vector<size_t>& source = line.source;
  v.clear();
  source.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 p = m.Apply(points[i]);
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) continue;
    if (!v.empty() && (p - v.back().p).SqrLength() < 1e-8f) continue;
    v.push_back({p, 0, {}, 0});
    source.push_back(i);
  }
  if (v.empty()) return false;
  line.closed = st.closed && v.size() >= 3;
  if (line.closed && (v.front().p - v.back().p).SqrLength() < 1e-8f) {
    v.pop_back();
    source.pop_back();
  }
  if (line.closed) {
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
  if (line.closed && !perVertexColor && st.endColor) v.back().c = *st.endColor;
  line.rmax = rmax;
  line.butt = st.cap == LineCap::Butt && !line.closed;
  if (!(rmax > 0.0f) || !std::isfinite(rmax)) return false;
  return !(line.butt && v.size() == 1);  // a lone point has no direction to cut a butt end along
}

// ---- window ----

// Every vertex grown by the widest half width, inside the clip. False when that is empty.
bool LineWindow(const PreparedLine& line, const Rect& clip, PixelWindow& w) {
  const std::vector<StrokeVertex>& v = line.verts;
  float mnx = v[0].p.x, mny = v[0].p.y, mxx = mnx, mxy = mny;
  for (const StrokeVertex& q : v) {
    mnx = std::min(mnx, q.p.x);
    mny = std::min(mny, q.p.y);
    mxx = std::max(mxx, q.p.x);
    mxy = std::max(mxy, q.p.y);
  }
  const float pad = line.rmax + 1.0f;
  w.x0 = static_cast<int>(std::max(clip.x, std::floor(mnx - pad)));
  w.y0 = static_cast<int>(std::max(clip.y, std::floor(mny - pad)));
  w.x1 = static_cast<int>(std::min(clip.Right(), std::ceil(mxx + pad)));
  w.y1 = static_cast<int>(std::min(clip.Bottom(), std::ceil(mxy + pad)));
  return w.x1 > w.x0 && w.y1 > w.y0;
}

// ---- rows ----

// One segment of a prepared line (a lone point is a segment of length 0) and its reach in the window.
struct Segment {
  const StrokeVertex& a;
  const StrokeVertex& b;
  Vec2 ab;
  float len;
  Vec2 dirU;
  float reach;  // farthest distance from the segment a pixel it covers can be, pixels
  bool buttStart, buttEnd;

  // For the row spans: 1 / dirU's components where they are not close to 0, and the far end.
  float invX = 0.0f, invY = 0.0f;
  Vec2 end;

  Segment(const PreparedLine& line, int si, int segCount)
      : a(line.verts[si]), b(line.verts.size() > 1 ? line.verts[si + 1] : line.verts[si]), ab(b.p - a.p) {
    len = std::sqrt(ab.SqrLength());
    dirU = len > 0.0f ? ab / len : Vec2(1, 0);
    reach = std::max(a.r, b.r) + 0.5f;
    buttStart = line.butt && si == 0;
    buttEnd = line.butt && si == segCount - 1;
    if (std::fabs(dirU.x) > 1e-6f) invX = 1.0f / dirU.x;
    if (std::fabs(dirU.y) > 1e-6f) invY = 1.0f / dirU.y;
    end = a.p + dirU * len;
  }

  // Lowers row[x] for x in [from, to) to this segment's distance where that is nearer, leaving full
  // pixels as they are (no segment can change them).
  void LowerDistances(float* row, int from, int to, float yc) const {
    float t, cross, r;
    for (int x = from; x < to; ++x) {
      if (row[x] <= kFull) continue;
      const float d = Measure(x, yc, t, cross, r);
      if (d < row[x]) row[x] = d;
    }
  }

  // The x intervals [lo, hi] of row y = yc within `outer` of the segment and within `inner` of it
  // (the straight part, with the round ends for `outer` and, if `innerCaps`, for `inner`); an
  // interval with lo > hi is missed. Both are bounds with margins: a few float roundings off the
  // exact values change no pixel.
  void RowSpans(float yc, float outer, float inner, bool innerCaps, float& olo, float& ohi, float& ilo,
                float& ihi) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    olo = ilo = kInf;
    ohi = ihi = -kInf;
    const float py = yc - a.p.y;
    if (len > 0.0f) {
      // along = dir.x * px + dir.y * py within [0, len]; across = dir.x * py - dir.y * px within +-radius.
      float sl = -kInf, sh = kInf;
      const float alongY = dirU.y * py;
      bool hit = true;
      if (invX != 0.0f) {
        const float p0 = -alongY * invX, p1 = (len - alongY) * invX;
        sl = std::min(p0, p1);
        sh = std::max(p0, p1);
      } else {
        hit = alongY >= 0.0f && alongY <= len;
      }
      const float acrossY = dirU.x * py;
      auto slab = [&](float radius, float& lo, float& hi) {
        float l = sl, h = sh;
        if (invY != 0.0f) {
          const float q0 = (acrossY - radius) * invY, q1 = (acrossY + radius) * invY;
          l = std::max(l, std::min(q0, q1));
          h = std::min(h, std::max(q0, q1));
        } else if (std::fabs(acrossY) > radius) {
          return;
        }
        if (l <= h) {
          lo = a.p.x + l;
          hi = a.p.x + h;
        }
      };
      if (hit) {
        slab(outer, olo, ohi);
        if (inner > 0.0f) slab(inner, ilo, ihi);
      }
    }
    auto disc = [&](Vec2 c, float radius, float& lo, float& hi) {
      const float dy = yc - c.y;
      if (dy * dy > radius * radius) return;
      const float h = std::sqrt(radius * radius - dy * dy);
      lo = std::min(lo, c.x - h);
      hi = std::max(hi, c.x + h);
    };
    disc(a.p, outer, olo, ohi);
    if (len > 0.0f) disc(end, outer, olo, ohi);
    if (innerCaps && inner > 0.0f) {
      disc(a.p, inner, ilo, ihi);
      if (len > 0.0f) disc(end, inner, ilo, ihi);
    }
  }

  // Signed distance to this segment's capsule at a pixel centre (negative inside), with the
  // position along the segment (0..1), the offset across it and the half width there (pixels).
  float Measure(int x, float yc, float& t, float& cross, float& r) const {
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
  }
};

// Clamped as floats first: a huge or broken stroke must not overflow the conversion.
float ClampTo(float f, int lo, int hi) {
  return std::isnan(f) ? static_cast<float>(hi) : std::clamp(f, static_cast<float>(lo), static_cast<float>(hi));
}
// floor(f) and ceil(f) limited to [lo, hi] (NaN gives lo), without a library call.
int FloorIn(float f, int lo, int hi) {
  if (!(f > static_cast<float>(lo))) return lo;
  if (f >= static_cast<float>(hi)) return hi;
  const int i = static_cast<int>(f);
  return i - (static_cast<float>(i) > f);
}
int CeilIn(float f, int lo, int hi) {
  if (!(f > static_cast<float>(lo))) return lo;
  if (f >= static_cast<float>(hi)) return hi;
  const int i = static_cast<int>(f);
  return i + (static_cast<float>(i) < f);
}

// Calls fn(y, yc, xs, xe) for each row of the window the segment can reach, with the columns
// [xs, xe) within its reach (not empty).
template <class Fn>
void ForEachReachedRow(const Segment& g, const PixelWindow& w, Fn&& fn) {
  const Vec2 ap = g.a.p;
  const float invAbY = std::fabs(g.ab.y) > 1e-6f ? 1.0f / g.ab.y : 0.0f;
  const int ys = static_cast<int>(std::floor(ClampTo(std::min(ap.y, g.b.p.y) - g.reach, w.y0, w.y1)));
  const int ye = static_cast<int>(std::ceil(ClampTo(std::max(ap.y, g.b.p.y) + g.reach, w.y0, w.y1)));
  for (int y = ys; y < ye; ++y) {
    const float yc = y + 0.5f;
    // Part of the segment within `reach` of this row, then its x extent.
    float t0 = 0.0f, t1 = 1.0f;
    if (invAbY != 0.0f) {
      t0 = (yc - g.reach - ap.y) * invAbY;
      t1 = (yc + g.reach - ap.y) * invAbY;
      if (t0 > t1) std::swap(t0, t1);
      t0 = std::max(t0, 0.0f);
      t1 = std::min(t1, 1.0f);
      if (t0 > t1) continue;
    } else if (std::fabs(ap.y - yc) > g.reach) {
      continue;
    }
    const float xa = ap.x + g.ab.x * t0, xb = ap.x + g.ab.x * t1;
    const int xs = static_cast<int>(std::floor(ClampTo(std::min(xa, xb) - g.reach, w.x0, w.x1)));
    const int xe = static_cast<int>(std::ceil(ClampTo(std::max(xa, xb) + g.reach, w.x0, w.x1)));
    if (xs < xe) fn(y, yc, xs, xe);
  }
}

// Lines of one colour: per pixel the nearest distance. Rows are cut to the columns closer than 0.5
// to the capsule, and the columns well inside it are set to full coverage without measuring. All
// segments fill their full columns first, so the edges are then measured only where no segment
// covers them fully: about the outline of the whole line, not of every capsule.
void NearestDistances(const PreparedLine& line, const PixelWindow& w, std::vector<float>& dist, RowRuns& runs,
                      std::vector<EdgeRow>& edges) {
  const int bw = w.Width();
  const size_t cellCount = static_cast<size_t>(bw) * w.Height();
  if (dist.size() < cellCount) dist.resize(cellCount);
  runs.Reset(w.Height());
  edges.clear();
  const int segCount = std::max<int>(1, static_cast<int>(line.verts.size()) - 1);
  for (int si = 0; si < segCount; ++si) {
    const Segment g(line, si, segCount);
    // Every pixel centre closer than 0.5 to the capsule lies within `reach` of the segment, and
    // within 0.21 more of it past a butt end (its corner): `outer` leaves a margin beyond that.
    // Every pixel centre within `inner` of it is at least 0.625 inside, so fully covered. Far from
    // the origin the margins could be lost to float error, so there every pixel of the row's reach
    // is measured.
    const bool exactSpans = std::max({std::fabs(g.a.p.x), std::fabs(g.a.p.y), std::fabs(g.b.p.x),
                                      std::fabs(g.b.p.y)}) < kSpanLimit;
    const float outer = g.reach + 0.25f;
    const float inner = std::min(g.a.r, g.b.r) - 0.625f;
    const bool innerCaps = !g.buttStart && !g.buttEnd;
    ForEachReachedRow(g, w, [&](int y, float yc, int xs, int xe) {
      // Measured columns [xs, xe) minus the full ones [is, ie).
      int is = xs, ie = xs;
      if (exactSpans) {
        float olo, ohi, ilo, ihi;
        g.RowSpans(yc, outer, inner, innerCaps, olo, ohi, ilo, ihi);
        if (!(olo <= ohi)) return;
        const int os = CeilIn(olo - 0.5f, xs, xe);
        const int oe = FloorIn(ohi - 0.5f, xs - 1, xe - 1) + 1;
        xs = os;
        xe = oe;
        is = ie = xs;
        if (ilo <= ihi) {
          is = CeilIn(ilo - 0.5f, xs, xe);
          ie = FloorIn(ihi - 0.5f, xs - 1, xe - 1) + 1;
          if (ie <= is) is = ie = xs;
        }
      }
      if (xs >= xe) return;
      const int ry = y - w.y0;
      // Distances not yet set in this row's new columns start out of reach.
      float* local = dist.data() + static_cast<size_t>(ry) * bw;
      runs.Add(ry, xs - w.x0, xe - 1 - w.x0, local, kFar);
      // The previous segment's full columns in this row are full still: fill only the new ones.
      int& fullLo = runs.fullLo[ry];
      int& fullHi = runs.fullHi[ry];
      const int fs = is - w.x0, fe = ie - w.x0;
      if (fe > fs) {
        if (fe <= fullLo || fs >= fullHi) {
          std::fill(local + fs, local + fe, kFull);
        } else {
          if (fs < fullLo) std::fill(local + fs, local + fullLo, kFull);
          if (fe > fullHi) std::fill(local + fullHi, local + fe, kFull);
        }
        fullLo = fs;
        fullHi = fe;
      }
      if (is > xs || ie < xe) edges.push_back({si, y, xs, is, ie, xe});
    });
  }
  int si = -1;
  std::optional<Segment> g;
  for (const EdgeRow& e : edges) {
    if (e.seg != si) g.emplace(line, si = e.seg, segCount);
    float* row = dist.data() + static_cast<size_t>(e.y - w.y0) * bw - w.x0;
    const float yc = e.y + 0.5f;
    g->LowerDistances(row, e.xs, e.is, yc);
    g->LowerDistances(row, e.ie, e.xe, yc);
  }
}

// Lines whose colour or texture varies: per pixel the nearest segment, where it is and how far
// across. Cells of other generations are unset.
void NearestSegments(const PreparedLine& line, const PixelWindow& w, StrokeScratch& k) {
  const int bw = w.Width();
  const size_t cellCount = static_cast<size_t>(bw) * w.Height();
  if (k.cells.size() < cellCount) k.cells.resize(cellCount);
  if (++k.gen == 0) {  // generation wrapped: forget every stale cell
    std::fill(k.cells.begin(), k.cells.end(), StrokeCell{});
    k.gen = 1;
  }
  const uint32_t gen = k.gen;
  k.rows.Reset(w);
  const int segCount = std::max<int>(1, static_cast<int>(line.verts.size()) - 1);
  for (int si = 0; si < segCount; ++si) {
    const Segment g(line, si, segCount);
    ForEachReachedRow(g, w, [&](int y, float yc, int xs, int xe) {
      const int ry = y - w.y0;
      StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw - w.x0;
      bool any = false;
      for (int x = xs; x < xe; ++x) {
        float t, cross, r;
        const float d = g.Measure(x, yc, t, cross, r);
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
        k.rows.min[ry] = std::min(k.rows.min[ry], xs - w.x0);
        k.rows.max[ry] = std::max(k.rows.max[ry], xe - 1 - w.x0);
      }
    });
  }
}

// ---- composite ----

// One colour: runs of full coverage as spans, the edges pixel by pixel.
void CompositeDistances(Image& img, const PixelWindow& w, const std::vector<float>& dist, const RowRuns& runs,
                        const gfxdetail::SolidSource& solid) {
  const int bw = w.Width();
  for (int ry = 0; ry < w.Height(); ++ry) {
    uint32_t* out = img.Row(ry + w.y0) + w.x0;
    const float* row = dist.data() + static_cast<size_t>(ry) * bw;
    const RowRuns::Run* run = runs.Row(ry);
    for (int k = 0; k < runs.count[ry]; ++k) {
      const int hi = run[k].hi;
      int x = run[k].lo;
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
  }
}

// Colour along the line and texture: each pixel from its nearest segment.
void CompositeSegments(Image& img, const PixelWindow& w, const StrokeScratch& k, const PreparedLine& line,
                       const StrokeStyle& st, float alpha, float scale, bool varying, const Image* tex) {
  const std::vector<StrokeVertex>& v = line.verts;
  const gfxdetail::SolidSource solid = gfxdetail::MakeSolid(st.color, alpha);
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
  const int bw = w.Width();
  for (int ry = 0; ry < w.Height(); ++ry) {
    if (k.rows.min[ry] > k.rows.max[ry]) continue;
    uint32_t* out = img.Row(ry + w.y0) + w.x0;
    const StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw;
    for (int x = k.rows.min[ry]; x <= k.rows.max[ry]; ++x) {
      const StrokeCell& cell = row[x];
      if (cell.gen != k.gen) continue;
      float cov = 0.5f - cell.d;
      if (cov <= 0.0f) continue;
      if (cov > 1.0f) cov = 1.0f;
      const StrokeVertex& a = v[cell.seg];
      const StrokeVertex& b = v[std::min<size_t>(cell.seg + 1, v.size() - 1)];
      gfxdetail::SolidSource src = solid;
      if (varying) src = gfxdetail::MakeSolid(Color::Lerp(a.c, b.c, cell.t), alpha);
      if (!tex) {
        src.Blend(out[x], cov);
        continue;
      }
      float s = (a.s + (b.s - a.s) * cell.t) / scale;
      float u = (s + st.textureOffset) * texU;
      float vv = (0.5f + 0.5f * cell.side) * static_cast<float>(tex->Height());
      gfxdetail::BlendTinted(out[x], sampler.Sample(u, vv), src, static_cast<uint32_t>(cov * 255.0f + 0.5f));
    }
  }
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
  if (!PrepareLine(points, st, state_.transform, scale, k.line)) return;
  PixelWindow w;
  if (!LineWindow(k.line, state_.clip, w)) return;
  const bool varying = st.vertexColors.size() == points.size() || st.endColor.has_value();
  const Image* tex = st.texture && !st.texture->Empty() ? st.texture : nullptr;
  if (!varying && !tex) {
    // One colour: only the nearest distance matters, and full coverage is the same from any segment.
    NearestDistances(k.line, w, k.dist, k.runs, k.edges);
    CompositeDistances(*target_, w, k.dist, k.runs, gfxdetail::MakeSolid(st.color, state_.alpha));
    return;
  }
  NearestSegments(k.line, w, k);
  CompositeSegments(*target_, w, k, k.line, st, state_.alpha, scale, varying, tex);
}

}  // namespace engine
