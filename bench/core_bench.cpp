// Frame loop cost with 1,000 objects that have frame and fixed hooks, and template instantiation of
// a 100-object template.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Times the engine's frame loop and its template instantiation, both on objects that carry a
// Spinner. The frame loop benchmark keeps its objects alive for the whole run. The template
// benchmark builds a JSON tree in memory once, then creates an instance, destroys it and runs a
// frame in each iteration.
struct Spinner : Component {
  float speed = 90;
  float acc = 0;
  void OnUpdate() override { transform().Rotate(speed * Time::deltaTime()); }
  void OnFixedUpdate() override { acc += Time::deltaTime(); }
  static void Reflect(TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed); }
};

void BM_FrameLoop1000Objects(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 1000; ++i) {
    Object* o = Object::Create("o" + std::to_string(i));
    o->AddComponent<Spinner>();
  }
  // One frame runs before the loop, so work done only on the first frame stays out of the timing.
  e.RunFrame(1 / 60.f);
  for (auto _ : state) e.RunFrame(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameLoop1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate100ObjectTemplate(benchmark::State& state) {
  // The JSON below names the component by string, so the type is registered under that same name
  // before anything is instantiated.
  RegisterType<Spinner>("Spinner");
  Engine e;
  auto t = std::make_shared<Template>();
  t->path = "bench/Hundred";
  t->file = "(generated)";
  Json root = {{"name", "Root"}, {"components", Json::array({{{"type", "Spinner"}, {"speed", 1}}})}};
  Json children = Json::array();
  for (int i = 0; i < 99; ++i)
    children.push_back({{"name", "c" + std::to_string(i)},
                        {"position", {i * 0.1, 0}},
                        {"components", Json::array({{{"type", "Spinner"}, {"speed", i}}})}});
  root["children"] = children;
  t->data = root;
  for (auto _ : state) {
    Object* o = Assets::Instantiate(t.get());
    Object::Destroy(o);
    // This frame is inside the timed loop, so its cost counts towards the result.
    e.RunFrame(0.0f);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Instantiate100ObjectTemplate)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
