/*
 * Connects a scene component's plain fields to the playback state that the mixer owns for it.
 * Attach fetches that state from the audio module, Sync copies the fields into it, and the
 * playback calls forward to it. Without a module there is no state, and the calls do nothing or
 * return zero, false or null.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSourceState.h"
#include "engine/base/Log.h"

namespace engine {

AudioSource::~AudioSource() {
  // Detach clears module_, so after OnDestroy has run this does nothing.
  if (module_) module_->Detach(*this);
}

// Called again by each operation that needs a state, so a source created before the module exists
// can still attach later. The error is logged once for all sources.
bool AudioSource::Attach() {
  if (state_) return true;
  module_ = AudioModule::Find();
  if (!module_) {
    static bool logged = false;
    if (!logged) {
      logged = true;
      LogError("audio: AudioSource on '" + (GetObject() ? Name() : std::string("?")) +
               "' but the engine has no audio module; sources stay silent");
    }
    return false;
  }
  state_ = module_->Attach(*this);
  return true;
}

void AudioSource::Sync() {
  if (!state_) return;
  // Comparing paths limits loading to real changes; a path that failed to load is not tried again
  // every frame.
  if (clip != loadedPath_) {
    loadedPath_ = clip;
    state_->SetClip(clip.empty() ? nullptr : module_->LoadClip(clip));
  }
  state_->SetVolume(volume);
  state_->SetPitch(pitch);
  state_->SetLoop(loop);
  state_->SetMute(mute);
}

void AudioSource::Play() {
  if (!Attach()) return;
  // Fields set just before Play must count now, not at the module's next per-frame Sync.
  Sync();
  state_->Play();
}

void AudioSource::Stop() {
  if (state_) state_->Stop();
}
void AudioSource::Pause() {
  if (state_) state_->Pause();
}
void AudioSource::UnPause() {
  if (state_) state_->UnPause();
}
bool AudioSource::IsPlaying() const {
  return state_ && state_->IsPlaying();
}
float AudioSource::Time() const {
  return state_ ? state_->Time() : 0.0f;
}
void AudioSource::SetTime(float seconds) {
  if (state_) state_->SetTime(seconds);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot || !Attach()) return;
  Sync();
  state_->PlayOneShot(std::move(oneShot), volumeScale);
}

void AudioSource::PlayOneShot(std::string_view clipPath, float volumeScale) {
  // Must come before LoadClip, because module_ is null until attached.
  if (!Attach()) return;
  PlayOneShot(module_->LoadClip(clipPath), volumeScale);
}

void AudioSource::SetClip(AudioClipPtr newClip) {
  if (newClip)
    clip = newClip->Name();  // into the string's own storage when it fits
  else
    clip.clear();
  if (!Attach()) return;
  // Marks the path as loaded, or the next Sync would look the clip up by name and replace the one
  // given here.
  loadedPath_ = clip;
  state_->SetClip(std::move(newClip));
}

AudioClipPtr AudioSource::Clip() const {
  return state_ ? state_->Clip() : nullptr;
}

void AudioSource::OnCreate() {
  Attach();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  if (module_) module_->Detach(*this);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
  t.Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("Pause", &AudioSource::Pause)
      .Op("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
