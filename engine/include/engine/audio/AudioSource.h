#pragma once
// The sound emitter component. Scene data:
//   { "type": "AudioSource", "clip": "Sounds/Hit.wav", "volume": 1, "pitch": 1, "loop": false,
//     "playOnAwake": true, "mute": false }
// `clip` is an asset path under the assets folder (".wav" is added when it has no extension);
// a clip that cannot be loaded logs one error and the source stays silent.
//
// The fields are the truth: game code may change them at any time and the audio module applies
// them at the end of the frame (Play() applies them at once). Playback follows the game clock
// (see AudioSourceState): a sound started in frame N has Time() == frame N+1's delta in frame N+1.
// With playOnAwake the clip starts each time the component becomes active-and-enabled; becoming
// inactive or disabled stops it.
//
// Needs the audio module (CreateAudioModule) in the engine; without it the source logs one error
// line and never plays.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class AudioModule;
class AudioSourceState;

class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed, 0..AudioSourceState::kMaxPitch
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  ~AudioSource() override;

  // Starts the clip from its beginning (restarts it when playing).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip or a one-shot plays and the source is not paused.
  bool IsPlaying() const;
  // The clip's playback position in seconds.
  float Time() const;
  void SetTime(float seconds);
  // Plays a clip once over whatever plays, at volume * volumeScale; null or unloadable clips are skipped.
  void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
  void PlayOneShot(std::string_view clipPath, float volumeScale = 1.0f);
  // Uses an already loaded clip; `clip` becomes the clip's name. Stops the current clip.
  void SetClip(AudioClipPtr newClip);
  // The loaded clip for `clip` (null when it is empty or did not load).
  AudioClipPtr Clip() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  friend class AudioModule;
  // Joins the audio module once; false (logged once per run) when the engine has none.
  bool Attach();
  // Copies the fields into the playback state, loading the clip if `clip` changed.
  void Sync();

  AudioModule* module_ = nullptr;
  AudioSourceState* state_ = nullptr;
  std::string loadedPath_;
};

}  // namespace engine
