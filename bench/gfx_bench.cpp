// A busy game frame drawn by the software rasterizer: background, 200 mixed shapes, a 350-point
// finger line, 30 texts. The scene is laid out in 540x960 units and scaled to the framebuffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"

namespace {
using namespace engine;

// Times the canvas on a synthetic game frame and on single kinds of drawing. Scene builds the
// picture, line and font once, outside the timed loops, and DrawFrame derives everything else from
// loop indices, so each call at a given scale issues the same drawing. BM_BusyFrame repeats that
// whole frame at two sizes, and BM_Part repeats one kind of drawing per run.
struct Scene {
  std::vector<std::vector<Vec2>> polygons;  // saw discs and terrain
  std::vector<Vec2> line;
  Image picture{64, 64};
  std::shared_ptr<Font> font = Font::Load(std::string(SKYHOOK_DEFAULT_ASSETS) + "/fonts/DejaVuSans.ttf");

  Scene() {
    // Alpha depends on x + y, which gives diagonal stripes, 12 pixels opaque and 4 fully
    // transparent, so drawing the picture meets both cases.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        picture.Set(x, y, {uint8_t(x * 4), uint8_t(y * 4), 128, uint8_t((x + y) % 16 < 12 ? 255 : 0)});
    for (int i = 0; i < 350; ++i) {
      // Dividing by 349, not 350, makes t reach exactly 1 at the last point, so x runs from 40 to
      // 500.
      float t = i / 349.0f;
      line.push_back({40 + 460 * t, 700 + 120 * std::sin(t * 9.0f)});
    }
  }
};

void DrawFrame(Canvas& c, const Scene& s, float scale) {
  c.SetTransform(Affine2D::Scaling({scale, scale}));
  c.Clear(Color::FromRGBA8(0x30, 0x40, 0x60));
  const Vec2 terrain[] = {{0, 760},   {80, 700},  {160, 740}, {260, 650}, {330, 690},
                          {420, 610}, {540, 670}, {540, 960}, {0, 960}};
  c.FillPolygon(terrain, Color::FromRGBA8(0x5a, 0x8a, 0x3a));
  // 200 shapes: 40 each of circles, rounded rects, saw discs, short thick polylines, pictures.
  std::vector<Vec2> saw;
  for (int i = 0; i < 200; ++i) {
    // The remainders scatter the shapes without random numbers: shape 5 lands at x = 30 + 485 %
    // 480 = 35 and y = 30 + 305 = 335.
    float x = 30 + (i * 97) % 480, y = 30 + (i * 61) % 880;
    Color col{(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, i % 4 == 0 ? 0.6f : 1.0f};
    switch (i % 5) {
      case 0:
        c.FillCircle({x, y}, 10 + i % 20, col);
        break;
      case 1:
        // The soft shadow, offset by 6 both ways, must come first so that the box covers it.
        c.FillSoftRoundedRect({x - 20 + 6, y - 14 + 6, 50, 30}, 8, 10, {0, 0, 0, 0.4f});
        c.FillRoundedRect({x - 20, y - 14, 50, 30}, 8, col);
        break;
      case 2: {
        saw.clear();
        // Radii alternate between 26 and 18, so 32 points make 16 teeth; adding i to the angle
        // turns each disc differently.
        for (int k = 0; k < 32; ++k) {
          float a = k * 2 * kPi / 32 + i;
          float r = k % 2 ? 18 : 26;
          saw.push_back({x + r * std::cos(a), y + r * std::sin(a)});
        }
        c.FillPolygon(saw, col);
        break;
      }
      case 3: {
        const Vec2 limb[] = {{x, y}, {x + 15, y + 25}, {x + 5, y + 50}};
        c.StrokePolyline(limb, 6, col);
        break;
      }
      case 4:
        c.DrawImage(s.picture, Rect{x - 24, y - 24, 48, 48});
        break;
    }
  }
  StrokeStyle st;
  st.width = 14;
  st.color = Color::FromRGBA8(255, 90, 90);
  st.endColor = Color::FromRGBA8(90, 90, 255);
  // Gives 0.4 at t = 0 and t = 1 and peaks at 1.0 at t = 0.5.
  st.widthCurve = [](float t) { return 0.4f + 0.6f * std::sin(t * kPi); };
  c.StrokePolyline(s.line, st);
  TextStyle ts;
  ts.color = Color::White();
  for (int i = 0; i < 30; ++i) {
    // Sizes cycle through 16, 22, 28 and 34.
    ts.size = 16 + (i % 4) * 6;
    ts.align = static_cast<TextAlign>(i % 3);
    c.DrawText(*s.font, i % 2 ? "Score 12345" : "Level <size=30>7</size> cleared!", {270, 20 + i * 30.0f},
               ts);
  }
}

void BM_BusyFrame(benchmark::State& state) {
  // Multiplying before dividing keeps the integer height exact: 540 gives 960 and 1080 gives 1920.
  const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
  Scene scene;
  Image frame(w, h);
  Canvas canvas(frame);
  const float scale = w / 540.0f;
  DrawFrame(canvas, scene, scale);  // warm the glyph cache
  // To look at the frame: SKYHOOK_BENCH_FRAME=/tmp/frame ./bench_gfx writes /tmp/frame_<width>.png.
  if (const char* out = std::getenv("SKYHOOK_BENCH_FRAME"))
    frame.SavePng(std::string(out) + "_" + std::to_string(w) + ".png");
  for (auto _ : state) {
    DrawFrame(canvas, scene, scale);
    benchmark::DoNotOptimize(frame.Pixels());
  }
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
BENCHMARK(BM_BusyFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// Parts of the frame on their own at 540x960.
void BM_Part(benchmark::State& state) {
  Scene scene;
  Image frame(540, 960, {0, 0, 0, 255});
  Canvas c(frame);
  StrokeStyle st;
  st.width = 14;
  st.endColor = Color{0, 0, 1, 1};
  TextStyle ts;
  for (auto _ : state) {
    // The frame is not cleared between iterations, so each one draws over the last result.
    switch (state.range(0)) {
      case 0:
        c.FillRect({0, 0, 540, 960}, {1, 0, 0, 0.5f});
        break;
      case 1:
        c.StrokePolyline(scene.line, st);
        break;
      case 2:
        c.DrawImage(scene.picture, Rect{0, 0, 540, 960});
        break;
      case 3:
        for (int i = 0; i < 30; ++i) c.DrawText(*scene.font, "Level 7 cleared!", {10, i * 30.0f}, ts);
        break;
    }
    benchmark::DoNotOptimize(frame.Pixels());
  }
  // Indexed by the same argument as the switch, so a new case needs a name at its position here
  // and a wider DenseRange.
  static const char* names[] = {"full-screen translucent rect", "350-point gradient line",
                                "full-screen picture", "30 texts"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_Part)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
