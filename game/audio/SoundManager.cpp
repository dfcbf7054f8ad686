/*
 * Turns named gameplay cues into one-shot sounds and keeps two music tracks alternating. Cues hold
 * no playback state: they pass their clip to the shared SoundController, which picks the channel.
 * Music bypasses it and runs on this component's own audioSource, polled each frame against the
 * global music switch. OnCreate settles which copy is the live one, and OnDestroy gives that place
 * up.
 */
#include "game/audio/SoundManager.h"

#include "engine/core/Engine.h"
#include "game/audio/SoundController.h"
#include "game/common/GlobalController.h"

namespace game {

void SoundManager::Cue(const engine::AudioClipPtr& clip) {
  if (SoundController* sc = SoundController::Instance.Get()) sc->PlaySingle(clip, 1, false, 1);
}

void SoundManager::FireWork() {
  Cue(sFirework);
}
void SoundManager::Wrong() {
  Cue(wrong);
}
void SoundManager::FallInTheSea() {
  Cue(fallInTheSea);
}
void SoundManager::Explosion() {
  Cue(explosion);
}
void SoundManager::Lose() {
  Cue(lose);
}

void SoundManager::Drawing() {
  if (SoundController* sc = SoundController::Instance.Get()) sc->PlaySingleEx(draw, 1, false, 1);
}

void SoundManager::OnCreate() {
  // A copy made by reloading the main scene. `spawned` alone would also refuse every later copy once
  // the first instance is gone (engine restarted), leaving the game without cues for good.
  if (spawned && instance && instance.Get() != this) {
    duplicate_ = true;
    object().SetActive(false);
    engine::Object::Destroy(GetObject());
    return;
  }
  instance.Reset(this);
  spawned = true;
  engine::Engine::Get().DontDestroyOnLoad(GetObject());
}

void SoundManager::OnStart() {
  // With music off nothing starts here; OnUpdate starts the first track once the switch goes on,
  // since the channel is then idle.
  if (!GlobalController::IsMusicOn || !audioSource) return;
  audioSource->SetClip(mainMusic_1);
  audioSource->Play();
}

void SoundManager::OnUpdate() {
  engine::AudioSource* ch = audioSource.Get();
  if (!ch) return;
  if (!GlobalController::IsMusicOn) {
    ch->volume = 0;
    // Returning before the idle test means a track that ends while muted is not replaced until
    // music is on again.
    return;
  }
  ch->volume = SoundController::kMusicVolume;
  if (ch->IsPlaying()) return;
  // The flag names the next track, not the sounding one: true starts mainMusic_1 and flips to
  // false, so the following idle frame starts mainMusic_2.
  if (isPlayingAudio1) {
    ch->SetClip(mainMusic_1);
    isPlayingAudio1 = false;
  } else {
    ch->SetClip(mainMusic_2);
    isPlayingAudio1 = true;
  }
  ch->Play();
}

void SoundManager::OnDestroy() {
  // Only the current holder clears the reference. spawned stays true, which is why OnCreate also
  // tests instance.
  if (!duplicate_ && instance.Get() == this) instance.Reset();
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  t.Field("mainMusic_1", &SoundManager::mainMusic_1)
      .Field("mainMusic_2", &SoundManager::mainMusic_2)
      .Field("sFirework", &SoundManager::sFirework)
      .Field("wrong", &SoundManager::wrong)
      .Field("draw", &SoundManager::draw)
      .Field("fallInTheSea", &SoundManager::fallInTheSea)
      .Field("explosion", &SoundManager::explosion)
      .Field("lose", &SoundManager::lose)
      .Field("audioSource", &SoundManager::audioSource);
  t.Op("FireWork", &SoundManager::FireWork)
      .Op("Wrong", &SoundManager::Wrong)
      .Op("Drawing", &SoundManager::Drawing)
      .Op("FallInTheSea", &SoundManager::FallInTheSea)
      .Op("Explosion", &SoundManager::Explosion)
      .Op("Lose", &SoundManager::Lose);
}

SKYHOOK_REGISTER_APP_COMPONENT(SoundManager);

}  // namespace game
