// Thick lines are drawn with shortcuts (filled spans inside the line, exact distances only near its
// edges); the pixels must be exactly those of the plain definition kept here: every pixel near the
// line takes its nearest segment, by distance to that segment minus its half width there, for
// coverage, colour and texture coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../../engine/src/gfx/Paint.h"
#include "engine/gfx/Canvas.h"

namespace engine {
namespace {

// One corner of the line in target pixels: position p, half width r, colour c, and s, the length
// walked from the start of the line. Colour, width and s are filled in after repeated points are
// gone.
struct StrokeVertex {
  Vec2 p;
  float r;
  Color c;
  float s;
};

// The best segment found so far for one pixel. It counts only while gen equals the current
// generation. d is the signed distance to the line's edge, negative inside; t runs from 0 to 1
// along segment seg; side runs from -1 to 1 across the width.
struct StrokeCell {
  uint32_t gen = 0;
  float d = 0;
  int seg = 0;
  float t = 0;
  float side = 0;
};

struct Scratch {
  std::vector<StrokeVertex> verts;
  std::vector<StrokeCell> cells;
  std::vector<int> rowMin, rowMax;
  uint32_t gen = 0;
};

// Every pixel of the window is measured against every segment that can reach it.
void ReferenceStroke(Image& target, const Affine2D& xf, const Rect& clipRect, float alpha,
                     std::span<const Vec2> points, const StrokeStyle& st) {
  // Written as !(width > 0) so that a NaN width is turned away too.
  if (points.empty() || !(st.width > 0.0f) || clipRect.Empty()) return;
  const float scale = xf.UniformScale();
  if (!(scale > 0.0f)) return;
  Scratch scratch;
  Scratch& k = scratch;
  std::vector<StrokeVertex>& v = k.verts;
  v.clear();
  // Pixel positions without repeated points; `source` remembers which input point each one is.
  std::vector<size_t> source;
  source.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    Vec2 p = xf.Apply(points[i]);
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) continue;
    // The limit is a squared length: points closer than 0.0001 pixel to the last kept one are
    // dropped, since such a segment has no usable direction.
    if (!v.empty() && (p - v.back().p).SqrLength() < 1e-8f) continue;
    v.push_back({p, 0, {}, 0});
    source.push_back(i);
  }
  if (v.empty()) return;
  bool closed = st.closed && v.size() >= 3;
  // A caller may already have repeated the first point at the end. Dropping it before the first
  // vertex is appended below leaves exactly one closing segment.
  if (closed && (v.front().p - v.back().p).SqrLength() < 1e-8f) {
    v.pop_back();
    source.pop_back();
  }
  if (closed) {
    v.push_back(v.front());
    source.push_back(source.front());
  }
  // Runs after the closing vertex is added, so the total includes the closing segment and the copy
  // gets its own s instead of the first vertex's 0.
  for (size_t i = 1; i < v.size(); ++i) v[i].s = v[i - 1].s + Vec2::Distance(v[i].p, v[i - 1].p);
  const float total = v.back().s;
  const bool perVertexColor = st.vertexColors.size() == points.size();
  const bool perVertexWidth = st.vertexWidths.size() == points.size();
  float rmax = 0.0f;
  for (size_t i = 0; i < v.size(); ++i) {
    // Fraction of the whole length. A dot has total 0 and stays at 0 instead of dividing by zero.
    float t = total > 0.0f ? v[i].s / total : 0.0f;
    float w = st.width;
    // Indexed through source, because dropped points would otherwise shift the caller's widths and
    // colours onto the wrong vertices.
    if (perVertexWidth) w *= st.vertexWidths[source[i]];
    if (st.widthCurve) w *= st.widthCurve(t);
    // Half the width, in pixels: width 14 at scale 1 gives 7. Negative products become 0.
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
  // The closing vertex sits on the first one but ends the gradient, so it gets the end colour
  // exactly, without relying on Lerp at t = 1.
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
  const Rect& clip = clipRect;
  // Soft edges reach half a pixel past the half width; a full pixel leaves room for them.
  const float pad = rmax + 1.0f;
  // The limits are applied while the values are still floats, so points far outside the picture do
  // not overflow the conversion to int.
  int x0 = static_cast<int>(std::max(clip.x, std::floor(mnx - pad)));
  int y0 = static_cast<int>(std::max(clip.y, std::floor(mny - pad)));
  int x1 = static_cast<int>(std::min(clip.Right(), std::ceil(mxx + pad)));
  int y1 = static_cast<int>(std::min(clip.Bottom(), std::ceil(mxy + pad)));
  if (x1 <= x0 || y1 <= y0) return;
  const int bw = x1 - x0, bh = y1 - y0;
  const size_t cellCount = static_cast<size_t>(bw) * bh;
  if (k.cells.size() < cellCount) k.cells.resize(cellCount);
  // Fresh cells carry generation 0 and the first stroke uses 1, so untouched cells never look
  // written.
  if (++k.gen == 0) {  // generation wrapped: forget every stale cell
    std::fill(k.cells.begin(), k.cells.end(), StrokeCell{});
    k.gen = 1;
  }
  const uint32_t gen = k.gen;
  // Starting with a minimum of bw and a maximum of -1 marks a row as empty; the compositing loop
  // skips rows where minimum exceeds maximum.
  k.rowMin.assign(bh, bw);
  k.rowMax.assign(bh, -1);

  const bool butt = st.cap == LineCap::Butt && !closed;
  if (butt && v.size() == 1) return;  // a lone point has no direction to cut a butt end along
  // A lone point still gets one pass, as a segment of length zero whose two ends are the same
  // vertex; that draws a round dot.
  const int segCount = std::max<int>(1, static_cast<int>(v.size()) - 1);
  for (int si = 0; si < segCount; ++si) {
    const StrokeVertex& a = v[si];
    const StrokeVertex& b = v.size() > 1 ? v[si + 1] : v[si];
    const Vec2 ab = b.p - a.p;
    const float len2 = ab.SqrLength();
    const float len = std::sqrt(len2);
    const Vec2 dirU = len > 0.0f ? ab / len : Vec2(1, 0);
    // Coverage falls to 0 half a pixel outside the edge, so nothing further away than this can be
    // touched.
    const float reach = std::max(a.r, b.r) + 0.5f;
    const bool buttStart = butt && si == 0, buttEnd = butt && si == segCount - 1;
    // Clamped as floats first: a huge or broken stroke must not overflow the conversion.
    auto clampRow = [&](float f) {
      // std::clamp would pass NaN through. Returning y1 for it makes both row limits equal, so a
      // broken segment draws no rows.
      return std::isnan(f) ? static_cast<float>(y1)
                           : std::clamp(f, static_cast<float>(y0), static_cast<float>(y1));
    };
    auto clampCol = [&](float f) {
      return std::isnan(f) ? static_cast<float>(x1)
                           : std::clamp(f, static_cast<float>(x0), static_cast<float>(x1));
    };
    int ys = static_cast<int>(std::floor(clampRow(std::min(a.p.y, b.p.y) - reach)));
    int ye = static_cast<int>(std::ceil(clampRow(std::max(a.p.y, b.p.y) + reach)));
    for (int y = ys; y < ye; ++y) {
      const float yc = y + 0.5f;
      // Part of the segment within `reach` of this row, then its x extent.
      float t0 = 0.0f, t1 = 1.0f;
      // Solves for the stretch of the segment whose y is within reach of the row. With y going
      // from 10 to 50, reach 5 and yc = 20.5, t runs from 5.5 / 40 = 0.1375 to 15.5 / 40 = 0.3875.
      // Nearly level segments skip the division and are taken whole or not at all.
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
      if (xs >= xe) continue;
      const int ry = y - y0;
      // Shifted by -x0 so that the loop below can index the row with the target's own x.
      StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw - x0;
      bool any = false;
      for (int x = xs; x < xe; ++x) {
        const Vec2 ap(x + 0.5f - a.p.x, yc - a.p.y);
        const float along = Vec2::Dot(ap, dirU);
        float t = len > 0.0f ? along / len : 0.0f;
        float outside = 0.0f;  // how far past a butt end, pixels
        // Before the start or past the end, t is held at the nearest end. Only a butt cap at the
        // line's own ends records the overshoot: with length 10 and along 12, outside is 2. Inner
        // joints stay round.
        if (t < 0.0f) {
          if (buttStart) outside = -along;
          t = 0.0f;
        } else if (t > 1.0f) {
          if (buttEnd) outside = along - len;
          t = 1.0f;
        }
        const float r = a.r + (b.r - a.r) * t;
        const float cross = Vec2::Cross(dirU, ap);
        float d;
        if (outside > 0.0f) {
          // The larger of the distance past the side and the distance past the cut gives a
          // straight, square end.
          d = std::max(std::fabs(cross) - r, outside);
        } else {
          const Vec2 off = ap - ab * t;
          // Distance to the nearest point of the segment minus the half width there: 7.25 pixels
          // away with r = 7 gives d = 0.25, and later a coverage of 0.25.
          d = off.Length() - r;
        }
        if (d >= 0.5f) continue;
        StrokeCell& cell = row[x];
        // The smaller d wins and a tie keeps the earlier segment, which decides colour and texture
        // at joints. As each pixel holds a single winner, a see-through line is blended only once
        // where it crosses itself.
        if (cell.gen == gen && cell.d <= d) continue;
        cell.gen = gen;
        cell.d = d;
        cell.seg = si;
        cell.t = t;
        // A zero half width has no sides; 0 puts the pixel on the centre line and avoids the
        // division.
        cell.side = r > 0.0f ? std::clamp(cross / r, -1.0f, 1.0f) : 0.0f;
        any = true;
      }
      if (any) {
        // Widens the row to the whole scanned span, including pixels that were not hit. The
        // generation check while compositing sorts those out.
        k.rowMin[ry] = std::min(k.rowMin[ry], xs - x0);
        k.rowMax[ry] = std::max(k.rowMax[ry], xe - 1 - x0);
      }
    }
  }

  // Composite.
  const bool varying = perVertexColor || st.endColor.has_value();
  // Used for the whole line when its colour is constant; otherwise each pixel mixes its own colour
  // from its segment's ends.
  gfxdetail::SolidSource solid = gfxdetail::MakeSolid(st.color, alpha);
  const Image* tex = st.texture && !st.texture->Empty() ? st.texture : nullptr;
  gfxdetail::Sampler sampler;
  float texU = 0.0f;
  if (tex) {
    sampler.pixels = tex->Pixels();
    sampler.stride = tex->Width();
    sampler.sx1 = tex->Width();
    sampler.sy1 = tex->Height();
    // The texture repeats along the line. texU is texture pixels per unit of line length, and a
    // length of 0 or less pins u to 0.
    sampler.wrapX = true;
    texU = st.textureLength > 0.0f ? static_cast<float>(tex->Width()) / st.textureLength : 0.0f;
  }
  Image& img = target;
  for (int ry = 0; ry < bh; ++ry) {
    if (k.rowMin[ry] > k.rowMax[ry]) continue;
    uint32_t* out = img.Row(ry + y0) + x0;
    const StrokeCell* row = k.cells.data() + static_cast<size_t>(ry) * bw;
    for (int x = k.rowMin[ry]; x <= k.rowMax[ry]; ++x) {
      const StrokeCell& cell = row[x];
      if (cell.gen != gen) continue;
      // Half a pixel or more inside the edge gives full coverage, the edge itself 0.5, and half a
      // pixel outside none.
      float cov = 0.5f - cell.d;
      if (cov <= 0.0f) continue;
      if (cov > 1.0f) cov = 1.0f;
      gfxdetail::SolidSource src = solid;
      if (varying) {
        const StrokeVertex& a = v[cell.seg];
        // The dot has one vertex and no seg + 1, so the index is held at the last vertex.
        const StrokeVertex& b = v[std::min<size_t>(cell.seg + 1, v.size() - 1)];
        src = gfxdetail::MakeSolid(Color::Lerp(a.c, b.c, cell.t), alpha);
      }
      if (!tex) {
        src.Blend(out[x], cov);
        continue;
      }
      const StrokeVertex& a = v[cell.seg];
      const StrokeVertex& b = v[std::min<size_t>(cell.seg + 1, v.size() - 1)];
      // Divided by scale to return to the caller's units, so the pattern grows with the transform.
      // In the texture case, s = 1 with offset 2.5, length 7 and a 4-pixel-wide texture gives u =
      // 3.5 * 4 / 7 = 2.
      float s = (a.s + (b.s - a.s) * cell.t) / scale;
      float u = (s + st.textureOffset) * texU;
      // Maps side from -1..1 to 0..height, so the centre line samples the texture's middle.
      float vv = (0.5f + 0.5f * cell.side) * static_cast<float>(tex->Height());
      gfxdetail::BlendTinted(out[x], sampler.Sample(u, vv), src, static_cast<uint32_t>(cov * 255.0f + 0.5f));
    }
  }
}

// One line to draw. The default clip covers the whole 96x80 picture and has to match the size made
// by Backdrop and walked by ExpectSamePixels.
struct Case {
  std::string name;
  std::vector<Vec2> points;
  StrokeStyle style;
  Affine2D transform = Affine2D::Identity();
  Rect clip{0, 0, 96, 80};
  float alpha = 1.0f;
};

// Opaque pixels with a band of translucent and clear ones, so both blends are exercised.
Image Backdrop() {
  Image img(96, 80);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      // Alpha is 255 above y = 60, climbs from 0 to 190 with x in the next ten rows, and is 0
      // below them.
      const uint8_t a = y < 60 ? 255 : (y < 70 ? static_cast<uint8_t>(x * 2) : 0);
      img.Set(x, y, {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 90, a});
    }
  return img;
}

