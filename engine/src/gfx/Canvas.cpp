/*
 * Fills shapes and draws images into an Image. Shapes and quads go through the state's transform
 * into target pixels, Window limits the work to their bounds inside the clip, and most of them are
 * then blended run by run with the coverage a shared raster reports. The clip is given in target
 * pixels, is not transformed, and stays whole-numbered and inside the target, which the integer
 * casts and row writes rely on. Unrotated rectangles and rounded rectangles can take shorter
 * routes that reuse one row's coverage or skip the raster, and soft rectangles compute a distance
 * per pixel instead.
 */
#include "engine/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Coverage.h"
#include "Paint.h"

namespace engine {

namespace gfxdetail {
// Each thread has one raster, shared by its canvases. A user runs Begin, AddLoop and Resolve to
// the end before the next one starts, so a Resolve callback must not draw another shape.
CoverageRaster& SharedRaster() {
  thread_local CoverageRaster raster;
  return raster;
}
}  // namespace gfxdetail

using gfxdetail::CoverageRaster;
using gfxdetail::SharedRaster;

// Only a pointer to the target is kept, so the image must outlive the canvas or be replaced
// through Reset.
Canvas::Canvas(Image& target) : target_(&target) {
  state_.clip = Rect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
}

void Canvas::Reset(Image& target) {
  target_ = &target;
  state_ = State{};
  state_.clip = Rect(0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height()));
  // Saved states carry clips cut to the old image; restoring one on a smaller target would let row
  // writes run past its edges.
  stack_.clear();
  path_.clear();
}

void Canvas::Save() {
  stack_.push_back(state_);
}

// Brings back everything held in state_ at once, clip, transform and alpha included. A Restore
// without a matching Save changes nothing.
void Canvas::Restore() {
  if (stack_.empty()) return;
  state_ = stack_.back();
  stack_.pop_back();
}

// Replaces the current clip, so it can also widen it again up to the full target; IntersectClip is
// the one that only narrows.
void Canvas::SetClip(const Rect& pixels) {
  Rect whole(0, 0, static_cast<float>(Width()), static_cast<float>(Height()));
  // Snap outwards to whole pixels so clipped shapes tile without seams.
  float x0 = std::floor(pixels.x), y0 = std::floor(pixels.y);
  // For example, x = 10.3 and a right side of 15.7 give columns 10 up to, not including, 16.
  float x1 = std::ceil(pixels.Right()), y1 = std::ceil(pixels.Bottom());
  state_.clip = Rect::Intersect(Rect(x0, y0, x1 - x0, y1 - y0), whole);
}

void Canvas::IntersectClip(const Rect& pixels) {
  // SetClip overwrites the clip, so the old one is copied first. Both are whole-numbered, and so
  // is their intersection.
  Rect old = state_.clip;
  SetClip(pixels);
  state_.clip = Rect::Intersect(state_.clip, old);
}

// Overwrites the pixels inside the clip without blending, so a transparent colour really erases;
// the state's transform and alpha play no part.
void Canvas::Clear(const Color& c) {
  const Rect& k = state_.clip;
  if (k.Empty()) return;
  uint32_t v = Image::Pack(Rgba8::From(c));
  int x0 = static_cast<int>(k.x), x1 = static_cast<int>(k.Right());
  for (int y = static_cast<int>(k.y); y < static_cast<int>(k.Bottom()); ++y) {
    std::fill(target_->Row(y) + x0, target_->Row(y) + x1, v);
  }
}

