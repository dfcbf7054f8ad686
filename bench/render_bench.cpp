// Frame render time of a busy level-like scene: 200 shapes (terrain polygons, saw discs, boxes,
// rounded panels, half of them outlined), a 350-point drawn line and 30 world texts, through the
// main camera into the frame, at the default frame size and at the design size.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// Needs a live engine, since it creates objects and components directly. The fixed seed makes
// every call build the same scene, so both frame sizes draw identical content. Values are drawn in
// sequence, so adding or moving a Random call changes everything after it.
void BuildBusyScene() {
  Object* camObject = Object::Create("Main Camera");
  camObject->tag = "MainCamera";
  camObject->AddComponent<Camera>()->orthographicSize = 9.6f;
  Random::Seed(11);
  for (int i = 0; i < 200; ++i) {
    Object* o = Object::Create("shape");
    o->transform.SetPosition({Random::Range(-5.0f, 5.0f), Random::Range(-9.0f, 9.0f)});
    o->transform.SetRotation(Random::Range(0.0f, 360.0f));
    auto* s = o->AddComponent<ShapeRenderer>();
    // Cycles through kinds 0 to 3, giving 50 shapes of each.
    s->shape = static_cast<ShapeKind>(i % 4);
    s->size = {Random::Range(0.4f, 2.0f), Random::Range(0.4f, 2.0f)};
    s->radius = Random::Range(0.2f, 0.9f);
    if (s->shape == ShapeKind::Polygon)
      for (int k = 0; k < 7; ++k) {
        // Seven corners about 51.4 degrees apart, each at its own distance from the centre. Going
        // round in angle order keeps the outline from crossing itself, though it may be concave.
        float a = k * 360.0f / 7.0f;
        s->points.push_back(Vec2::Rotate({Random::Range(0.4f, 1.2f), 0}, a));
      }
    s->fillColor = {Random::Value(), Random::Value(), Random::Value(), 1};
    // Even indices are also kinds 0 and 2, so only those two kinds get outlines.
    if (i % 2 == 0) s->outlineWidth = 0.08f;
    s->sortingOrder = i % 3;
  }
  auto* line = Object::Create("drawn line")->AddComponent<LineRenderer>();
  line->widthMultiplier = 0.2f;
  line->widthCurve = AnimationCurve::Constant(1);
  line->startColor = Color::FromRGBA8(43, 58, 85);
  line->endColor = Color::FromRGBA8(91, 111, 168);
  for (int i = 0; i < 350; ++i) {
    // Dividing by 349, not 350, makes the last point land exactly on t = 1: x runs from -4.5 to
    // 4.5 while the wave's amplitude falls from 6 to 3.
    float t = i / 349.0f;
    line->positions.push_back(Vec3(-4.5f + 9.0f * t, 6.0f * std::sin(t * 9.0f) * (1.0f - t * 0.5f)));
  }
  // Shapes use orders 0 to 2, so the line sorts above them and the labels, at 6, above the line.
  line->sortingOrder = 5;
  for (int i = 0; i < 30; ++i) {
    Object* o = Object::Create("label");
    o->transform.SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(-9.0f, 9.0f)});
    auto* t = o->AddComponent<TextRenderer>();
    t->text = "Level " + std::to_string(i + 1);
    t->fontSize = 0.6f;
    t->color = Color::Black();
    t->sortingOrder = 6;
  }
}

void BM_BusySceneFrame(benchmark::State& state) {
  Screen::SetSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Engine engine(EngineConfig{true, 1});
  engine.AddModule(std::make_unique<RenderModule>());
  BuildBusyScene();
  RenderModule* render = RenderModule::Find();
  render->RenderFrame();  // glyph caches and pictures warm
  for (auto _ : state) {
    render->RenderFrame();
    // Uses the frame's pixels so the compiler cannot discard the rendering as unused work.
    benchmark::DoNotOptimize(render->LastFrame().Pixels());
  }
  state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(1)));
}
BENCHMARK(BM_BusySceneFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
