/*
 * Mixes all playing voices into interleaved stereo floats, split between the game thread and the
 * audio thread. Advance moves the game-side positions, then Publish copies every voice into a
 * snapshot sorted by id and hands it over through pending_. Mix takes the newest snapshot,
 * continues each voice from its own cursor unless that has drifted too far, and adds it with
 * interpolation and a gain ramp. mutex_ guards pending_ and its ready flag; building_ is used only
 * by Publish, and current_ only on the mixing side.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr double kResyncSeconds = 0.1;
constexpr double kMaxGameRate = 8.0;
constexpr float kKnee = 0.75f;
}  // namespace

AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate >= 8000 && sampleRate <= 192000 ? sampleRate : kDefaultSampleRate) {
  // The three vectors trade buffers by swapping, so each gets the same room; up to 64 voices fit
  // without reallocating.
  building_.reserve(64);
  pending_.reserve(64);
  current_.reserve(64);
}

AudioMixer::~AudioMixer() = default;

AudioSourceState* AudioMixer::CreateSource() {
  sources_.push_back(std::make_unique<AudioSourceState>());
  return sources_.back().get();
}

// The pointer is dead after this. A snapshot already published holds its own clip references, so
// its voices can sound until a newer one is taken.
void AudioMixer::DestroySource(AudioSourceState* source) {
  std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

void AudioMixer::PlayOneShot(AudioClipPtr clip, float volume) {
  global_.PlayOneShot(std::move(clip), volume);
}

void AudioMixer::SetVolume(float volume) {
  // clamp would let NaN through, so non-finite volumes become silence.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void AudioMixer::SetPauseAll(bool paused) {
  pauseAll_.store(paused, std::memory_order_relaxed);
}

void AudioMixer::Advance(double dt, double unscaledDt) {
  if (!std::isfinite(dt) || dt < 0.0) dt = 0.0;
  if (!std::isfinite(unscaledDt) || unscaledDt < 0.0) unscaledDt = dt;
  // With dt 0.008 and unscaledDt 0.016 the rate is 0.5 and voices play at half speed. When
  // unscaledDt is zero the previous rate stays.
  if (unscaledDt > 0.0) gameRate_ = std::clamp(dt / unscaledDt, 0.0, kMaxGameRate);
  if (!PauseAll()) {
    for (auto& s : sources_) s->Advance(dt);
    global_.Advance(dt);
  }
}

void AudioMixer::Publish() {
  building_.clear();  // releases clips from older snapshots here, on the game thread
  auto add = [this](const AudioSourceState& s) {
    const float gain = s.Mute() ? 0.0f : s.Volume() * volume_;
    s.ForEachVoice([&](const AudioSourceState::Voice& v) {
      MixVoice m;
      m.id = v.id;
      m.clip = v.clip;
      m.gamePos = v.time * v.clip->SampleRate();
      // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output at pitch 1 and normal
      // speed steps by 0.5. A step of 0 makes the mixer skip the voice and hold its cursor.
      m.step = s.IsPaused() ? 0.0
                            : s.Pitch() * gameRate_ * v.clip->SampleRate() / static_cast<double>(sampleRate_);
      m.gain = gain * v.volumeScale;
      m.loop = v.loop;
      building_.push_back(std::move(m));
    });
  };
  for (const auto& s : sources_) add(*s);
  add(global_);
  // TakeSnapshot matches old and new voices in one forward pass, which needs both lists in id
  // order.
  std::sort(building_.begin(), building_.end(),
            [](const MixVoice& a, const MixVoice& b) { return a.id < b.id; });
  // Copying and sorting are done before locking, so the audio thread waits only for a swap. A
  // snapshot not yet taken is replaced.
  std::lock_guard lock(mutex_);
  std::swap(building_, pending_);
  pendingReady_ = true;
}

void AudioMixer::TakeSnapshot() {
  if (!pendingReady_) return;
  std::swap(current_, pending_);
  pendingReady_ = false;
  // pending_ now holds the previous snapshot: carry the audio thread's cursors over (both sorted by id).
  size_t j = 0;
  for (MixVoice& v : current_) {
    while (j < pending_.size() && pending_[j].id < v.id) ++j;
    // Default for a new or resynced voice: start at the game's position, at full target gain
    // without a ramp.
    v.cursor = v.gamePos;
    v.lastGain = v.gain;
    if (j >= pending_.size() || pending_[j].id != v.id) continue;
    const MixVoice& old = pending_[j];
    const double frames = static_cast<double>(v.clip->Frames());
    double error = v.gamePos - old.cursor;
    // Takes the shorter way round the loop: in 1000 frames, gamePos 10 against cursor 990 is an
    // error of 20, not -980.
    if (v.loop && frames > 0.0) error = std::remainder(error, frames);
    const double tolerance = kResyncSeconds * v.clip->SampleRate() * std::max(1.0, v.step);
    // Small drift is ignored because jumping the cursor would be heard. At 44100 Hz and a step up
    // to 1, the allowance is 4410 frames.
    if (std::fabs(error) <= tolerance) {
      v.cursor = old.cursor;
      v.lastGain = old.lastGain;
    }
  }
}

namespace {
// Adds `frames` output frames of one voice, reading its clip's samples through `frame(i, l, r)`, and returns
// the cursor after them (clip frames). Positions between samples are interpolated, which also resamples a
// clip from its own rate to the output's.
template <class FrameAt>
double AddVoice(FrameAt frame, size_t n, bool loop, double pos, double step, float g, float dg, float* out,
                size_t frames) {
  const double len = static_cast<double>(n);
  for (size_t i = 0; i < frames; ++i) {
    if (pos >= len) {
      if (!loop) return len;
      pos = std::fmod(pos, len);
    }
    const size_t i0 = static_cast<size_t>(pos);
    // The last frame blends into frame 0 when looping, otherwise with itself, so nothing is read
    // past the end.
    const size_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    float l0, r0, l1, r1;
    frame(i0, l0, r0);
    frame(i1, l1, r1);
    out[2 * i] += (l0 + (l1 - l0) * t) * g;
    out[2 * i + 1] += (r0 + (r1 - r0) * t) * g;
    pos += step;
    g += dg;
  }
  return pos;
}
}  // namespace

void AudioMixer::MixVoiceInto(MixVoice& v, float* out, size_t frames) const {
  const AudioClip& clip = *v.clip;
  const size_t n = clip.Frames();
  if (n == 0 || v.step <= 0.0) return;
  const double len = static_cast<double>(n);
  double pos = v.cursor;
  // Both gains must be zero: a voice just muted still needs one block to ramp down.
  if (v.gain == 0.0f && v.lastGain == 0.0f) {  // silent: only move the cursor
    pos += v.step * static_cast<double>(frames);
    v.cursor = v.loop ? std::fmod(pos, len) : std::min(pos, len);
    return;
  }
  const float g = v.lastGain;
  // Going from 0 to 1 over 4 frames uses gains 0, 0.25, 0.5 and 0.75; the next block starts at 1.
  const float dg = (v.gain - v.lastGain) / static_cast<float>(frames);
  constexpr float kScale = 1.0f / 32768.0f;
  if (!clip.Pcm16().empty()) {
    const int16_t* s = clip.Pcm16().data();
    if (clip.Channels() == 1) {
      v.cursor = AddVoice([s](size_t i, float& l, float& r) { l = r = s[i] * kScale; }, n, v.loop, pos,
                          v.step, g, dg, out, frames);
    } else {
      v.cursor = AddVoice(
          [s](size_t i, float& l, float& r) {
            l = s[2 * i] * kScale;
            r = s[2 * i + 1] * kScale;
          },
          n, v.loop, pos, v.step, g, dg, out, frames);
    }
  } else {
    const float* s = clip.Float().data();
    v.cursor = AddVoice(
        [s](size_t i, float& l, float& r) {
          l = s[2 * i];
          r = s[2 * i + 1];
        },
        n, v.loop, pos, v.step, g, dg, out, frames);
  }
  v.lastGain = v.gain;
}

void AudioMixer::Mix(float* out, size_t frames) noexcept {
  std::memset(out, 0, frames * 2 * sizeof(float));
  if (frames == 0) return;
  {
    std::lock_guard lock(mutex_);
    // Taken even while paused, so a pause does not leave an old snapshot in use.
    TakeSnapshot();
  }
  framesMixed_.fetch_add(frames, std::memory_order_relaxed);
  if (PauseAll()) return;
  for (MixVoice& v : current_) MixVoiceInto(v, out, frames);
  for (size_t i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
}

float AudioMixer::SoftClip(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  // The curve meets the straight part with slope 1, so there is no kink at the knee, and it levels
  // off towards kCeiling.
  const float shaped = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
  return std::copysign(shaped, x);
}

}  // namespace engine