namespace {
// How many rows ahead a shape's pixels are asked into the cache.
constexpr int kPrefetchRows = 3;

// Pixel window of a point set's bounds, limited to the clip; false if nothing can be drawn.
bool Window(std::span<const Vec2> pts, float pad, const Rect& clip, int& x0, int& y0, int& x1, int& y1) {
  if (pts.empty() || clip.Empty()) return false;
  float mnx = pts[0].x, mny = pts[0].y, mxx = mnx, mxy = mny;
  for (const Vec2& p : pts) {
    mnx = std::min(mnx, p.x);
    mny = std::min(mny, p.y);
    mxx = std::max(mxx, p.x);
    mxy = std::max(mxy, p.y);
  }
  // Converting an infinite or NaN float to int is undefined, so such bounds end here before the
  // casts below.
  if (!(std::isfinite(mnx) && std::isfinite(mny) && std::isfinite(mxx) && std::isfinite(mxy))) return false;
  // Rounded outwards, with the far sides exclusive: bounds 2.3 to 7.6 give 2 to 8 without padding
  // and 1 to 9 with a pad of 1, before the clip cuts them.
  float fx0 = std::max(clip.x, std::floor(mnx - pad)), fy0 = std::max(clip.y, std::floor(mny - pad));
  float fx1 = std::min(clip.Right(), std::ceil(mxx + pad)),
        fy1 = std::min(clip.Bottom(), std::ceil(mxy + pad));
  if (fx1 <= fx0 || fy1 <= fy0) return false;
  x0 = static_cast<int>(fx0);
  y0 = static_cast<int>(fy0);
  x1 = static_cast<int>(fx1);
  y1 = static_cast<int>(fy1);
  return true;
}
}  // namespace

// Takes points already in target pixels and must not apply the transform again. It is also the
// general route that FillUprightConvex falls back to.
void Canvas::FillPixelPolygon(std::span<const Vec2> px, const Color& c) {
  if (px.size() < 3) return;
  gfxdetail::SolidSource src = gfxdetail::MakeSolid(c, state_.alpha);
  if (src.a == 0) return;
  int x0, y0, x1, y1;
  if (!Window(px, 0.0f, state_.clip, x0, y0, x1, y1)) return;
  CoverageRaster& raster = SharedRaster();
  raster.Begin(x0, y0, x1, y1);
  raster.AddLoop(px.data(), px.size());
  Image& img = *target_;
  // Keeps the prefetch address inside the image: with y1 = 100 the last row that looks ahead is
  // 96, which reaches row 99.
  const int ahead = std::min(y1, img.Height()) - kPrefetchRows;
  raster.Resolve([&](int y, int x, const float* cov, int n, bool constant) {
    uint32_t* row = img.Row(y) + x;
    // The same columns a few rows down are read soon: start loading them now.
    if (y < ahead) {
      const uint32_t* next = row + static_cast<ptrdiff_t>(kPrefetchRows) * img.Width();
      __builtin_prefetch(next);
      __builtin_prefetch(next + n - 1);
    }
    // A constant run has one coverage for all its pixels, in cov[0]; other runs have one value per
    // pixel.
    if (constant) {
      src.BlendRun(row, n, cov[0]);
      return;
    }
    src.BlendEach(row, cov, n);
  });
}