void ExpectSamePixels(const Case& c) {
  Image expected = Backdrop(), actual = Backdrop();
  Canvas canvas(actual);
  canvas.SetTransform(c.transform);
  canvas.SetClip(c.clip);
  canvas.SetAlpha(c.alpha);
  // Transform, clip and alpha are read back from the canvas, so both drawings start from the state
  // the canvas really holds.
  ReferenceStroke(expected, canvas.Transform(), canvas.Clip(), canvas.Alpha(), c.points, c.style);
  canvas.StrokePolyline(c.points, c.style);
  // Raw pixel values are compared without tolerance. All differences are counted, but only the
  // first position is kept for the message.
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 96; ++x)
      if (expected.Row(y)[x] != actual.Row(y)[x] && differ++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(differ, 0) << c.name << ": first at (" << firstX << ", " << firstY << ")";
}

TEST(StrokeMatch, ChosenLinesGiveThePlainDefinitionsPixels) {
  static const Color kGreen{0.1f, 0.8f, 0.3f, 1.0f};
  static const Color kSeeThrough{0.9f, 0.2f, 0.4f, 0.55f};
  static const Color kColors[4] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 0, 0.8f}};
  // Factors on the style's width. With width 18 the full widths are 18, 3.6, 28.8 and 0, so the
  // line swells and then ends in a point. The count must equal the number of points, or the
  // reference ignores them.
  static const float kWidths[4] = {1.0f, 0.2f, 1.6f, 0.0f};
  static Image texture(4, 3);
  for (int i = 0; i < 12; ++i) texture.Set(i % 4, i / 4, {static_cast<uint8_t>(i * 20), 200, 40, 255});
  auto style = [](float width, Color color) {
    StrokeStyle s;
    s.width = width;
    s.color = color;
    return s;
  };
  // The step from (60, 20) to (62, 21) is shorter than most of the widths used, so neighbouring
  // segments compete for the same pixels.
  const std::vector<Vec2> zigzag{{8, 40}, {30, 12}, {34, 66}, {60, 20}, {62, 21}, {88, 50}};
  std::vector<Case> cases;
  cases.push_back({"thick opaque zigzag", zigzag, style(14, kGreen)});
  cases.push_back({"thick see-through zigzag", zigzag, style(14, kSeeThrough)});
  cases.push_back({"hairline", zigzag, style(0.6f, kGreen)});
  cases.push_back({"one pixel", zigzag, style(1.0f, kSeeThrough)});
  cases.push_back({"a dot", {{40.3f, 30.7f}}, style(17, kGreen)});
  cases.push_back({"horizontal and vertical", {{10, 10.5f}, {80, 10.5f}, {80, 70}}, style(9, kGreen)});
  cases.push_back({"back over itself", {{10, 32}, {84, 32}, {12, 33}}, style(10, kSeeThrough)});
  Case butt{"butt caps", zigzag, style(12, kGreen)};
  butt.style.cap = LineCap::Butt;
  cases.push_back(butt);
  Case closed{"closed", {{20, 20}, {70, 15}, {60, 60}, {25, 55}}, style(8, kSeeThrough)};
  closed.style.closed = true;
  cases.push_back(closed);
  Case tapered{"width curve", zigzag, style(16, kGreen)};
  // Narrows width 16 to 1.6 at the end, a half width going from 8 to 0.8.
  tapered.style.widthCurve = [](float t) { return 1.0f - 0.9f * t; };
  cases.push_back(tapered);
  Case widths{"vertex widths", {{10, 20}, {40, 60}, {70, 20}, {90, 60}}, style(18, kGreen)};
  widths.style.vertexWidths = kWidths;
  cases.push_back(widths);
  Case gradient{"gradient", zigzag, style(12, kGreen)};
  gradient.style.endColor = kSeeThrough;
  cases.push_back(gradient);
  Case colors{"vertex colours", {{10, 20}, {40, 60}, {70, 20}, {90, 60}}, style(12, kGreen)};
  colors.style.vertexColors = kColors;
  cases.push_back(colors);
  Case textured{"texture", zigzag, style(14, kSeeThrough)};
  textured.style.texture = &texture;
  textured.style.textureLength = 7;
  textured.style.textureOffset = 2.5f;
  cases.push_back(textured);
  Case turned{"under a transform", zigzag, style(5, kGreen)};
  // Reads from right to left: move the picture's centre (48, 40) to the origin, scale, turn, and
  // move it back, so the line stays in view.
  turned.transform = Affine2D::Translation({48, 40}) * Affine2D::Rotation(33) *
                     Affine2D::Scaling({1.7f, 1.7f}) * Affine2D::Translation({-48, -40});
  cases.push_back(turned);
  Case clipped{"clipped and faded", zigzag, style(14, kGreen)};
  clipped.clip = {21.5f, 9, 40, 47};
  clipped.alpha = 0.6f;
  cases.push_back(clipped);
  cases.push_back({"far outside the picture", {{-5000, -3000}, {48, 40}, {9000, 41}}, style(20, kGreen)});
  // A half width of 200 covers the entire picture, so every pixel lies deep inside the line.
  cases.push_back({"huge width", {{30, 30}, {60, 50}}, style(400, kSeeThrough)});
  for (const Case& c : cases) ExpectSamePixels(c);
}

