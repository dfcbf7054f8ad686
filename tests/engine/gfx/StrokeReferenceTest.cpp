// Thick lines against their definition, measured the slow way: every pixel of the picture against
// every segment of the line, in double precision, with nothing taken from the stroker or the
// blending code. The definition:
// - the points go through the transform; a point that is not finite, or lies within 1e-4 pixels of
//   the point kept before it, is dropped (vertex widths and colours still follow the input's index);
//   a closed line needs three kept points: a last point on the first one is dropped and the first
//   one is repeated at the end;
// - at a point, the half width is width * its vertex width * widthCurve(arc length fraction) *
//   scale / 2 (scale: sqrt of the transform's |determinant|), and the colour is its vertex colour,
//   else color blended to endColor by arc length fraction;
// - each pixel centre takes the segment with the least distance minus the half width at the
//   segment's nearest point (t = 0..1 along it); past a butt end the distance is the larger of the
//   overshoot along the segment and the distance across it minus the half width; coverage is
//   0.5 - distance, limited to 0..1;
// - the colour (and the texture's u from the arc length in canvas units plus the offset, v from the
//   side across the half width) comes from that segment at t; the colour is blended source-over
//   onto the straight-alpha picture.
// Tolerances: each premultiplied channel and the alpha within 2 of 255 (8-bit colours and coverage,
// rounded divides), 3 with a texture (its bilinear weights are 8-bit too); where other segments lie
// within 1e-3 pixels of the least distance, any of their colours is accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/gfx/Canvas.h"

