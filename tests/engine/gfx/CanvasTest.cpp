#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Canvas.h"

namespace engine {
namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// 64x64 opaque black canvas.
struct Fixture {
  Image img{64, 64, kBlack};
  Canvas canvas{img};
  int Red(int x, int y) const { return img.Get(x, y).r; }
};

double SumRed(const Image& img) {
  double s = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) s += img.Get(x, y).r / 255.0;
  return s;
}

struct ShapeCase {
  const char* name;
  std::function<void(Canvas&)> draw;
  std::vector<std::pair<int, int>> inside, outside, edge;
};

TEST(Canvas, ShapesCoverInsideNotOutsideAndBlendTheirEdges) {
  const Color w = Color::White();
  const std::vector<ShapeCase> cases = {
      {"rect at half pixels",
       [&](Canvas& c) {
         c.FillRect({10.5f, 10, 20, 20}, w);
       },
       {{11, 11}, {29, 29}},
       {{9, 15}, {31, 15}, {15, 30}},
       {{10, 15}, {30, 15}}},
      {"circle",
       [&](Canvas& c) {
         c.FillCircle({32, 32}, 20, w);
       },
       {{32, 32}, {32, 13}, {50, 32}},
       {{32, 10}, {53, 32}, {5, 5}},
       {{46, 18}}},
      {"rotated ellipse",
       [&](Canvas& c) {
         c.FillEllipse({32, 32}, {25, 6}, w, 90);
       },
       {{32, 10}, {32, 54}},
       {{10, 32}, {54, 32}, {32, 4}},
       {}},
      {"triangle",
       [&](Canvas& c) {
         c.FillPolygon(std::vector<Vec2>{{4, 60}, {60, 60}, {32, 4}}, w);
       },
       {{32, 40}, {10, 58}},
       {{10, 20}, {54, 20}},
       {}},
      {"concave U",
       [&](Canvas& c) {
         c.FillPolygon(
             std::vector<Vec2>{{8, 8}, {20, 8}, {20, 40}, {44, 40}, {44, 8}, {56, 8}, {56, 56}, {8, 56}}, w);
       },
       {{12, 12}, {50, 12}, {32, 50}},
       {{32, 20}, {32, 38}, {4, 4}},
       {}},
      {"rounded rect",
       [&](Canvas& c) {
         c.FillRoundedRect({8, 8, 48, 48}, 16, w);
       },
       // The corner pixel lies outside the quarter circle; the middle of each side is fully inside.
       {{32, 8}, {8, 32}, {55, 32}, {32, 55}, {14, 14}},
       {{8, 8}, {55, 8}, {9, 10}, {55, 55}},
       {{12, 12}}},
      {"thick polyline with a sharp join",
       [&](Canvas& c) {
         c.StrokePolyline(std::vector<Vec2>{{8, 56}, {32, 8}, {56, 56}}, 8, w);
       },
       // Round join: pixels just above the apex are filled, no notch inside the angle.
       {{32, 6}, {32, 10}, {20, 32}, {44, 32}},
       {{32, 1}, {32, 30}, {5, 5}},
       {}},
      {"shape bigger than the image",
       [&](Canvas& c) {
         c.FillPolygon(std::vector<Vec2>{{-100, -100}, {300, -50}, {200, 400}, {-80, 300}}, w);
       },
       {{0, 0}, {63, 0}, {0, 63}, {63, 63}, {32, 32}},
       {},
       {}},
  };
  for (const ShapeCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    Fixture f;
    sc.draw(f.canvas);
    for (auto [x, y] : sc.inside) EXPECT_EQ(f.img.Get(x, y), kWhite) << x << "," << y;
    for (auto [x, y] : sc.outside) EXPECT_EQ(f.img.Get(x, y), kBlack) << x << "," << y;
    for (auto [x, y] : sc.edge) {
      EXPECT_GT(f.Red(x, y), 20) << x << "," << y;
      EXPECT_LT(f.Red(x, y), 235) << x << "," << y;
    }
  }
}

