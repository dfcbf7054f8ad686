#pragma once
// A decoded sound in its own compact form: a sound file keeps its 16-bit samples, its channels (one or two)
// and its sample rate, and the mixer resamples while it mixes. Clips built from float frames (tests,
// generated sounds) keep them as interleaved stereo float. Clips are immutable once built and shared by
// pointer between the game thread and the audio thread.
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
  // Reads a RIFF/WAVE file: integer PCM, 8-bit (unsigned) or 16-bit, mono or stereo, 1000..384000 Hz, kept at
  // its own rate (8-bit samples widen to 16 bits exactly). Any failure (missing file, not a WAV, unsupported
  // format, truncated data) logs one error line naming the file and returns nullptr; callers skip the sound.
  // Name() is `name`, or the file's path when empty.
  static AudioClipPtr Load(const std::filesystem::path& file, std::string name = {});
  // Same, from bytes already in memory; `name` is used in the error line.
  static AudioClipPtr FromWavBytes(std::span<const uint8_t> bytes, std::string_view name);
  // Wraps already-decoded interleaved stereo frames at `sampleRate` (tests, generated sounds).
  static AudioClipPtr FromFrames(std::vector<float> stereo, int sampleRate, std::string name = {});
  // Wraps 16-bit samples (interleaved when `channels` is 2; 1 or 2) at `sampleRate`.
  static AudioClipPtr FromPcm16(std::vector<int16_t> samples, int channels, int sampleRate,
                                std::string name = {});

  // Playback length at pitch 1, in seconds.
  float Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0.0f; }
  double LengthSeconds() const { return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0; }
  int SampleRate() const { return sampleRate_; }
  size_t Frames() const { return frames_; }
  int Channels() const { return channels_; }  // 1 or 2
  // Frame `i` (< Frames()) as -1..1, the same on both sides for one channel.
  float Left(size_t i) const { return At(channels_ * i); }
  float Right(size_t i) const { return channels_ == 1 ? Left(i) : At(2 * i + 1); }
  // The stored samples, interleaved when there are two channels: 16-bit for sound files (value / 32768), or
  // float stereo for clips made from frames. At most one of the two holds samples.
  std::span<const int16_t> Pcm16() const { return pcm_; }
  std::span<const float> Float() const { return float_; }
  // Bytes held by the samples.
  size_t SampleBytes() const { return pcm_.size() * sizeof(int16_t) + float_.size() * sizeof(float); }
  const std::string& Name() const { return name_; }

 private:
  AudioClip() = default;
  float At(size_t sample) const { return pcm_.empty() ? float_[sample] : pcm_[sample] * (1.0f / 32768.0f); }
  std::vector<int16_t> pcm_;
  std::vector<float> float_;
  size_t frames_ = 0;
  int channels_ = 2;
  int sampleRate_ = 0;
  std::string name_;
};

}  // namespace engine
