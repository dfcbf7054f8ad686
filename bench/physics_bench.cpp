// The engine's full physics tick (fixed hooks, sync, step, write-back, contact hooks) for a ragdoll
// on a moving anchor plus 100 loose bodies, against stepping the very same Box2D world directly.
// Both worlds are built by the same code; each run is a fresh world stepped kSteps times.
// Ends with "physics ratio: R" (engine tick time / raw step time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "Module.h"
#include "RagdollScene.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace {

using namespace engine;
using namespace skyhook_test;

constexpr int kSteps = 500;  // 10 s of play
constexpr int kLoose = 100;

// Counts contact hooks, so the dispatch has a receiver like the game's triggers do.
class Counter : public Component, public ContactHandler {
 public:
  int hits = 0;
  void OnCollisionEnter(const Collision2D&) override { ++hits; }
  void OnCollisionExit(const Collision2D&) override { ++hits; }
  void OnTriggerStay(Collider2D&) override { ++hits; }
};

struct Scene {
  Engine engine;
  Ragdoll ragdoll;
  Scene() {
    engine.AddModule(std::make_unique<PhysicsModule>());
    ragdoll = BuildRagdoll({0, 14});
    std::vector<Vec2> path;
    for (int i = 0; i < 10; ++i)
      for (Vec2 p : ZigZagPath({0, 14})) path.push_back(p);
    ragdoll.mover->path = path;
    BuildCrowd(kLoose, {0, 0});
    for (Rigidbody2D* b : ragdoll.bodies) b->GetObject()->AddComponent<Counter>();
    Object* zone = Object::Create("Zone");
    zone->transform.SetPosition({0, 4});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->size = {12, 2};
    box->isTrigger = true;
    zone->AddComponent<Counter>();
    engine.RunFrame(0.02f);  // first sync done outside the timing
  }
};

void EngineTick(benchmark::State& state) {
  LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) s->engine.RunFrame(0.02f);
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void RawStep(benchmark::State& state) {
  LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    auto s = std::make_unique<Scene>();
    b2World& world = physics_internal::Module::Get().world.Backend();
    b2Body* anchor = physics_internal::Module::RecOf(s->ragdoll.anchor)->body;
    PathMover& mover = *s->ragdoll.mover;
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) {
      // The same path following, by velocity alone.
      if (mover.index < mover.path.size()) {
        b2Vec2 from = anchor->GetPosition();
        Vec2 target = mover.path[mover.index];
        Vec2 d = target - Vec2{from.x, from.y};
        float step = mover.speed * 0.02f;
        Vec2 move = d.Length() <= step ? d : d.Normalized() * step;
        anchor->SetLinearVelocity({move.x / 0.02f, move.y / 0.02f});
        if (d.SqrLength() < 1e-6f) ++mover.index;
      }
      world.Step(physics_internal::kStep, physics_internal::kVelocityIterations,
                 physics_internal::kPositionIterations);
    }
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

BENCHMARK(EngineTick)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class Capture : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> realTime;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) realTime[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Capture reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double engineMs = 0, rawMs = 0;
  for (auto& [name, t] : reporter.realTime) {
    if (name.rfind("EngineTick", 0) == 0) engineMs = t;
    if (name.rfind("RawStep", 0) == 0) rawMs = t;
  }
  if (engineMs > 0 && rawMs > 0) {
    std::printf("engine tick: %.1f us per step, raw step: %.1f us per step\n", engineMs * 1000 / kSteps,
                rawMs * 1000 / kSteps);
    std::printf("physics ratio: %.3f\n", engineMs / rawMs);
  }
  return 0;
}
