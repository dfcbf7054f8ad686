// Cost of one device buffer (1024 frames) with N voices, and of the game-thread frame work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

// Times the mixer on looping voices that share one generated second of stereo tone. Setup starts
// the voices and runs one Update before any timing. BM_MixBuffer then times Mix alone on full
// buffers, while BM_GameFrame times an Update of a sixtieth of a second followed by a 16-frame
// Mix.
engine::AudioClipPtr Tone() {
  std::vector<float> s(2 * 48000);
  for (size_t i = 0; i < 48000; ++i) s[2 * i] = s[2 * i + 1] = 0.2f * std::sin(static_cast<float>(i) * 0.05f);
  return engine::AudioClip::FromFrames(std::move(s), 48000);
}

void Setup(engine::AudioMixer& mixer, int voices) {
  auto clip = Tone();
  for (int i = 0; i < voices; ++i) {
    auto* s = mixer.CreateSource();
    s->SetClip(clip);
    s->SetLoop(true);
    // Each voice gets its own pitch: voice 0 plays at 0.75, voice 25 at 1.0 and voice 63 at 1.38.
    s->SetPitch(0.75f + 0.01f * static_cast<float>(i));
    s->Play();
  }
  mixer.Update(0);
}

void BM_MixBuffer(benchmark::State& state) {
  engine::AudioMixer mixer;
  Setup(mixer, static_cast<int>(state.range(0)));
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void BM_GameFrame(benchmark::State& state) {
  engine::AudioMixer mixer;
  Setup(mixer, static_cast<int>(state.range(0)));
  std::vector<float> out(2 * 16);
  for (auto _ : state) {
    mixer.Update(1.0 / 60.0);
    mixer.Mix(out.data(), 16);  // takes the snapshot, as the device would
  }
}
BENCHMARK(BM_GameFrame)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