// Between its nearest corners above and below the middle, a convex outline with two vertical sides
// covers every row alike, so one such row is resolved and replayed for the rest. The caller
// vouches for convexity; the checks below only look at the edges crossing the middle. A rectangle
// from y = 10.4 to 20.7 resolves rows 10 and 11, replays row 11 for 12 to 19, and resolves row 20
// on its own.
void Canvas::FillUprightConvex(std::span<const Vec2> px, const Color& c, bool slanted) {
  gfxdetail::SolidSource src = gfxdetail::MakeSolid(c, state_.alpha);
  if (src.a == 0) return;
  int x0, y0, x1, y1;
  if (!Window(px, 0.0f, state_.clip, x0, y0, x1, y1)) return;
  // The middle, and the rows between the nearest corners above and below it.
  float top = px[0].y, bottom = px[0].y, left = px[0].x, right = px[0].x;
  for (const Vec2& p : px) {
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  const float mid = 0.5f * (top + bottom);
  float above = top, below = bottom;
  int crossing = 0;
  bool upright = true;
  const size_t n = px.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = px[i], b = px[(i + 1) % n];
    // A corner exactly at middle height counts as neither above nor below, so the straight rows
    // cannot be bounded and the general route is taken.
    if (a.y == mid) upright = false;
    if (a.y < mid) above = std::max(above, a.y);
    if (a.y > mid) below = std::min(below, a.y);
    if ((a.y < mid) != (b.y < mid)) {
      ++crossing;
      upright = upright && a.x == b.x;
    }
  }
  // Only rows lying wholly between those corners and inside the window count, hence ceil above and
  // floor below.
  const int ma = std::max(y0, static_cast<int>(std::ceil(above)));
  const int mb = std::min(y1, static_cast<int>(std::floor(below)));
  // Slanted edges cut by the window's sides are cut at points that depend on the window's rows.
  const bool inside = !slanted || (left >= static_cast<float>(x0) && right <= static_cast<float>(x1));
  if (!upright || crossing != 2 || !inside || mb - ma < 3) {
    FillPixelPolygon(px, c);
    return;
  }
  Image& img = *target_;
  struct Span {
    int x, n;
    bool constant;
    // An index and not a pointer, because covers may reallocate while later runs of the row are
    // appended.
    size_t at;  // into covers
  };
  thread_local std::vector<Span> spans;
  thread_local std::vector<float> covers;
  spans.clear();
  covers.clear();
  CoverageRaster& raster = SharedRaster();
  auto blend = [&](int y, int x, const float* cov, int count, bool constant) {
    uint32_t* row = img.Row(y) + x;
    if (constant) {
      src.BlendRun(row, count, cov[0]);
      return;
    }
    src.BlendEach(row, cov, count);
  };
  // Rows above the middle and its first row, which is kept.
  raster.Begin(x0, y0, x1, ma + 1);
  raster.AddLoop(px.data(), n);
  raster.Resolve([&](int y, int x, const float* cov, int count, bool constant) {
    if (y == ma) {
      spans.push_back({x, count, constant, covers.size()});
      covers.insert(covers.end(), cov, cov + (constant ? 1 : count));
    }
    blend(y, x, cov, count, constant);
  });
  for (int y = ma + 1; y < mb; ++y)
    for (const Span& sp : spans) blend(y, sp.x, covers.data() + sp.at, sp.n, sp.constant);
  // When the window ends within the straight rows, mb equals y1 and nothing is left to resolve.
  if (mb < y1) {
    raster.Begin(x0, mb, x1, y1);
    raster.AddLoop(px.data(), n);
    raster.Resolve(blend);
  }
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Color& c) {
  if (points.size() < 3) return;
  path_.clear();
  for (const Vec2& p : points) path_.push_back(state_.transform.Apply(p));
  FillPixelPolygon(path_, c);
}

void Canvas::FillRect(const Rect& r, const Color& c) {
  if (r.Empty()) return;
  const Vec2 pts[4] = {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}};
  const Affine2D& m = state_.transform;
  // With b and c zero the transform only scales and moves, so sides stay parallel to the pixel
  // grid; any rotation or skew needs the general route.
  if (!fastPaths_ || m.b != 0.0f || m.c != 0.0f) {
    FillPolygon(pts, c);
    return;
  }
  // A negative scale can swap sides, so they are found by min and max over the opposite corners 0
  // and 2.
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = m.Apply(pts[i]);
  // Sides on whole pixels (the sky's bands, full-screen dims, panels placed on the pixel grid):
  // every pixel inside is fully covered, so each row is one run.
  const float left = std::min(px[0].x, px[2].x), right = std::max(px[0].x, px[2].x);
  const float top = std::min(px[0].y, px[2].y), bottom = std::max(px[0].y, px[2].y);
  constexpr float kWhole = 4194304.0f;  // 2^22: whole numbers and their sums stay exact
  auto whole = [&](float v) { return std::fabs(v) <= kWhole && v == std::floor(v); };
  if (whole(left) && whole(right) && whole(top) && whole(bottom)) {
    FillPixelRows(left, top, right, bottom, c);
    return;
  }
  FillUprightConvex(px, c, false);
}