TEST(Canvas, CoverageIsExactArea) {
  // Fractional edges: a rect [10.25, 20.75] x [5, 6] covers 0.75 and 0.75 of its end pixels.
  Fixture f;
  f.canvas.FillRect({10.25f, 5, 10.5f, 1}, Color::White());
  EXPECT_NEAR(f.Red(10, 5), 191, 2);
  EXPECT_NEAR(f.Red(20, 5), 191, 2);
  EXPECT_EQ(f.Red(9, 5), 0);
  EXPECT_EQ(f.Red(21, 5), 0);

  // A shallow slanted edge crosses many cells in one row; total area must still be exact.
  Fixture g;
  g.canvas.FillPolygon(std::vector<Vec2>{{2.3f, 10.2f}, {61.7f, 13.9f}, {40.1f, 50.6f}}, Color::White());
  double area = 0.5 * std::fabs((61.7 - 2.3) * (50.6 - 10.2) - (40.1 - 2.3) * (13.9 - 10.2));
  EXPECT_NEAR(SumRed(g.img), area, area * 0.003);

  Fixture h;
  h.canvas.FillCircle({32.3f, 31.7f}, 17.5f, Color::White());
  EXPECT_NEAR(SumRed(h.img), kPi * 17.5 * 17.5, kPi * 17.5 * 17.5 * 0.005);
}

