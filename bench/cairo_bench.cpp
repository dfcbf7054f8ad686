// Our software renderer against cairo drawing the same scene into a frame of the same size: a sky
// of opaque bands (as the game's sky gradient draws it), 60 filled polygons and circles, a
// round-capped line of 200 points 24 pixels wide at 1080x1920 (12 at 540x960), a full-screen 50 %
// dim and a rounded panel, each part alone and all of them in a row ("whole"), at 540x960 and
// 1080x1920. The scene is laid out in 540x960 units and scaled to the frame on both sides.
// Ours and cairo are timed side by side, draw for draw, by the wall clock and by the thread's CPU
// clock (which a shared machine's other work does not inflate); the end lists
// "ratio <part> <size>: R (cpu C)" (our time / cairo's; below 1 is faster). SKYHOOK_BENCH_FRAME=/tmp/f writes both pictures of the
// whole scene (/tmp/f_ours_<width>.png, /tmp/f_cairo_<width>.png) to compare them by eye.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/Canvas.h"

namespace {
using namespace engine;

enum Part { kSky, kShapes, kLine, kDim, kPanel, kWhole, kParts };
const char* const kPartNames[kParts] = {"sky", "shapes", "line", "dim", "panel", "whole"};

struct Shape {
  bool circle;
  Vec2 centre;
  float radius;
  std::vector<Vec2> outline;  // polygons
  Color color;
};

struct Scene {
  std::vector<Shape> shapes;
  std::vector<Vec2> line;
  std::vector<Color> sky;  // one colour per band
  Scene() {
    for (int i = 0; i < 64; ++i) {
      float t = (i + 0.5f) / 64;
      sky.push_back(Color{0.35f + 0.4f * t, 0.55f + 0.3f * t, 0.95f - 0.1f * t, 1.0f});
    }
    for (int i = 0; i < 60; ++i) {
      Shape s;
      s.circle = i % 2 == 0;
      s.centre = {30.0f + static_cast<float>((i * 97) % 480), 40.0f + static_cast<float>((i * 61) % 880)};
      s.radius = 10.0f + static_cast<float>(i % 7) * 5.0f;
      s.color = Color{(i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f, i % 4 == 0 ? 0.6f : 1.0f};
      if (!s.circle) {
        const int n = 5 + i % 4;
        for (int k = 0; k < n; ++k) {
          float a = k * 2 * kPi / n + i;
          s.outline.push_back(s.centre + Vec2{std::cos(a), std::sin(a)} * s.radius);
        }
      }
      shapes.push_back(std::move(s));
    }
    for (int i = 0; i < 200; ++i) {
      float t = i / 199.0f;
      line.push_back({40 + 460 * t, 620 + 140 * std::sin(t * 11.0f)});
    }
  }
};
const Scene& TheScene() {
  static const Scene scene;
  return scene;
}
constexpr float kLineWidth = 12.0f;  // 540x960 units: 24 pixels at 1080x1920
constexpr Color kLineColor{0.95f, 0.3f, 0.25f, 1.0f};
constexpr Color kDimColor{0, 0, 0, 0.5f};
constexpr Color kPanelColor{0.98f, 0.93f, 0.8f, 1.0f};
const Rect kPanelRect{50, 260, 440, 440};
constexpr float kPanelRadius = 28.0f;

// ---- ours ----
void DrawOurs(Canvas& c, Part part, float scale, int width, int height) {
  const Scene& s = TheScene();
  c.SetTransform(Affine2D::Scaling({scale, scale}));
  if (part == kSky || part == kWhole) {
    // Pixel rows, as the sky gradient fills them.
    c.SetTransform(Affine2D::Identity());
    for (size_t i = 0; i < s.sky.size(); ++i) {
      float y0 = std::round(height * static_cast<float>(i) / s.sky.size());
      float y1 = std::round(height * static_cast<float>(i + 1) / s.sky.size());
      c.FillRect({0, y0, static_cast<float>(width), y1 - y0}, s.sky[i]);
    }
    c.SetTransform(Affine2D::Scaling({scale, scale}));
  }
  if (part == kShapes || part == kWhole)
    for (const Shape& sh : s.shapes) {
      if (sh.circle)
        c.FillCircle(sh.centre, sh.radius, sh.color);
      else
        c.FillPolygon(sh.outline, sh.color);
    }
  if (part == kLine || part == kWhole) c.StrokePolyline(s.line, kLineWidth, kLineColor);
  if (part == kDim || part == kWhole) c.FillRect({0, 0, 540, 960}, kDimColor);
  if (part == kPanel || part == kWhole) c.FillRoundedRect(kPanelRect, kPanelRadius, kPanelColor);
}

// ---- cairo ----
void Source(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}
void DrawCairo(cairo_t* cr, Part part, float scale, int width, int height) {
  const Scene& s = TheScene();
  cairo_identity_matrix(cr);
  if (part == kSky || part == kWhole) {
    for (size_t i = 0; i < s.sky.size(); ++i) {
      float y0 = std::round(height * static_cast<float>(i) / s.sky.size());
      float y1 = std::round(height * static_cast<float>(i + 1) / s.sky.size());
      cairo_rectangle(cr, 0, y0, width, y1 - y0);
      Source(cr, s.sky[i]);
      cairo_fill(cr);
    }
  }
  cairo_scale(cr, scale, scale);
  if (part == kShapes || part == kWhole)
    for (const Shape& sh : s.shapes) {
      if (sh.circle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, sh.centre.x, sh.centre.y, sh.radius, 0, 2 * kPi);
      } else {
        cairo_move_to(cr, sh.outline[0].x, sh.outline[0].y);
        for (size_t k = 1; k < sh.outline.size(); ++k) cairo_line_to(cr, sh.outline[k].x, sh.outline[k].y);
        cairo_close_path(cr);
      }
      Source(cr, sh.color);
      cairo_fill(cr);
    }
  if (part == kLine || part == kWhole) {
    cairo_set_line_width(cr, kLineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, s.line[0].x, s.line[0].y);
    for (size_t k = 1; k < s.line.size(); ++k) cairo_line_to(cr, s.line[k].x, s.line[k].y);
    Source(cr, kLineColor);
    cairo_stroke(cr);
  }
  if (part == kDim || part == kWhole) {
    cairo_rectangle(cr, 0, 0, 540, 960);
    Source(cr, kDimColor);
    cairo_fill(cr);
  }
  if (part == kPanel || part == kWhole) {
    const Rect& r = kPanelRect;
    const float k = kPanelRadius;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.Right() - k, r.y + k, k, -kPi / 2, 0);
    cairo_arc(cr, r.Right() - k, r.Bottom() - k, k, 0, kPi / 2);
    cairo_arc(cr, r.x + k, r.Bottom() - k, k, kPi / 2, kPi);
    cairo_arc(cr, r.x + k, r.y + k, k, kPi, 1.5 * kPi);
    cairo_close_path(cr);
    Source(cr, kPanelColor);
    cairo_fill(cr);
  }
}

