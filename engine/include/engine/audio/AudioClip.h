#pragma once
// A decoded sound, held in memory as interleaved stereo float frames (-1..1) at the mixer's rate.
// Clips are immutable once built and shared by pointer between the game thread and the audio thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Reads a RIFF/WAVE file: integer PCM, 8-bit (unsigned) or 16-bit, mono or stereo, 1000..384000 Hz.
  // Mono is copied to both channels; other rates are resampled (linear) to `mixerRate`.
  // Any failure (missing file, not a WAV, unsupported format, truncated data) logs one error line
  // naming the file and returns nullptr; callers skip the sound.
  // Name() is `name`, or the file's path when empty.
  static AudioClipPtr Load(const std::filesystem::path& file, int mixerRate, std::string name = {});
  // Same, from bytes already in memory; `name` is used in the error line.
  static AudioClipPtr FromWavBytes(std::span<const uint8_t> bytes, std::string_view name, int mixerRate);
  // Wraps already-decoded interleaved stereo frames at `sampleRate` (tests, generated sounds).
  static AudioClipPtr FromFrames(std::vector<float> stereo, int sampleRate, std::string name = {});

  // Playback length at pitch 1, in seconds.
  float Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }
  double LengthSeconds() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return frames_; }
  // Interleaved L,R pairs; size() == 2 * Frames().
  std::span<const float> Samples() const { return samples_; }
  const std::string& Name() const { return name_; }

 private:
  AudioClip() = default;
  std::vector<float> samples_;
  size_t frames_ = 0;
  int sampleRate_ = 0;
  std::string name_;
};

}  // namespace engine