// Expects whole-numbered sides, as FillRect checks, so the casts lose nothing. Rows need no test
// of their own: if y1 is not above y0, the loop does not run.
void Canvas::FillPixelRows(float left, float top, float right, float bottom, const Color& c) {
  gfxdetail::SolidSource src = gfxdetail::MakeSolid(c, state_.alpha);
  const Rect& k = state_.clip;
  const int x0 = static_cast<int>(std::max(left, k.x)), x1 = static_cast<int>(std::min(right, k.Right()));
  const int y0 = static_cast<int>(std::max(top, k.y)), y1 = static_cast<int>(std::min(bottom, k.Bottom()));
  if (src.a == 0 || x1 <= x0) return;
  for (int y = y0; y < y1; ++y) src.BlendRun(target_->Row(y) + x0, x1 - x0, 1.0f);
}

int Canvas::SegmentsFor(float pixelRadius, float sweepDegrees) const {
  // Chord error below a fifth of a pixel.
  constexpr float kTolerance = 0.2f;
  // At least one segment per 45 degrees so tiny shapes keep their area.
  float sweep = std::fabs(sweepDegrees) * kDeg2Rad;
  // A full circle gets at least 8 segments and a quarter arc 2; the small subtraction stops
  // rounding error from adding one more.
  int least = std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 4) - 1e-3f)));
  if (!(pixelRadius > kTolerance)) return least;
  // A chord spanning angle s strays r * (1 - cos(s / 2)) from the arc, solved here for s. A radius
  // of 10 pixels gives about 0.40 radians, so a full circle takes 16 segments.
  float step = 2.0f * std::acos(1.0f - kTolerance / pixelRadius);
  int n = static_cast<int>(std::ceil(sweep / step));
  return std::clamp(n, least, 1024);
}

