// Drawing one game frame headless, at the window's 540 x 960 and the design size 1080 x 1920: the
// level with the most renderers while its ragdoll follows the solution, and the result screen after
// it. The game advances one frame (undrawn) between timed draws, so the retained backdrop sees the
// frames a player would; "retained: off" draws everything every frame for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../tests/support/GameRun.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

namespace {

using testsupport::GameRun;

// The level whose loaded scene holds the most active renderers.
int BusiestLevel() {
  static int best = [] {
    int level = 1;
    size_t most = 0;
    std::regex name("Level_([0-9]+)\\.json");
    for (auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(SKYHOOK_SOURCE_ASSETS) / "StageLevel")) {
      std::smatch m;
      const std::string file = e.path().filename().string();
      if (!std::regex_match(file, m, name)) continue;
      const int n = std::stoi(m[1]);
      GameRun run(n, SKYHOOK_SOURCE_ASSETS, false);
      if (!run.RunUntil(GameRun::DrawingAllowed, 30)) continue;
      size_t count = 0;
      for (engine::Renderer* r : engine::Renderer::All()) count += r->IsActiveAndEnabled();
      if (count > most) most = count, level = n;
    }
    return level;
  }();
  return best;
}

void DrawFrames(benchmark::State& state, GameRun& run, int width, int height) {
  engine::RenderModule* render = engine::RenderModule::Find();
  render->SetRetainBackdrop(state.range(2) != 0);
  engine::Screen::SetSize(width, height);
  run.Frames(2);
  render->SetDrawFrames(false);
  for (auto _ : state) {
    state.PauseTiming();
    run.Frames(1);
    state.ResumeTiming();
    render->RenderFrame();
    benchmark::DoNotOptimize(render->LastFrame().Pixels());
  }
  state.SetLabel("Level_" + std::to_string(BusiestLevel()) + " " + std::to_string(width) + "x" +
                 std::to_string(height) + (state.range(2) ? "" : " retained: off") +
                 (render->ClearedRowsLastFrame()
                      ? " cleared rows: " + std::to_string(render->ClearedRowsLastFrame())
                      : ""));
}

void BM_PlayingLevelFrame(benchmark::State& state) {
  GameRun run(BusiestLevel(), SKYHOOK_SOURCE_ASSETS);
  std::vector<engine::Vec2> path = run.PressOnStart();
  for (engine::Vec2 p : path) {
    run.Frames(1);
    run.MoveFinger(p);
  }
  run.Frames(1);
  run.LiftFinger();
  DrawFrames(state, run, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_ResultScreenFrame(benchmark::State& state) {
  GameRun run(BusiestLevel(), SKYHOOK_SOURCE_ASSETS);
  run.DrawSolution();
  run.RunUntil(GameRun::Over, 20);
  run.Frames(240);
  DrawFrames(state, run, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// 90 frames: the ragdoll is still on its way for all of them.
BENCHMARK(BM_PlayingLevelFrame)
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Iterations(90)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultScreenFrame)
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 0})
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
