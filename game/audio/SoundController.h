#pragma once
// The game's one long-lived player of sound effects and the simple music channel.
//
// The fifteen channels are AudioSource components placed on the controller's scene object and
// assigned in the scene; the code never creates channels. Effects follow the global sound switch
// GlobalController::IsSoundOn (read at every request); the music switch is not read here.
//
//   general chain    efxSource1 .. efxSource9: the first idle channel plays; channel 9 is taken
//                    even when busy (its sound is cut off), so at most nine effects sound together.
//   PlaySingleEx     efxSource6 only, only while it is idle: a cue fired every frame is heard as one
//                    copy at a time, back to back (the drawing sound).
//   exclusive chain  ExclusiveSource, ExclusiveSource1 .. 4: like the general chain, except that a
//                    looping clip is never started again on a channel that already holds it.
//
// Every play operation takes (clip, pitch, loop, volume): pitch is playback speed (1 = as
// recorded), volume 0..1. They set the channel's clip, volume, pitch and loop flag and start it.
// A missing clip plays nothing. Unassigned channels are skipped (one error line at creation).
//
// Lifecycle: the first instance becomes Instance and is moved to the objects that survive scene
// loads, so its channels keep sounding across reloads; a later copy (the main scene reloaded)
// destroys its own object at creation and leaves Instance alone.
#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/audio/AudioClipField.h"
#include "game/common/ClassWide.h"
#include "game/common/Collaborators.h"

namespace game {

class SoundController : public engine::Component, public ISoundController {
 public:
  using Channel = engine::Ref<engine::AudioSource>;

  // The game's mix: every sound through a master headroom (about -6 dB) before the mixer's
  // limiter, and the music about 6 dB under the effects.
  static constexpr float kMasterVolume = 0.5f;
  static constexpr float kMusicVolume = 0.5f;

  Channel efxSource1, efxSource2, efxSource3, efxSource4, efxSource5, efxSource6, efxSource7, efxSource8,
      efxSource9;
  Channel ExclusiveSource, ExclusiveSource1, ExclusiveSource2, ExclusiveSource3, ExclusiveSource4;
  Channel musicSource;
  // Press sound of buttons that have none of their own.
  engine::AudioClipPtr SfxButton;

  // The single live instance; empty until the first one is created.
  GAME_CLASS_WIDE(engine::Ref<SoundController>, Instance);

  // The clip the music channel held when music was last stopped (empty until then).
  const engine::AudioClipPtr& StoppedMusic() const { return stoppedMusic_; }

  // ---- general chain: the channel that plays, or null (sound off, missing clip) ----
  engine::AudioSource* PlaySingle(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  // Same, for a clip given by asset path ("Sounds/Win.wav"), loaded through the clip cache; an
  // empty path plays nothing.
  void PlaySingle(const std::string& clip, float pitch, bool loop, float volume) override;
  // The later steps of the chain, starting at channels 2 .. 9. They do not test the sound switch or
  // the clip again (PlaySingle did); each returns the channel it started.
  engine::AudioSource* PlaySingle1(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle2(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle3(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle4(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle5(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle6(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle7(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingle8(engine::AudioClipPtr clip, float pitch, bool loop, float volume);

  // Channel 6 only, and only if it is idle; never interrupts, never falls through.
  void PlaySingleEx(engine::AudioClipPtr clip, float pitch, bool loop, float volume);

  // ---- exclusive chain: the channel that plays, or null ----
  engine::AudioSource* PlaySingleExclusive(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingleExclusive1(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingleExclusive2(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingleExclusive3(engine::AudioClipPtr clip, float pitch, bool loop, float volume);
  engine::AudioSource* PlaySingleExclusive4(engine::AudioClipPtr clip, float pitch, bool loop, float volume);

  // Clears the loop flag of the first of channels 1..9 holding `clip`, so it ends after its current
  // pass. Nothing when efxSource1 is unassigned or no general channel holds it.
  void StopLoopSound(const engine::AudioClipPtr& clip);

  // ---- music channel ----
  // With the sound switch off the channel's volume is first set to 0; otherwise it is unchanged.
  void PlayMusic(engine::AudioClipPtr clip, bool loop);
  // Remembers the channel's clip in StoppedMusic, then stops it.
  void StopMusic();
  // Restarts StoppedMusic (loop flag and volume unchanged); nothing when no clip was stopped.
  void ReplayMusic();
  // Tweens the music volume to `to` over `duration` seconds (linear), starting from `from` when it
  // is >= 0, else from the current volume. On completion: a fade to exactly 0 stops the music
  // (StopMusic); then with revertOrigin the volume goes back to where the fade started. One tween
  // per call; fades are never cancelled and overlapping ones all write the volume.
  void FadeMusic(float to, float duration, bool revertOrigin, float from);
  // Music volume 0 / 1 (the settings panel's music switch); effects are not touched.
  void Mute();
  void Unmute();

  // Stop, pause or resume channels 1..9; the exclusive and music channels are not affected.
  void StopAllSounds();
  void PauseSounds();
  void UnpauseSounds();

  void OnCreate() override;
  void OnDestroy() override;

  static void Reflect(engine::TypeBuilder<SoundController>& t);

 private:
  std::array<Channel*, 9> General();
  std::array<Channel*, 5> Exclusive();
  // General chain from channel `first` (1..9) without the head's tests.
  engine::AudioSource* PlayGeneralFrom(int first, const engine::AudioClipPtr& clip, float pitch, bool loop,
                                       float volume);
  // Exclusive chain from channel `first` (0..4), testing the switch, clip and loop rule at each step.
  engine::AudioSource* PlayExclusiveFrom(int first, const engine::AudioClipPtr& clip, float pitch, bool loop,
                                         float volume);

  engine::AudioClipPtr stoppedMusic_;
  bool duplicate_ = false;
};

}  // namespace game
