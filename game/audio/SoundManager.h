#pragma once
// The table of named gameplay sounds and the background music player.
//
// Gameplay components call one cue on SoundManager::instance; each cue plays its clip with pitch 1,
// no loop and volume 1 through SoundController::Instance (so every cue follows the sound switch,
// never the music switch). Drawing goes through PlaySingleEx: one copy at a time, back to back.
//
// Music: the component's own channel `audioSource` plays mainMusic_1 and mainMusic_2 one after
// the other, never looping a track. When first started with music on it starts mainMusic_1. Every
// frame it follows GlobalController::IsMusicOn: off sets the channel's volume to 0 (a sounding
// track keeps running silently, nothing new starts); on sets it to 1 and, once the channel is
// idle, starts the next track of the alternation. The alternation flag starts true, so the order is
// 1, 1, 2, 1, 2, ... with music on at start and 1, 2, 1, 2, ... when it is switched on later. The
// volume is rewritten every frame, so a volume set on the channel elsewhere lasts one frame.
//
// Lifecycle: the first instance becomes `instance`, sets `spawned` and survives scene loads, so the
// music is not restarted by a reload; a later copy removes its own object at creation.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/audio/AudioClipField.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class SoundManager : public engine::Component, public ISoundCues {
 public:
  engine::AudioClipPtr mainMusic_1;
  engine::AudioClipPtr mainMusic_2;
  engine::AudioClipPtr sFirework;     // fireworks of a won level
  engine::AudioClipPtr wrong;         // the player touched a lose trigger
  engine::AudioClipPtr draw;          // drawing of the path
  engine::AudioClipPtr fallInTheSea;  // the player fell into the sea
  engine::AudioClipPtr explosion;     // a bomb or a cannon shot
  engine::AudioClipPtr lose;          // the level is lost
  // This component's own music channel.
  engine::Ref<engine::AudioSource> audioSource;

  // Alternation flag of the music: true = mainMusic_1 comes next.
  GAME_CLASS_WIDE(bool, isPlayingAudio1, true);
  GAME_CLASS_WIDE(engine::Ref<SoundManager>, instance);
  GAME_CLASS_WIDE(bool, spawned, false);

  // ---- cues (no arguments; missing clips or no SoundController play nothing) ----
  void FireWork() override;
  void Wrong();
  void Drawing();
  void FallInTheSea();
  void Explosion();
  void Lose();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<SoundManager>& t);

 private:
  void Cue(const engine::AudioClipPtr& clip);
  bool duplicate_ = false;
};

}  // namespace game
