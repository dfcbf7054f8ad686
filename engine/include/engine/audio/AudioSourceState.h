#pragma once
// What one sound emitter is doing, driven only by the game clock: the caller advances it with the
// frame's (scaled) game delta, so headless runs and runs with a real device see identical state.
// The mixer reads the positions kept here; nothing here depends on the audio device.
//
// A source has one main clip (Play/Stop/Pause, Time) plus any number of overlapping one-shots
// (PlayOneShot). Contracts:
// - Time() is the main clip's position in clip seconds; it advances by dt * pitch per Advance(dt).
// - A non-looping clip stops playing once Time() reaches Length(); Time() then reads 0.
// - A looping clip keeps playing and Time() wraps into [0, Length()).
// - Pause() freezes the main clip and the one-shots; IsPlaying() reads false while paused and
//   UnPause() continues from the same position. Play() always restarts the main clip from 0.
// - Stop() ends the main clip and every one-shot and rewinds Time() to 0.
// - Pitch is playback speed, clamped to 0..kMaxPitch; at pitch 0 a playing clip holds still.
// - Volume is 0..1 (clamped). Mute silences the output but playback keeps advancing.
// - Changing the clip stops the main clip (one-shots keep playing).
// Not thread-safe: game thread only.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSourceState {
 public:
  static constexpr float kMaxPitch = 4.0f;
  // A source keeps at most this many one-shots; a new one replaces the oldest.
  static constexpr size_t kMaxOneShots = 16;

  // One clip being played from this source, as read by the mixer.
  struct Voice {
    uint64_t id = 0;  // unique per started playback; a restart gets a new id
    AudioClipPtr clip;
    double time = 0.0;  // clip seconds
    float volumeScale = 1.0f;
    bool loop = false;
  };

  void SetClip(AudioClipPtr clip);
  const AudioClipPtr& Clip() const { return clip_; }
  void SetVolume(float v);
  float Volume() const { return volume_; }
  void SetPitch(float p);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool Mute() const { return mute_; }

  // Starts the main clip from 0. Without a clip (or with an empty one) nothing plays.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPaused() const { return paused_; }
  // True while the main clip or any one-shot plays and the source is not paused.
  bool IsPlaying() const;
  // Position of the main clip in seconds (0 when it is not playing and not paused).
  float Time() const { return static_cast<float>(main_.time); }
  // Moves the playing or paused main clip to `seconds` (clamped to the clip); ignored otherwise.
  void SetTime(float seconds);
  // Plays `clip` once on top of whatever plays, at Volume() * volumeScale (0..1); null clips are
  // ignored. On a paused source the one-shot waits at its start until UnPause().
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

  // Moves every playing clip forward by `dt` game seconds (negative or non-finite dt counts as 0).
  void Advance(double dt);

  // The main clip while it plays or is paused, then the one-shots.
  template <typename F>
  void ForEachVoice(F&& f) const {
    if (mainActive_) f(main_);
    for (const Voice& v : oneShots_) f(v);
  }

 private:
  static uint64_t NextVoiceId();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
  bool mainActive_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
