/*
 * Keeps the game-side clock of one source: a main voice plus a list of overlapping one-shots, with
 * positions in clip seconds. Play and PlayOneShot start voices under fresh ids, Advance moves them
 * and drops the finished ones, and the mixer reads what remains.
 */
#include "engine/audio/AudioSourceState.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Positions this close to the end count as finished: frame deltas like 1/60 s never sum exactly.
constexpr double kEndEpsilon = 1e-6;

// Any non-finite value gives the lower bound, so an infinite volume is silence and not full
// volume.
float Sanitize(float v, float lo, float hi) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

// Returns false when the voice has finished.
bool AdvanceVoice(AudioSourceState::Voice& v, double delta) {
  const double length = v.clip ? v.clip->LengthSeconds() : 0.0;
  if (length <= 0.0) return false;
  v.time += delta;
  if (v.loop) {
    // Keeps the overshoot so the loop stays in time: 2.2 s in a 2 s clip becomes 0.2 s.
    if (v.time >= length) v.time = std::fmod(v.time, length);
    return true;
  }
  return v.time < length - kEndEpsilon;
}
}  // namespace

uint64_t AudioSourceState::NextVoiceId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void AudioSourceState::SetClip(AudioClipPtr clip) {
  // Setting the same clip again must not cut off playback. A different clip ends the main voice,
  // while one-shots play on.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  mainActive_ = false;
  main_ = Voice{};
}

void AudioSourceState::SetVolume(float v) {
  volume_ = Sanitize(v, 0.0f, 1.0f);
}
void AudioSourceState::SetPitch(float p) {
  pitch_ = Sanitize(p, 0.0f, kMaxPitch);
}

void AudioSourceState::SetLoop(bool loop) {
  loop_ = loop;
  main_.loop = loop;
}

void AudioSourceState::Play() {
  paused_ = false;
  main_ = Voice{};
  mainActive_ = clip_ && clip_->Frames() > 0;
  if (!mainActive_) return;
  // A new id makes the mixer treat a restart as a new voice instead of continuing from the old
  // cursor.
  main_.id = NextVoiceId();
  main_.clip = clip_;
  main_.loop = loop_;
}

void AudioSourceState::Stop() {
  paused_ = false;
  mainActive_ = false;
  main_ = Voice{};
  oneShots_.clear();
}

void AudioSourceState::Pause() {
  // Pausing with nothing playing has no effect, so a one-shot started later is not held back.
  paused_ = IsPlaying() || paused_;
}
void AudioSourceState::UnPause() {
  paused_ = false;
}

bool AudioSourceState::IsPlaying() const {
  return !paused_ && (mainActive_ || !oneShots_.empty());
}

void AudioSourceState::SetTime(float seconds) {
  if (!mainActive_) return;
  double length = main_.clip->LengthSeconds();
  main_.time = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
  // Seeking to the very end of a non-looping clip finishes it on the next Advance.
}

void AudioSourceState::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip || clip->Frames() == 0) return;
  // At the limit the oldest one-shot gives way to the new one.
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back(Voice{NextVoiceId(), std::move(clip), 0.0, Sanitize(volumeScale, 0.0f, 1.0f), false});
}

void AudioSourceState::Advance(double dt) {
  if (paused_ || !std::isfinite(dt) || dt <= 0.0) return;
  // Pitch scales clip time: 0.1 s at pitch 2 moves the voices by 0.2 s.
  const double delta = dt * pitch_;
  if (mainActive_ && !AdvanceVoice(main_, delta)) {
    mainActive_ = false;
    main_.time = 0.0;
  }
  std::erase_if(oneShots_, [delta](Voice& v) { return !AdvanceVoice(v, delta); });
}

}  // namespace engine