TEST(StrokeMatch, RandomLinesGiveThePlainDefinitionsPixels) {
  // A fixed seed repeats the same lines on every run with the same standard library. Adding or
  // reordering a draw changes all the trials after it.
  std::mt19937 rng(18);
  std::uniform_real_distribution<float> x(-10, 106), y(-10, 90), unit(0, 1);
  std::uniform_int_distribution<int> count(1, 24);
  // One slot per trial, kept outside the loop, so the data handed to a style stays in place while
  // its line is drawn.
  std::vector<std::vector<Color>> colors(300);
  std::vector<std::vector<float>> widths(300);
  for (int trial = 0; trial < 300; ++trial) {
    Case c;
    c.name = "random line " + std::to_string(trial);
    const int n = count(rng);
    // Short steps (a finger's path) or far jumps.
    const float step = unit(rng) < 0.6f ? 2 + 10 * unit(rng) : 60;
    Vec2 p(x(rng), y(rng));
    for (int i = 0; i < n; ++i) {
      c.points.push_back(p);
      p += Vec2(step * (unit(rng) * 2 - 1), step * (unit(rng) * 2 - 1));
    }
    // About a fifth of the lines are thin, 0.3 to 2.3 wide, where hardly any pixel is fully
    // inside; the others are 2 to 32 wide.
    c.style.width = unit(rng) < 0.2f ? 0.3f + unit(rng) * 2 : 2 + unit(rng) * 30;
    c.style.color = {unit(rng), unit(rng), unit(rng), unit(rng) < 0.5f ? 1.0f : unit(rng)};
    c.style.cap = unit(rng) < 0.3f ? LineCap::Butt : LineCap::Round;
    c.style.closed = unit(rng) < 0.15f;
    if (unit(rng) < 0.15f) c.style.endColor = Color{unit(rng), unit(rng), unit(rng), 1};
    if (unit(rng) < 0.15f) {
      for (int i = 0; i < n; ++i) widths[trial].push_back(unit(rng) * 1.5f);
      c.style.vertexWidths = widths[trial];
    }
    if (unit(rng) < 0.1f) {
      for (int i = 0; i < n; ++i) colors[trial].push_back({unit(rng), unit(rng), unit(rng), unit(rng)});
      c.style.vertexColors = colors[trial];
    }
    if (unit(rng) < 0.1f) c.alpha = unit(rng);
    // The two scale factors are drawn separately, so points may be stretched unevenly while the
    // reference still takes its widths from the single UniformScale value.
    if (unit(rng) < 0.2f)
      c.transform =
          Affine2D::Rotation(360 * unit(rng)) * Affine2D::Scaling({0.5f + unit(rng), 0.5f + unit(rng)});
    ExpectSamePixels(c);
  }
}

}  // namespace
}  // namespace engine
