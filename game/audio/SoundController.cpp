/*
 * Plays sound effects and music on a fixed set of channels, through one instance that is kept
 * across scene loads. Effects look for an idle channel along one of two chains, nine general or
 * five exclusive, and cut off the last channel when the others are busy; the numbered methods
 * enter a chain further along, so they have fewer channels to try. Music has a channel of its own.
 * Unassigned channels are reported in OnCreate and skipped afterwards.
 */
#include "game/audio/SoundController.h"

#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "game/common/GlobalController.h"

namespace game {
namespace {

// Volume, clip, loop and pitch are all replaced before Play, so none of them carries over from the
// channel's previous sound.
void Start(engine::AudioSource& ch, const engine::AudioClipPtr& clip, float pitch, bool loop, float volume) {
  ch.volume = volume;
  ch.SetClip(clip);
  ch.loop = loop;
  ch.pitch = pitch;
  ch.Play();
}

}  // namespace

std::array<SoundController::Channel*, 9> SoundController::General() {
  // PlayGeneralFrom searches in this order and treats efxSource9 as the channel to cut off, so it
  // must stay last.
  return {&efxSource1, &efxSource2, &efxSource3, &efxSource4, &efxSource5,
          &efxSource6, &efxSource7, &efxSource8, &efxSource9};
}

std::array<SoundController::Channel*, 5> SoundController::Exclusive() {
  return {&ExclusiveSource, &ExclusiveSource1, &ExclusiveSource2, &ExclusiveSource3, &ExclusiveSource4};
}

// ---- general chain ----

engine::AudioSource* SoundController::PlaySingle(engine::AudioClipPtr clip, float pitch, bool loop,
                                                 float volume) {
  if (!GlobalController::IsSoundOn || !clip) return nullptr;
  return PlayGeneralFrom(1, clip, pitch, loop, volume);
}

void SoundController::PlaySingle(const std::string& clip, float pitch, bool loop, float volume) {
  // Testing the setting first avoids loading a file that would not be played. A clip that fails to
  // load comes back null and is dropped by the other overload.
  if (!GlobalController::IsSoundOn || clip.empty()) return;
  PlaySingle(LoadGameClip(clip), pitch, loop, volume);
}

engine::AudioSource* SoundController::PlayGeneralFrom(int first, const engine::AudioClipPtr& clip,
                                                      float pitch, bool loop, float volume) {
  // Here first counts from 1, hence channels[k - 1]. With first at 3 it tries efxSource3 to
  // efxSource8 and then takes efxSource9; with 9 the loop is skipped and efxSource9 is taken at
  // once. The result is null only when no idle channel was found and efxSource9 is unassigned.
  auto channels = General();
  for (int k = first; k <= 8; ++k) {
    engine::AudioSource* ch = channels[k - 1]->Get();
    if (!ch || ch->IsPlaying()) continue;
    Start(*ch, clip, pitch, loop, volume);
    return ch;
  }
  // The last channel is taken even when it is busy: its sound is cut off.
  engine::AudioSource* last = efxSource9.Get();
  if (!last) return nullptr;
  Start(*last, clip, pitch, loop, volume);
  return last;
}

engine::AudioSource* SoundController::PlaySingle1(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(2, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle2(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(3, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle3(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(4, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle4(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(5, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle5(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(6, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle6(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(7, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle7(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(8, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingle8(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayGeneralFrom(9, c, p, l, v);
}

void SoundController::PlaySingleEx(engine::AudioClipPtr clip, float pitch, bool loop, float volume) {
  engine::AudioSource* ch = efxSource6.Get();
  // This uses efxSource6 alone. While that channel is busy, even with a sound from the general
  // chain, the new sound is dropped and the old one plays on.
  if (!GlobalController::IsSoundOn || !clip || !ch || ch->IsPlaying()) return;
  Start(*ch, clip, pitch, loop, volume);
}

// ---- exclusive chain ----

engine::AudioSource* SoundController::PlayExclusiveFrom(int first, const engine::AudioClipPtr& clip,
                                                        float pitch, bool loop, float volume) {
  // Unlike in the general chain, first counts from 0. With first at 2 it looks for an idle channel
  // in ExclusiveSource2 and ExclusiveSource3, then takes ExclusiveSource4 even if that is busy.
  auto channels = Exclusive();
  for (int k = first; k < static_cast<int>(channels.size()); ++k) {
    if (!GlobalController::IsSoundOn || !clip) return nullptr;
    engine::AudioSource* ch = channels[k]->Get();
    if (!ch) continue;
    // A looping clip is never started twice on a channel that holds it, sounding or not.
    if (loop && ch->Clip() == clip) return nullptr;
    const bool last = k == static_cast<int>(channels.size()) - 1;
    if (ch->IsPlaying() && !last) continue;
    Start(*ch, clip, pitch, loop, volume);
    return ch;
  }
  return nullptr;
}

engine::AudioSource* SoundController::PlaySingleExclusive(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayExclusiveFrom(0, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingleExclusive1(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayExclusiveFrom(1, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingleExclusive2(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayExclusiveFrom(2, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingleExclusive3(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayExclusiveFrom(3, c, p, l, v);
}
engine::AudioSource* SoundController::PlaySingleExclusive4(engine::AudioClipPtr c, float p, bool l, float v) {
  return PlayExclusiveFrom(4, c, p, l, v);
}

void SoundController::StopLoopSound(const engine::AudioClipPtr& clip) {
  if (!efxSource1) return;
  for (Channel* channel : General()) {
    engine::AudioSource* ch = channel->Get();
    if (ch && ch->Clip() == clip) {
      // Clearing the flag lets the current pass play to its end, after which the channel is idle
      // again. The search covers the general channels only and ends at the first one holding the
      // clip.
      ch->loop = false;
      return;
    }
  }
}

// ---- music ----

void SoundController::PlayMusic(engine::AudioClipPtr clip, bool loop) {
  engine::AudioSource* ch = musicSource.Get();
  if (!ch) return;
  // With sound off the music still starts, silently, so Unmute can make it heard later without
  // starting it again.
  if (!GlobalController::IsSoundOn) ch->volume = 0;
  ch->SetClip(std::move(clip));
  ch->loop = loop;
  ch->Play();
}

void SoundController::StopMusic() {
  engine::AudioSource* ch = musicSource.Get();
  if (!ch) return;
  // Remembered for ReplayMusic, which does nothing if the channel held no clip here.
  stoppedMusic_ = ch->Clip();
  ch->Stop();
}

void SoundController::ReplayMusic() {
  engine::AudioSource* ch = musicSource.Get();
  if (!ch || !stoppedMusic_) return;
  // Volume and loop stay as the channel has them, so a replay after Mute is silent until Unmute.
  ch->SetClip(stoppedMusic_);
  ch->Play();
}

void SoundController::FadeMusic(float to, float duration, bool revertOrigin, float from) {
  engine::AudioSource* ch = musicSource.Get();
  if (!ch) return;
  // A negative from keeps the current volume as the starting point, while 0 is a real value.
  // Because start is read afterwards, revertOrigin returns to from when one was given.
  if (from >= 0) ch->volume = from;
  const float start = ch->volume;
  engine::Ref<engine::AudioSource> target(ch);
  engine::Ref<SoundController> self(this);
  // Bound to this object: a fade dies silently with the controller.
  engine::Tweens::Value(GetObject(), start, to, duration, [target](float v) {
    if (target) target->volume = v;
  }).SetOnComplete([target, self, to, start, revertOrigin] {
    // Stopping comes before the volume is restored, so the music is not heard jumping back. A fade
    // from 0.5 to 0 with revertOrigin ends with stopped music at volume 0.5, ready for
    // ReplayMusic.
    if (to == 0 && self) self->StopMusic();
    if (revertOrigin && target) target->volume = start;
  });
}

void SoundController::Mute() {
  if (musicSource) musicSource->volume = 0;
}

void SoundController::Unmute() {
  // This sets the fixed kMusicVolume, not the volume from before Mute, so a level reached by a
  // fade is not restored.
  if (musicSource) musicSource->volume = kMusicVolume;
}

void SoundController::StopAllSounds() {
  // Only the nine general channels are covered; exclusive sounds and the music go on, as they do
  // for PauseSounds and UnpauseSounds.
  for (Channel* ch : General())
    if (*ch) (*ch)->Stop();
}

void SoundController::PauseSounds() {
  for (Channel* ch : General())
    if (*ch) (*ch)->Pause();
}

void SoundController::UnpauseSounds() {
  for (Channel* ch : General())
    if (*ch) (*ch)->UnPause();
}

// ---- lifecycle ----

void SoundController::OnCreate() {
  // A second copy gives way to the first: it switches its object off, has it destroyed and returns
  // before touching the master volume. The duplicate_ flag keeps its OnDestroy away from Instance.
  if (Instance && Instance.Get() != this) {
    duplicate_ = true;
    object().SetActive(false);
    engine::Object::Destroy(GetObject());
    return;
  }
  Instance.Reset(this);
  engine::Engine::Get().DontDestroyOnLoad(GetObject());
  if (engine::AudioModule* audio = engine::AudioModule::Find()) audio->SetVolume(kMasterVolume);

  std::string missing;
  // Both arrays are read with the same index, so a channel added to one needs the same place in
  // the other. With efxSource2 and musicSource unassigned, the log ends in "efxSource2,
  // musicSource".
  const char* names[] = {"efxSource1",       "efxSource2",       "efxSource3",       "efxSource4",
                         "efxSource5",       "efxSource6",       "efxSource7",       "efxSource8",
                         "efxSource9",       "ExclusiveSource",  "ExclusiveSource1", "ExclusiveSource2",
                         "ExclusiveSource3", "ExclusiveSource4", "musicSource"};
  const Channel* all[] = {&efxSource1,       &efxSource2,       &efxSource3,       &efxSource4,
                          &efxSource5,       &efxSource6,       &efxSource7,       &efxSource8,
                          &efxSource9,       &ExclusiveSource,  &ExclusiveSource1, &ExclusiveSource2,
                          &ExclusiveSource3, &ExclusiveSource4, &musicSource};
  for (size_t i = 0; i < std::size(all); ++i)
    if (!*all[i]) missing += (missing.empty() ? "" : ", ") + std::string(names[i]);
  if (!missing.empty())
    engine::LogError("SoundController on '" + object().Path() +
                     "': channels not assigned (skipped): " + missing);
}

void SoundController::OnDestroy() {
  if (!duplicate_ && Instance.Get() == this) Instance.Reset();
}

void SoundController::Reflect(engine::TypeBuilder<SoundController>& t) {
  t.Field("efxSource1", &SoundController::efxSource1)
      .Field("efxSource2", &SoundController::efxSource2)
      .Field("efxSource3", &SoundController::efxSource3)
      .Field("efxSource4", &SoundController::efxSource4)
      .Field("efxSource5", &SoundController::efxSource5)
      .Field("efxSource6", &SoundController::efxSource6)
      .Field("efxSource7", &SoundController::efxSource7)
      .Field("efxSource8", &SoundController::efxSource8)
      .Field("efxSource9", &SoundController::efxSource9)
      .Field("ExclusiveSource", &SoundController::ExclusiveSource)
      .Field("ExclusiveSource1", &SoundController::ExclusiveSource1)
      .Field("ExclusiveSource2", &SoundController::ExclusiveSource2)
      .Field("ExclusiveSource3", &SoundController::ExclusiveSource3)
      .Field("ExclusiveSource4", &SoundController::ExclusiveSource4)
      .Field("musicSource", &SoundController::musicSource)
      .Field("SfxButton", &SoundController::SfxButton);
  t.Op("StopMusic", &SoundController::StopMusic)
      .Op("ReplayMusic", &SoundController::ReplayMusic)
      .Op("Mute", &SoundController::Mute)
      .Op("Unmute", &SoundController::Unmute)
      .Op("StopAllSounds", &SoundController::StopAllSounds)
      .Op("PauseSounds", &SoundController::PauseSounds)
      .Op("UnpauseSounds", &SoundController::UnpauseSounds);
}

SKYHOOK_REGISTER_APP_COMPONENT(SoundController);

}  // namespace game