struct Ratio {
  double wall = 0, cpu = 0;
};
std::map<std::string, Ratio>& Ratios() {
  static std::map<std::string, Ratio> ratios;
  return ratios;
}

// Seconds of CPU time this thread has used.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct OurFrame {
  Image image;
  Canvas canvas;
  explicit OurFrame(int w, int h) : image(w, h, {0, 0, 0, 255}), canvas(image) {}
};
struct CairoFrame {
  cairo_surface_t* surface;
  cairo_t* cr;
  CairoFrame(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  ~CairoFrame() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// One benchmark per part and size; each iteration draws the part once with ours and once with
// cairo, each timed on its own, so both sides meet the same load on a shared machine. Counters:
// ours and cairo (wall microseconds per draw), ratio (ours / cairo over the run) and cpu_ratio (the
// same by CPU time).
void BM_Compare(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Part part = static_cast<Part>(state.range(0));
  const int w = static_cast<int>(state.range(1)), h = w * 16 / 9;
  const float scale = w / 540.0f;
  OurFrame ours(w, h);
  CairoFrame cairo(w, h);
  DrawOurs(ours.canvas, kSky, scale, w, h);  // an opaque frame below every part, as in the game
  DrawCairo(cairo.cr, kSky, scale, w, h);
  double oursS = 0, cairoS = 0, oursCpu = 0, cairoCpu = 0;
  for (auto _ : state) {
    const double c0 = ThreadSeconds();
    auto t0 = Clock::now();
    DrawOurs(ours.canvas, part, scale, w, h);
    benchmark::DoNotOptimize(ours.image.Pixels());
    auto t1 = Clock::now();
    const double c1 = ThreadSeconds();
    DrawCairo(cairo.cr, part, scale, w, h);
    cairo_surface_flush(cairo.surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(cairo.surface));
    auto t2 = Clock::now();
    const double c2 = ThreadSeconds();
    oursS += std::chrono::duration<double>(t1 - t0).count();
    cairoS += std::chrono::duration<double>(t2 - t1).count();
    oursCpu += c1 - c0;
    cairoCpu += c2 - c1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursS * 1e6 / n;
  state.counters["cairo_us"] = cairoS * 1e6 / n;
  state.counters["ratio"] = cairoS > 0 ? oursS / cairoS : 0;
  state.counters["cpu_ratio"] = cairoCpu > 0 ? oursCpu / cairoCpu : 0;
  const std::string label = std::string(kPartNames[part]) + " " + std::to_string(w) + "x" + std::to_string(h);
  state.SetLabel(label);
  Ratios()[label] = {cairoS > 0 ? oursS / cairoS : 0, cairoCpu > 0 ? oursCpu / cairoCpu : 0};
}

void Register() {
  for (int w : {540, 1080})
    for (int p = 0; p < kParts; ++p)
      benchmark::RegisterBenchmark("ours_vs_cairo", BM_Compare)
          ->Args({p, w})
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.3);
}

void SaveFrames(const char* prefix) {
  for (int w : {540, 1080}) {
    const int h = w * 16 / 9;
    OurFrame ours(w, h);
    DrawOurs(ours.canvas, kWhole, w / 540.0f, w, h);
    ours.image.SavePng(std::string(prefix) + "_ours_" + std::to_string(w) + ".png");
    CairoFrame cairo(w, h);
    DrawCairo(cairo.cr, kWhole, w / 540.0f, w, h);
    cairo_surface_write_to_png(cairo.surface, (std::string(prefix) + "_cairo_" + std::to_string(w) + ".png").c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* out = std::getenv("SKYHOOK_BENCH_FRAME")) SaveFrames(out);
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& [label, r] : Ratios()) std::printf("ratio %s: %.3f (cpu %.3f)\n", label.c_str(), r.wall, r.cpu);
  return 0;
}