// Appends without clearing, so several arcs can be joined into one outline. Angles are in degrees,
// and the points come out in target pixels.
void Canvas::AppendEllipse(std::vector<Vec2>& out, Vec2 center, Vec2 radii, float rotationDegrees,
                           float start, float sweep, bool includeEnd) const {
  float pixelRadius = std::max(std::fabs(radii.x), std::fabs(radii.y)) * state_.transform.UniformScale();
  int n = SegmentsFor(pixelRadius, sweep);
  float rc = std::cos(rotationDegrees * kDeg2Rad), rs = std::sin(rotationDegrees * kDeg2Rad);
  // Chords cut inside the curve; pushing the points out a little keeps the enclosed area right.
  float step = std::fabs(sweep) * kDeg2Rad / static_cast<float>(n);
  // A sector's area goes with step and its triangle's with sin(step), so the radius grows by the
  // root of their ratio: about 1.054 for 8 segments. Tiny steps skip the division, which would
  // approach 0 / 0.
  float grow = step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
  radii = radii * grow;
  // A closed ellipse leaves out the end point, which would repeat the first; an open arc needs it
  // to reach its end.
  int count = includeEnd ? n + 1 : n;
  for (int i = 0; i < count; ++i) {
    float ang = (start + sweep * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
    float ex = std::cos(ang) * radii.x, ey = std::sin(ang) * radii.y;
    Vec2 p(center.x + ex * rc - ey * rs, center.y + ex * rs + ey * rc);
    out.push_back(state_.transform.Apply(p));
  }
}

void Canvas::FillEllipse(Vec2 center, Vec2 radii, const Color& c, float rotationDegrees) {
  if (!(radii.x > 0.0f && radii.y > 0.0f)) return;
  path_.clear();
  AppendEllipse(path_, center, radii, rotationDegrees, 0.0f, 360.0f, false);
  FillPixelPolygon(path_, c);
}

void Canvas::FillCircle(Vec2 center, float radius, const Color& c) {
  FillEllipse(center, {radius, radius}, c);
}

void Canvas::FillRoundedRect(const Rect& r, float radius, const Color& c) {
  if (r.Empty()) return;
  // A 100 by 20 rectangle with radius 30 gets 10, so opposite corners never overlap.
  radius = std::min(radius, 0.5f * std::min(r.w, r.h));
  if (!(radius * state_.transform.UniformScale() > 0.05f)) {
    FillRect(r, c);
    return;
  }
  path_.clear();
  Vec2 rr(radius, radius);
  // The arcs run top left, top right, bottom right, bottom left, all turning the same way; the
  // straight sides are simply the joins between them, so the order matters.
  AppendEllipse(path_, {r.x + radius, r.y + radius}, rr, 0, 180, 90, true);
  AppendEllipse(path_, {r.Right() - radius, r.y + radius}, rr, 0, 270, 90, true);
  AppendEllipse(path_, {r.Right() - radius, r.Bottom() - radius}, rr, 0, 0, 90, true);
  AppendEllipse(path_, {r.x + radius, r.Bottom() - radius}, rr, 0, 90, 90, true);
  const Affine2D& m = state_.transform;
  if (fastPaths_ && m.b == 0.0f && m.c == 0.0f)
    FillUprightConvex(path_, c, true);
  else
    FillPixelPolygon(path_, c);
}

void Canvas::FillSoftRoundedRect(const Rect& r, float radius, float softness, const Color& c) {
  if (r.Empty()) return;
  const float scale = state_.transform.UniformScale();
  // An edge no wider than one pixel is left to the ordinary antialiased shape. This also catches
  // zero, negative and NaN softness, before the division by softness below.
  if (!(softness * scale > 1.0f)) {
    FillRoundedRect(r, radius, c);
    return;
  }
  gfxdetail::SolidSource src = gfxdetail::MakeSolid(c, state_.alpha);
  if (src.a == 0) return;
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  // The fade is centred on the edge, so half of it lies outside the rectangle and the drawn area
  // grows by that much.
  const float half = 0.5f * softness;
  const Vec2 corners[4] = {{r.x - half, r.y - half},
                           {r.Right() + half, r.y - half},
                           {r.Right() + half, r.Bottom() + half},
                           {r.x - half, r.Bottom() + half}};
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = state_.transform.Apply(corners[i]);
  int x0, y0, x1, y1;
  if (!Window(px, 1.0f, state_.clip, x0, y0, x1, y1)) return;
  const Affine2D inv = state_.transform.Inverse();
  const Vec2 center = r.Center();
  const Vec2 inner(0.5f * r.w - radius, 0.5f * r.h - radius);
  const float invSoft = 1.0f / softness;
  Image& img = *target_;
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = img.Row(y);
    Vec2 p = inv.Apply({x0 + 0.5f, y + 0.5f}) - center;
    // Moving one pixel right changes the canvas position by the inverse's first axis, so the row
    // advances by adding it instead of applying the inverse again.
    const Vec2 step(inv.a, inv.b);
    for (int x = x0; x < x1; ++x, p += step) {
      // Signed distance to the rounded rectangle, canvas units, negative inside.
      float qx = std::fabs(p.x) - inner.x, qy = std::fabs(p.y) - inner.y;
      float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      // Outside the inner box the first term gives the distance and the second is zero; inside, it
      // is the other way round.
      float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
      // With softness 8, a distance of -4 gives 1, the edge 0.5 and +4 gives 0; the blend below
      // then smooths both ends of the ramp.
      float t = 0.5f - d * invSoft;
      if (t <= 0.0f) continue;
      if (t > 1.0f) t = 1.0f;
      src.Blend(row[x], t * t * (3.0f - 2.0f * t));
    }
  }
}

void Canvas::DrawImage(const Image& image, const Rect& dest, const ImageStyle& style) {
  const Vec2 quad[4] = {
      {dest.x, dest.y}, {dest.Right(), dest.y}, {dest.Right(), dest.Bottom()}, {dest.x, dest.Bottom()}};
  DrawImage(image, quad, style);
}