namespace engine {
namespace {

constexpr int kW = 96, kH = 80;
constexpr double kTolerance = 2.0;  // of 255, per premultiplied channel and alpha
constexpr double kTextureTolerance = 3.0;
constexpr double kTieDistance = 1e-3;  // pixels

struct Rgba {
  double r, g, b, a;  // 0..1, straight
};

struct LinePoint {
  double x, y;  // pixels
  double r;     // half width, pixels
  double s;     // arc length from the start, pixels
  Rgba c;
};

struct Line {
  std::vector<LinePoint> pts;
  bool butt = false;
  double scale = 1;
};

Rgba Straight(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

Line Define(std::span<const Vec2> points, const StrokeStyle& st, const Affine2D& m) {
  Line line;
  line.scale = std::sqrt(std::fabs(double(m.a) * m.d - double(m.b) * m.c));
  std::vector<size_t> index;
  for (size_t i = 0; i < points.size(); ++i) {
    const double x = double(m.a) * points[i].x + double(m.c) * points[i].y + m.tx;
    const double y = double(m.b) * points[i].x + double(m.d) * points[i].y + m.ty;
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!line.pts.empty() && std::hypot(x - line.pts.back().x, y - line.pts.back().y) < 1e-4) continue;
    line.pts.push_back({x, y, 0, 0, {}});
    index.push_back(i);
  }
  if (line.pts.empty()) return line;
  const bool closed = st.closed && line.pts.size() >= 3;
  if (closed) {
    if (std::hypot(line.pts.front().x - line.pts.back().x, line.pts.front().y - line.pts.back().y) < 1e-4) {
      line.pts.pop_back();
      index.pop_back();
    }
    line.pts.push_back(line.pts.front());
    index.push_back(index.front());
  }
  for (size_t i = 1; i < line.pts.size(); ++i)
    line.pts[i].s = line.pts[i - 1].s + std::hypot(line.pts[i].x - line.pts[i - 1].x, line.pts[i].y - line.pts[i - 1].y);
  const double total = line.pts.back().s;
  for (size_t i = 0; i < line.pts.size(); ++i) {
    LinePoint& p = line.pts[i];
    const double f = total > 0 ? p.s / total : 0;
    double w = st.width;
    if (st.vertexWidths.size() == points.size()) w *= st.vertexWidths[index[i]];
    if (st.widthCurve) w *= st.widthCurve(static_cast<float>(f));
    p.r = std::max(0.0, 0.5 * w * line.scale);
    if (st.vertexColors.size() == points.size()) {
      p.c = Straight(st.vertexColors[index[i]]);
    } else if (st.endColor) {
      const Rgba a = Straight(st.color), b = Straight(*st.endColor);
      p.c = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    } else {
      p.c = Straight(st.color);
    }
  }
  line.butt = st.cap == LineCap::Butt && !closed;
  if (line.butt && line.pts.size() == 1) line.pts.clear();  // a lone point has no direction for a butt end
  return line;
}

struct Nearest {
  double d;
  int seg;
  double t, side;
};

// One segment's distance at a pixel centre.
Nearest Measure(const Line& line, int k, double cx, double cy) {
  const int n = static_cast<int>(line.pts.size());
  const int segs = std::max(1, n - 1);
  const LinePoint& a = line.pts[k];
  const LinePoint& b = n > 1 ? line.pts[k + 1] : a;
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  const double px = cx - a.x, py = cy - a.y;
  const double raw = len > 0 ? (px * dx + py * dy) / (len * len) : 0;
  const double t = std::clamp(raw, 0.0, 1.0);
  const double r = a.r + (b.r - a.r) * t;
  const double across = len > 0 ? (dx * py - dy * px) / len : py;
  const bool pastStart = line.butt && k == 0 && raw < 0, pastEnd = line.butt && k == segs - 1 && raw > 1;
  double d;
  if (pastStart || pastEnd) {
    const double over = pastStart ? -raw * len : (raw - 1) * len;
    d = std::max(std::fabs(across) - r, over);
  } else {
    const double ox = px - dx * t, oy = py - dy * t;
    d = std::sqrt(ox * ox + oy * oy) - r;
  }
  return {d, k, t, r > 0 ? std::clamp(across / r, -1.0, 1.0) : 0.0};
}

int SegmentCount(const Line& line) {
  return line.pts.empty() ? 0 : std::max(1, static_cast<int>(line.pts.size()) - 1);
}

Rgba Texel(const Image& img, int x, int y) {
  const Rgba8 p = img.Get(x, y);
  const double a = p.a / 255.0;
  return {p.r / 255.0 * a, p.g / 255.0 * a, p.b / 255.0 * a, a};  // premultiplied
}

// Bilinear, premultiplied; texel centres at +0.5, wrapping across, clamped down.
Rgba Sample(const Image& img, double u, double v) {
  const int w = img.Width(), h = img.Height();
  const double fu = u - 0.5, fv = v - 0.5;
  const double iu = std::floor(fu), iv = std::floor(fv), wu = fu - iu, wv = fv - iv;
  auto wrap = [w](double x) { return static_cast<int>(x - w * std::floor(x / w)); };
  auto clampY = [h](double y) { return static_cast<int>(std::clamp(y, 0.0, h - 1.0)); };
  const int x0 = wrap(iu), x1 = wrap(iu + 1), y0 = clampY(iv), y1 = clampY(iv + 1);
  const Rgba p00 = Texel(img, x0, y0), p10 = Texel(img, x1, y0), p01 = Texel(img, x0, y1), p11 = Texel(img, x1, y1);
  auto mix = [&](double Rgba::*ch) {
    return (p00.*ch * (1 - wu) + p10.*ch * wu) * (1 - wv) + (p01.*ch * (1 - wu) + p11.*ch * wu) * wv;
  };
  return {mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
}

// The premultiplied source (0..1) the segment gives at this pixel, for coverage `cov`.
Rgba Source(const Line& line, const StrokeStyle& st, float alpha, const Nearest& n, double cov) {
  const int last = static_cast<int>(line.pts.size()) - 1;
  const LinePoint& a = line.pts[n.seg];
  const LinePoint& b = line.pts[std::min(n.seg + 1, last)];
  const Rgba c{a.c.r + (b.c.r - a.c.r) * n.t, a.c.g + (b.c.g - a.c.g) * n.t, a.c.b + (b.c.b - a.c.b) * n.t,
               a.c.a + (b.c.a - a.c.a) * n.t};
  const double k = std::clamp(c.a * alpha, 0.0, 1.0) * cov;
  Rgba s{std::clamp(c.r, 0.0, 1.0) * k, std::clamp(c.g, 0.0, 1.0) * k, std::clamp(c.b, 0.0, 1.0) * k, k};
  if (st.texture && !st.texture->Empty()) {
    const Image& tex = *st.texture;
    const double arc = (a.s + (b.s - a.s) * n.t) / line.scale;
    const double u = st.textureLength > 0 ? (arc + st.textureOffset) * tex.Width() / st.textureLength : 0;
    const Rgba p = Sample(tex, u, (0.5 + 0.5 * n.side) * tex.Height());
    s = {s.r * p.r, s.g * p.g, s.b * p.b, s.a * p.a};
  }
  return s;
}

struct Case {
  std::string name;
  std::vector<Vec2> points;
  StrokeStyle style;
  Affine2D transform = Affine2D::Identity();
  Rect clip{0, 0, kW, kH};
  float alpha = 1.0f;
};

// Opaque pixels with a band of translucent and clear ones, so every kind of blend is met.
Image Backdrop() {
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t a = y < 60 ? 255 : (y < 70 ? static_cast<uint8_t>(x * 2) : 0);
      img.Set(x, y, {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 90, a});
    }
  return img;
}

// Premultiplied channels and alpha, 0..255.
Rgba Premultiplied(Rgba8 p) {
  const double a = p.a / 255.0;
  return {p.r * a, p.g * a, p.b * a, static_cast<double>(p.a)};
}

void ExpectDefinedPixels(const Case& c) {
  const Image before = Backdrop();
  Image actual = Backdrop();
  Canvas canvas(actual);
  canvas.SetTransform(c.transform);
  canvas.SetClip(c.clip);
  canvas.SetAlpha(c.alpha);
  canvas.StrokePolyline(c.points, c.style);

  const Line line = Define(c.points, c.style, c.transform);
  // The clip snaps outwards to whole pixels.
  const int cx0 = std::max(0, static_cast<int>(std::floor(c.clip.x)));
  const int cy0 = std::max(0, static_cast<int>(std::floor(c.clip.y)));
  const int cx1 = std::min(kW, static_cast<int>(std::ceil(c.clip.Right())));
  const int cy1 = std::min(kH, static_cast<int>(std::ceil(c.clip.Bottom())));
  const bool drawn = c.style.width > 0 && line.scale > 0;
  const int segs = SegmentCount(line);
  // No pixel centre farther than the widest half width and 1 from every point can be covered (a
  // butt end's corner reaches 0.21 past the half width and 0.5): those are only checked to be as
  // they were.
  double rmax = 0, bx0 = 1e30, by0 = 1e30, bx1 = -1e30, by1 = -1e30;
  for (const LinePoint& p : line.pts) {
    rmax = std::max(rmax, p.r);
    bx0 = std::min(bx0, p.x), by0 = std::min(by0, p.y), bx1 = std::max(bx1, p.x), by1 = std::max(by1, p.y);
  }
  const double pad = rmax + 1.0;
  const bool textured = c.style.texture && !c.style.texture->Empty();
  const double tolerance = textured ? kTextureTolerance : kTolerance;
  int wrong = 0;
  std::string first;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Rgba8 got = actual.Get(x, y), old = before.Get(x, y);
      const double px = x + 0.5, py = y + 0.5;
      const bool inClip = drawn && x >= cx0 && x < cx1 && y >= cy0 && y < cy1 && px > bx0 - pad &&
                          px < bx1 + pad && py > by0 - pad && py < by1 + pad;
      double least = std::numeric_limits<double>::infinity();
      for (int k = 0; inClip && k < segs; ++k) least = std::min(least, Measure(line, k, px, py).d);
      const double cov = std::clamp(0.5 - least, 0.0, 1.0);
      const Rgba d = Premultiplied(old), g = Premultiplied(got);
      Rgba want = d;
      auto matches = [&](const Rgba& s) {
        want = {255 * s.r + d.r * (1 - s.a), 255 * s.g + d.g * (1 - s.a), 255 * s.b + d.b * (1 - s.a),
                255 * s.a + d.a * (1 - s.a)};
        return std::fabs(g.r - want.r) <= tolerance && std::fabs(g.g - want.g) <= tolerance &&
               std::fabs(g.b - want.b) <= tolerance && std::fabs(g.a - want.a) <= tolerance;
      };
      bool ok = cov == 0.0 && matches({0, 0, 0, 0});
      for (int k = 0; !ok && cov > 0.0 && k < segs; ++k) {
        const Nearest n = Measure(line, k, px, py);
        if (n.d <= least + kTieDistance) ok = matches(Source(line, c.style, c.alpha, n, cov));
      }
      if (!ok && wrong++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") premultiplied " + std::to_string(g.r) +
                " " + std::to_string(g.g) + " " + std::to_string(g.b) + " " + std::to_string(g.a) + ", defined " +
                std::to_string(want.r) + " " + std::to_string(want.g) + " " + std::to_string(want.b) + " " +
                std::to_string(want.a) + ", coverage " + std::to_string(cov);
    }
  EXPECT_EQ(wrong, 0) << c.name << ": first at " << first;
}

StrokeStyle Style(float width, Color color) {
  StrokeStyle s;
  s.width = width;
  s.color = color;
  return s;
}

TEST(StrokeReference, ChosenLinesGiveTheDefinedPixels) {
  static const Color kGreen{0.1f, 0.8f, 0.3f, 1.0f};
  static const Color kSeeThrough{0.9f, 0.2f, 0.4f, 0.55f};
  static const Color kColors[4] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 0, 0.8f}};
  static const float kWidths[4] = {1.0f, 0.2f, 1.6f, 0.0f};
  static const Color kColors6[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  static const float kWidths6[6] = {0.3f, 0.6f, 1.5f, 1.0f, 0.4f, 1.8f};
  static Image texture(4, 3);
  for (int i = 0; i < 12; ++i) texture.Set(i % 4, i / 4, {static_cast<uint8_t>(i * 20), 200, 40, 255});
  const std::vector<Vec2> zigzag{{8, 40}, {30, 12}, {34, 66}, {60, 20}, {62, 21}, {88, 50}};
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Case> cases;
  cases.push_back({"thick opaque zigzag", zigzag, Style(14, kGreen)});
  cases.push_back({"thick see-through zigzag", zigzag, Style(14, kSeeThrough)});
  cases.push_back({"hairline", zigzag, Style(0.6f, kGreen)});
  cases.push_back({"one pixel", zigzag, Style(1.0f, kSeeThrough)});
  cases.push_back({"a dot", {{40.3f, 30.7f}}, Style(17, kGreen)});
  cases.push_back({"horizontal and vertical", {{10, 10.5f}, {80, 10.5f}, {80, 70}}, Style(9, kGreen)});
  cases.push_back({"back over itself", {{10, 32}, {84, 32}, {12, 33}}, Style(10, kSeeThrough)});
  Case butt{"butt caps", zigzag, Style(12, kGreen)};
  butt.style.cap = LineCap::Butt;
  cases.push_back(butt);
  Case closed{"closed", {{20, 20}, {70, 15}, {60, 60}, {25, 55}}, Style(8, kSeeThrough)};
  closed.style.closed = true;
  cases.push_back(closed);
  // Its last point is its first: no segment of length zero, and the gradient still runs once round.
  Case loop{"closed on its first point, gradient", {{20, 20}, {70, 15}, {60, 60}, {25, 55}, {20, 20}},
            Style(9, kGreen)};
  loop.style.closed = true;
  loop.style.endColor = Color{0.9f, 0.1f, 0.7f, 1};
  cases.push_back(loop);
  Case tapered{"width curve", zigzag, Style(16, kGreen)};
  tapered.style.widthCurve = [](float t) { return 1.0f - 0.9f * t; };
  cases.push_back(tapered);
  Case closedTaper{"closed with a width curve", {{20, 20}, {70, 15}, {60, 60}, {25, 55}}, Style(12, kGreen)};
  closedTaper.style.closed = true;
  closedTaper.style.widthCurve = [](float t) { return 0.3f + t; };
  cases.push_back(closedTaper);
  Case widths{"vertex widths", {{10, 20}, {40, 60}, {70, 20}, {90, 60}}, Style(18, kGreen)};
  widths.style.vertexWidths = kWidths;
  cases.push_back(widths);
  // Dropped points (a repeat, a point at infinity) must not shift the widths and colours of the rest.
  Case dropped{"vertex widths and colours past dropped points",
               {{10, 20}, {10, 20}, {40, 60}, {inf, 5}, {70, 20}, {90, 60}},
               Style(14, kGreen)};
  dropped.style.vertexWidths = kWidths6;
  dropped.style.vertexColors = kColors6;
  cases.push_back(dropped);
  Case gradient{"gradient", zigzag, Style(12, kGreen)};
  gradient.style.endColor = kSeeThrough;
  cases.push_back(gradient);
  Case colors{"vertex colours", {{10, 20}, {40, 60}, {70, 20}, {90, 60}}, Style(12, kGreen)};
  colors.style.vertexColors = kColors;
  cases.push_back(colors);
  Case textured{"texture", zigzag, Style(14, kSeeThrough)};
  textured.style.texture = &texture;
  textured.style.textureLength = 7;
  textured.style.textureOffset = 2.5f;
  cases.push_back(textured);
  Case scaledTexture{"texture under a scale", zigzag, Style(6, kGreen)};
  scaledTexture.style.texture = &texture;
  scaledTexture.style.textureLength = 5;
  scaledTexture.transform = Affine2D::Scaling({1.5f, 1.5f});
  cases.push_back(scaledTexture);
  Case turned{"under a transform", zigzag, Style(5, kGreen)};
  turned.transform = Affine2D::Translation({48, 40}) * Affine2D::Rotation(33) * Affine2D::Scaling({1.7f, 1.7f}) *
                     Affine2D::Translation({-48, -40});
  cases.push_back(turned);
  Case squashed{"under a non-uniform scale", zigzag, Style(8, kSeeThrough)};
  squashed.transform = Affine2D::Scaling({1.0f, 0.5f});
  cases.push_back(squashed);
  Case clipped{"clipped and faded", zigzag, Style(14, kGreen)};
  clipped.clip = {21.5f, 9, 40, 47};
  clipped.alpha = 0.6f;
  cases.push_back(clipped);
  cases.push_back({"far outside the picture", {{-5000, -3000}, {48, 40}, {9000, 41}}, Style(20, kGreen)});
  cases.push_back({"huge width", {{30, 30}, {60, 50}}, Style(400, kSeeThrough)});
  for (const Case& c : cases) ExpectDefinedPixels(c);
}

TEST(StrokeReference, RandomLinesGiveTheDefinedPixels) {
  std::mt19937 rng(18);
  std::uniform_real_distribution<float> x(-10, 106), y(-10, 90), unit(0, 1);
  std::uniform_int_distribution<int> count(1, 24);
  static Image texture(5, 4);
  for (int i = 0; i < 20; ++i)
    texture.Set(i % 5, i / 5, {static_cast<uint8_t>(i * 12), static_cast<uint8_t>(250 - i * 9), 60,
                               static_cast<uint8_t>(i % 3 ? 255 : 120)});
  for (int trial = 0; trial < 300; ++trial) {
    Case c;
    c.name = "random line " + std::to_string(trial);
    const int n = count(rng);
    // Short steps (a finger's path) or far jumps, now and then a point given twice.
    const float step = unit(rng) < 0.6f ? 2 + 10 * unit(rng) : 60;
    Vec2 p(x(rng), y(rng));
    for (int i = 0; i < n; ++i) {
      c.points.push_back(p);
      if (unit(rng) > 0.1f) p += Vec2(step * (unit(rng) * 2 - 1), step * (unit(rng) * 2 - 1));
    }
    c.style.width = unit(rng) < 0.2f ? 0.3f + unit(rng) * 2 : 2 + unit(rng) * 30;
    c.style.color = {unit(rng), unit(rng), unit(rng), unit(rng) < 0.5f ? 1.0f : unit(rng)};
    c.style.cap = unit(rng) < 0.3f ? LineCap::Butt : LineCap::Round;
    c.style.closed = unit(rng) < 0.15f;
    if (unit(rng) < 0.15f) c.style.endColor = Color{unit(rng), unit(rng), unit(rng), 1};
    std::vector<float> widths;
    std::vector<Color> colors;
    if (unit(rng) < 0.15f) {
      for (int i = 0; i < n; ++i) widths.push_back(unit(rng) * 1.5f);
      c.style.vertexWidths = widths;
    }
    if (unit(rng) < 0.1f) {
      for (int i = 0; i < n; ++i) colors.push_back({unit(rng), unit(rng), unit(rng), unit(rng)});
      c.style.vertexColors = colors;
    }
    if (unit(rng) < 0.1f) {
      c.style.texture = &texture;
      c.style.textureLength = 3 + 20 * unit(rng);
    }
    if (unit(rng) < 0.1f) c.alpha = unit(rng);
    if (unit(rng) < 0.2f)
      c.transform = Affine2D::Rotation(360 * unit(rng)) * Affine2D::Scaling({0.5f + unit(rng), 0.5f + unit(rng)});
    ExpectDefinedPixels(c);
  }
}

}  // namespace
}  // namespace engine
