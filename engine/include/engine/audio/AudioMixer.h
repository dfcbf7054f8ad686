#pragma once
// Owns every sound source and mixes their voices into interleaved stereo float.
//
// Threads: everything except Mix() and FramesMixed() is game-thread only. Mix() runs on the audio
// device's thread (or in a test). The game thread hands the audio thread a snapshot of all voices
// once per Update(); the audio thread swaps it in under one small mutex and never allocates or
// frees memory.
//
// Positions: the game clock owns them (see AudioSourceState). The audio thread keeps its own
// cursor per voice so playback is smooth between snapshots, stepping at pitch times the game
// clock's speed (dt / unscaledDt); a cursor that drifts more than about 0.1 s of clip time from the
// game's position jumps to it (seeks, restarts, hitches).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceState.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int kDefaultSampleRate = 48000;

  // `sampleRate` in Hz; values outside 8000..192000 fall back to kDefaultSampleRate.
  explicit AudioMixer(int sampleRate = kDefaultSampleRate);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Output rate in Hz; clips of any rate are resampled to it while they mix.
  int SampleRate() const { return sampleRate_; }

  // A new source owned by the mixer, valid until DestroySource or the mixer's destruction.
  AudioSourceState* CreateSource();
  // Destroys the source; its sounds stop at the next Update. Unknown pointers are ignored.
  void DestroySource(AudioSourceState* source);
  size_t SourceCount() const { return sources_.size(); }

  // A fire-and-forget sound not tied to any source, at `volume` (0..1).
  void PlayOneShot(AudioClipPtr clip, float volume = 1.0f);

  // The listener's volume, 0..1 (default 1), applied on top of every source.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

  // App pause: while set, Advance leaves every source where it is (IsPlaying() is unchanged, Time()
  // freezes) and Mix outputs silence at once, even if the game loop stops.
  void SetPauseAll(bool paused);
  bool PauseAll() const { return pauseAll_.load(std::memory_order_relaxed); }

  // Game thread, once per frame: advances every source by `dt` game seconds. `unscaledDt` is the
  // frame's real duration (negative: same as dt; 0: keep the last speed); with dt < unscaledDt
  // (slow motion) the device plays sounds slower, with dt == 0 they hold still.
  void Advance(double dt, double unscaledDt = -1.0);
  // Game thread: hands the current voices (positions, gains, speeds) to the audio thread. Changes
  // made to sources after the last Publish are not heard.
  void Publish();
  // Advance, then Publish.
  void Update(double dt, double unscaledDt = -1.0) {
    Advance(dt, unscaledDt);
    Publish();
  }

  // Audio thread: writes `frames` interleaved stereo frames (2 * frames floats) into `out`,
  // soft-clipped into (-1, 1). Uses the snapshot published by the latest Update.
  void Mix(float* out, size_t frames) noexcept;
  // Frames produced by Mix so far (any thread).
  uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

  // Waveshaper used on the final mix (the limiter): identity up to 0.75, then a smooth knee towards
  // kCeiling, which it never passes however loud the sum, so no sample reaches full scale.
  static float SoftClip(float x);
  static constexpr float kCeiling = 0.98f;  // about -0.2 dBFS

 private:
  struct MixVoice {
    uint64_t id = 0;
    AudioClipPtr clip;
    double gamePos = 0.0;  // clip frames, from the game clock
    double step = 0.0;     // clip frames per output frame; 0 holds still
    float gain = 0.0f;
    bool loop = false;
    // Owned by the audio thread once swapped in.
    double cursor = 0.0;
    float lastGain = 0.0f;
  };

  void TakeSnapshot();  // audio thread, under mutex_
  void MixVoiceInto(MixVoice& v, float* out, size_t frames) const;

  int sampleRate_;
  float volume_ = 1.0f;
  double gameRate_ = 1.0;
  std::atomic<bool> pauseAll_{false};
  std::atomic<uint64_t> framesMixed_{0};
  std::vector<std::unique_ptr<AudioSourceState>> sources_;
  AudioSourceState global_;  // carries mixer-level one-shots

  std::vector<MixVoice> building_;  // game thread
  std::mutex mutex_;
  std::vector<MixVoice> pending_;  // guarded by mutex_
  bool pendingReady_ = false;      // guarded by mutex_
  std::vector<MixVoice> current_;  // audio thread
};

}  // namespace engine