// Draws the picture on a parallelogram set by corners 0, 1 and 3; quad[2] is not read, and the
// fourth corner is derived from the others.
void Canvas::DrawImage(const Image& image, const Vec2 (&quad)[4], const ImageStyle& style) {
  if (image.Empty()) return;
  gfxdetail::SolidSource tint = gfxdetail::MakeSolid(style.tint, state_.alpha);
  if (tint.a == 0) return;
  // Source rectangle in whole pixels inside the picture.
  Rect whole(0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height()));
  Rect src = style.source ? Rect::Intersect(*style.source, whole) : whole;
  // The sampling limits widen to whole pixels while the mapping keeps the exact source: x = 2.5
  // with width 4 samples within 2 to 7 but still starts at 2.5.
  int sx0 = static_cast<int>(std::floor(src.x)), sy0 = static_cast<int>(std::floor(src.y));
  int sx1 = static_cast<int>(std::ceil(src.Right())), sy1 = static_cast<int>(std::ceil(src.Bottom()));
  if (sx1 <= sx0 || sy1 <= sy0) return;
  const Vec2 p0 = state_.transform.Apply(quad[0]);
  const Vec2 p1 = state_.transform.Apply(quad[1]);
  const Vec2 p3 = state_.transform.Apply(quad[3]);
  const Vec2 p2 = p1 + (p3 - p0);
  const Vec2 px[4] = {p0, p1, p2, p3};
  // (s, t) in the unit square -> pixels, and back.
  const Affine2D toPixels{p1.x - p0.x, p1.y - p0.y, p3.x - p0.x, p3.y - p0.y, p0.x, p0.y};
  // A quad squashed to a line or point covers nothing, and its mapping has no usable inverse.
  if (std::fabs(toPixels.Determinant()) < 1e-8f) return;
  const Affine2D toUnit = toPixels.Inverse();
  // Unit square -> source pixels, with flips, tiling and scrolling.
  const float srcW = src.w, srcH = src.h;
  const float repeat = style.repeatX;
  float ua = srcW * repeat, ub = src.x;
  if (style.scrollX != 0.0f)
    ub += srcW * (style.scrollX - std::floor(style.scrollX));  // whole repeats are no-ops
  // Mirrors by starting at the far end and walking back: source x 32 and width 16 turn from 32 to
  // 48 into 48 to 32.
  if (style.flipX) {
    ub += ua;
    ua = -ua;
  }
  float va = srcH, vb = src.y;
  if (style.flipY) {
    vb += va;
    va = -va;
  }
  gfxdetail::Sampler sampler;
  sampler.pixels = image.Pixels();
  sampler.stride = image.Width();
  sampler.sx0 = sx0;
  sampler.sy0 = sy0;
  sampler.sx1 = sx1;
  sampler.sy1 = sy1;
  sampler.wrapX = repeat != 1.0f || style.scrollX != 0.0f;

  int x0, y0, x1, y1;
  if (!Window(px, 0.0f, state_.clip, x0, y0, x1, y1)) return;
  CoverageRaster& raster = SharedRaster();
  raster.Begin(x0, y0, x1, y1);
  raster.AddLoop(px, 4);
  Image& img = *target_;
  raster.Resolve([&](int y, int x, const float* cov, int n, bool constant) {
    uint32_t* row = img.Row(y) + x;
    Vec2 st = toUnit.Apply({x + 0.5f, y + 0.5f});
    // Pixel centres lie at half positions, so taking off 0.5 makes the centre of source pixel 0
    // come out as coordinate 0.
    int32_t u = gfxdetail::Sampler::ToFixed(st.x * ua + ub - 0.5f);
    int32_t v = gfxdetail::Sampler::ToFixed(st.y * va + vb - 0.5f);
    // Along a run the source position advances by fixed-point additions; each run starts from a
    // fresh computation, so rounding error does not build up from run to run.
    const int32_t du = gfxdetail::Sampler::ToFixed(toUnit.a * ua),
                  dv = gfxdetail::Sampler::ToFixed(toUnit.b * va);
    for (int i = 0; i < n; ++i, u += du, v += dv) {
      uint32_t w = static_cast<uint32_t>(cov[constant ? 0 : i] * 255.0f + 0.5f);
      if (w == 0) continue;
      gfxdetail::BlendTinted(row[i], sampler.SampleFixed(u, v), tint, w);
    }
  });
}

}  // namespace engine