TEST(Canvas, SelfOverlapFillsOnceNonZero) {
  // A pentagram: its centre has winding 2 and must look exactly like a singly covered area.
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    float a = (-90.0f + i * 144.0f) * kDeg2Rad;
    star.push_back({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
  }
  Fixture f;
  f.canvas.FillPolygon(star, {1, 1, 1, 0.5f});
  EXPECT_NEAR(f.Red(32, 32), 128, 1);  // centre (winding 2)
  EXPECT_NEAR(f.Red(32, 10), 128, 1);  // a point (winding 1)
}

TEST(Canvas, StrokeOverlapsDoNotBlendTwice) {
  Fixture f;
  // Back and forth over the same pixels with a translucent colour.
  f.canvas.StrokePolyline(std::vector<Vec2>{{10, 32}, {54, 32}, {12, 33}}, 10, {1, 1, 1, 0.5f});
  EXPECT_NEAR(f.Red(32, 32), 128, 1);
  EXPECT_NEAR(f.Red(54, 32), 128, 1);  // at the join
}

TEST(Canvas, StrokeCapsGradientAndWidthCurve) {
  const std::vector<Vec2> line{{12, 32}, {52, 32}};
  Fixture round, butt;
  round.canvas.StrokePolyline(line, 12, Color::White());
  StrokeStyle bs;
  bs.width = 12;
  bs.cap = LineCap::Butt;
  butt.canvas.StrokePolyline(line, bs);
  EXPECT_EQ(round.img.Get(8, 32), kWhite);  // 4 px past the end, inside the round cap
  EXPECT_EQ(butt.img.Get(8, 32), kBlack);
  EXPECT_EQ(butt.img.Get(12, 27), kWhite);
  EXPECT_EQ(butt.img.Get(11, 32), kBlack);

  // Red to blue along the line, tapering from 12 to 2 pixels wide.
  Fixture g;
  StrokeStyle gs;
  gs.width = 12;
  gs.color = {1, 0, 0, 1};
  gs.endColor = Color{0, 0, 1, 1};
  gs.cap = LineCap::Butt;
  gs.widthCurve = [](float t) { return 1.0f - t * (10.0f / 12.0f); };
  g.canvas.StrokePolyline(line, gs);
  Rgba8 start = g.img.Get(13, 32), end = g.img.Get(51, 32), mid = g.img.Get(32, 32);
  EXPECT_GT(start.r, 240);
  EXPECT_LT(start.b, 15);
  EXPECT_GT(end.b, 240);
  EXPECT_LT(end.r, 15);
  EXPECT_NEAR(mid.r, 128, 8);
  EXPECT_EQ(g.img.Get(14, 27), (Rgba8{g.img.Get(14, 27).r, 0, g.img.Get(14, 27).b, 255}));
  EXPECT_GT(g.img.Get(14, 27).r, 100);   // wide near the start
  EXPECT_EQ(g.img.Get(50, 28), kBlack);  // narrow near the end

  // Per-vertex colours win over the gradient.
  Fixture p;
  const Color cols[2] = {{0, 1, 0, 1}, {0, 1, 0, 1}};
  gs.vertexColors = cols;
  p.canvas.StrokePolyline(line, gs);
  EXPECT_GT(p.img.Get(51, 32).g, 240);
}

TEST(Canvas, DegenerateInputDrawsNothingOrADot) {
  Fixture f;
  f.canvas.FillPolygon(std::vector<Vec2>{{1, 1}, {60, 60}}, Color::White());
  f.canvas.FillPolygon(std::vector<Vec2>{{1, 1}, {60, 60}, {30, 30}}, Color::White());  // zero area
  f.canvas.FillPolygon(std::vector<Vec2>{{NAN, 1}, {60, 60}, {3, 50}}, Color::White());
  f.canvas.FillCircle({32, 32}, -5, Color::White());
  f.canvas.FillRect({10, 10, -5, 5}, Color::White());
  f.canvas.StrokePolyline(std::vector<Vec2>{}, 4, Color::White());
  f.canvas.StrokePolyline(std::vector<Vec2>{{5, 5}}, 0, Color::White());
  EXPECT_EQ(SumRed(f.img), 0.0);
  // One point (or repeated points) with round caps is a dot of the line's width.
  f.canvas.StrokePolyline(std::vector<Vec2>{{32, 32}, {32, 32}}, 10, Color::White());
  EXPECT_EQ(f.img.Get(32, 32), kWhite);
  EXPECT_NEAR(SumRed(f.img), kPi * 25, 3);
}

TEST(Canvas, BlendingAlphaAndTransparentTargets) {
  Fixture f;
  f.canvas.FillRect({0, 0, 64, 64}, {1, 0, 0, 0.5f});
  EXPECT_EQ(f.img.Get(5, 5), (Rgba8{128, 0, 0, 255}));
  f.canvas.SetAlpha(0.5f);
  f.canvas.FillRect({0, 0, 32, 64}, {0, 0, 1, 1});
  EXPECT_EQ(f.img.Get(5, 5), (Rgba8{64, 0, 128, 255}));

  // Over a fully transparent image the colour is kept as is and alpha accumulates.
  Image clear(8, 8);
  Canvas c(clear);
  c.FillRect({0, 0, 8, 8}, {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_EQ(clear.Get(3, 3), (Rgba8{51, 102, 153, 128}));
  c.FillRect({0, 0, 8, 8}, {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_EQ(clear.Get(3, 3), (Rgba8{51, 102, 153, 192}));  // 128/255 + 128/255 * 127/255
}

TEST(Canvas, TransformClipAndSaveRestore) {
  Fixture f;
  f.canvas.Save();
  f.canvas.SetTransform(Affine2D::WorldToPixels({0, 0}, 8, {32, 32}));  // y up, 8 px per unit
  f.canvas.IntersectClip({0, 0, 32, 64});
  f.canvas.FillRect({0, 0, 2, 2}, Color::White());    // world square to the upper right of the centre
  f.canvas.FillRect({-3, -3, 2, 2}, Color::White());  // lower left
  f.canvas.Restore();
  EXPECT_EQ(f.img.Get(34, 30), kBlack);  // clipped away
  EXPECT_EQ(f.img.Get(6, 48), kBlack);   // outside the square (pixel x 8..24, y 40..56)
  EXPECT_EQ(f.img.Get(12, 50), kWhite);
  // Restore brought back the identity and the whole-image clip.
  f.canvas.FillRect({60, 0, 4, 4}, Color::White());
  EXPECT_EQ(f.img.Get(62, 2), kWhite);
  f.canvas.Restore();  // unmatched: ignored
  EXPECT_EQ(f.canvas.Clip(), (Rect{0, 0, 64, 64}));
}

TEST(Canvas, SoftRoundedRectFadesAcrossItsBorder) {
  Fixture f;
  f.canvas.FillSoftRoundedRect({16, 16, 32, 32}, 4, 8, Color::White());
  EXPECT_EQ(f.img.Get(32, 32), kWhite);
  EXPECT_EQ(f.img.Get(32, 10), kBlack);  // 6 px out, beyond half the softness
  EXPECT_NEAR(f.Red(32, 16), 128, 40);   // on the border: half
  EXPECT_GT(f.Red(32, 14), f.Red(32, 13));
  EXPECT_GT(f.Red(32, 18), f.Red(32, 16));
}

// 2x2 picture: red, green / blue, white (top row first).
Image Quadrants() {
  Image p(2, 2);
  p.Set(0, 0, {255, 0, 0, 255});
  p.Set(1, 0, {0, 255, 0, 255});
  p.Set(0, 1, {0, 0, 255, 255});
  p.Set(1, 1, {255, 255, 255, 255});
  return p;
}

TEST(Canvas, DrawImageFlipsSourceRectTintAndTiling) {
  const Image pic = Quadrants();
  struct Case {
    const char* name;
    ImageStyle style;
    Rgba8 topLeft, topRight, bottomLeft;
  };
  ImageStyle fx, fy, src, tint;
  fx.flipX = true;
  fy.flipY = true;
  src.source = Rect{1, 0, 1, 2};
  tint.tint = {1, 0, 0, 1};
  const Rgba8 r{255, 0, 0, 255}, g{0, 255, 0, 255}, b{0, 0, 255, 255}, w{255, 255, 255, 255};
  const std::vector<Case> cases = {
      {"plain", {}, r, g, b},
      {"flipX", fx, g, r, w},
      {"flipY", fy, b, w, r},
      {"source rect: right column", src, g, g, w},
      {"red tint", tint, r, {0, 0, 0, 255}, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.canvas.DrawImage(pic, Rect{0, 0, 64, 64}, c.style);
    EXPECT_EQ(f.img.Get(4, 4), c.topLeft);
    EXPECT_EQ(f.img.Get(59, 4), c.topRight);
    EXPECT_EQ(f.img.Get(4, 59), c.bottomLeft);
  }

  // Tiled three times across (20 px per tile, 10 px per texel): texel centres hold pure colours.
  Fixture t;
  ImageStyle tiled;
  tiled.repeatX = 3;
  t.canvas.DrawImage(pic, Rect{0, 0, 60, 60}, tiled);
  // Pixel centres sit half a pixel off the texel centres, so allow 5% of the neighbour.
  for (int x : {4, 24, 44}) EXPECT_TRUE(t.img.Get(x, 2).r > 240 && t.img.Get(x, 2).g < 15) << x;
  for (int x : {14, 34, 54}) EXPECT_TRUE(t.img.Get(x, 2).g > 240 && t.img.Get(x, 2).r < 15) << x;
  EXPECT_NEAR(t.img.Get(19, 2).r, 128, 30);  // the seam blends into the next tile's red

  // Transparent texels leave the target alone; a rotated quad lands where the transform says.
  Image hole(1, 1, {255, 255, 255, 0});
  Fixture h;
  h.canvas.DrawImage(hole, Rect{0, 0, 64, 64});
  EXPECT_EQ(h.img.Get(30, 30), kBlack);
  h.canvas.Translate({32, 32});
  h.canvas.Rotate(90);  // +x turns towards +y (down)
  h.canvas.DrawImage(pic, Rect{0, 0, 20, 20});
  EXPECT_EQ(h.img.Get(28, 36), r);  // top-left of the picture sits next to the pivot
  EXPECT_EQ(h.img.Get(14, 48), w);
  EXPECT_EQ(h.img.Get(36, 36), kBlack);
}

TEST(Canvas, TexturedStrokeScrolls) {
  // A 2x1 texture (red | green) repeating every 10 units along a horizontal line.
  Image tex(2, 1);
  tex.Set(0, 0, {255, 0, 0, 255});
  tex.Set(1, 0, {0, 255, 0, 255});
  StrokeStyle s;
  s.width = 8;
  s.texture = &tex;
  s.textureLength = 10;
  Fixture a, b;
  a.canvas.StrokePolyline(std::vector<Vec2>{{0, 32}, {64, 32}}, s);
  s.textureOffset = 5;  // half a repeat
  b.canvas.StrokePolyline(std::vector<Vec2>{{0, 32}, {64, 32}}, s);
  // Pixel centres 22.5 and 27.5 sit on texel centres.
  EXPECT_EQ(a.img.Get(22, 32), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(a.img.Get(27, 32), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(b.img.Get(22, 32), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(b.img.Get(27, 32), (Rgba8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
