#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "game/GameStatics.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundManager.h"
#include "game/common/GlobalController.h"

using namespace engine;
using game::GlobalController;
using game::SoundController;
using game::SoundManager;

namespace {

constexpr float kFrame = 1 / 60.f;

// A silent-looking clip of exactly `seconds` (8 kHz frames).
AudioClipPtr Clip(float seconds, const std::string& name) {
  const size_t frames = static_cast<size_t>(seconds * 8000 + 0.5f);
  return AudioClip::FromFrames(std::vector<float>(2 * frames, 0.1f), 8000, name);
}

Json Channel(const std::string& name) {
  return {{"name", name}, {"components", Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}})}};
}

const char* kGeneral[] = {"efx1", "efx2", "efx3", "efx4", "efx5", "efx6", "efx7", "efx8", "efx9"};
const char* kExclusive[] = {"ex0", "ex1", "ex2", "ex3", "ex4"};

// The "Sound" object as the main scene places it: the controller with its fifteen channels on
// children, and the "Cues" object with the cue table and its own music channel. `clips` are extra
// fields of SoundManager (asset paths).
Json SoundObjects(const Json& clips) {
  Json sc = {{"type", "SoundController"}};
  Json children = Json::array();
  const char* generalFields[] = {"efxSource1", "efxSource2", "efxSource3", "efxSource4", "efxSource5",
                                 "efxSource6", "efxSource7", "efxSource8", "efxSource9"};
  const char* exclusiveFields[] = {"ExclusiveSource", "ExclusiveSource1", "ExclusiveSource2",
                                   "ExclusiveSource3", "ExclusiveSource4"};
  for (int i = 0; i < 9; ++i) {
    children.push_back(Channel(kGeneral[i]));
    sc[generalFields[i]] = {{"ref", std::string("Sound/") + kGeneral[i]}};
  }
  for (int i = 0; i < 5; ++i) {
    children.push_back(Channel(kExclusive[i]));
    sc[exclusiveFields[i]] = {{"ref", std::string("Sound/") + kExclusive[i]}};
  }
  children.push_back(Channel("music"));
  sc["musicSource"] = {{"ref", "Sound/music"}};
  sc["SfxButton"] = "Sounds/Button.wav";

  Json sm = {{"type", "SoundManager"}, {"audioSource", {{"ref", "Cues"}}}};
  sm.update(clips);
  Json cues = {{"name", "Cues"},
               {"components", Json::array({{{"type", "AudioSource"}, {"playOnAwake", false}}, sm})}};
  return Json::array({{{"name", "Sound"}, {"components", Json::array({sc})}, {"children", children}}, cues});
}

class Sound : public testing::Test {
 protected:
  void SetUp() override {
    oldRoot = Assets::Root();
    Assets::SetRoot(SKYHOOK_SOURCE_ASSETS);
    eng = std::make_unique<Engine>();  // a fresh game: every class-wide field at its default
    GlobalController::IsSoundOn = true;
    GlobalController::IsMusicOn = true;
    eng->AddModule(std::make_unique<AudioModule>(/*headless=*/true));
  }
  void TearDown() override {
    eng.reset();
    game::ResetStatics();
    Assets::SetRoot(oldRoot);
  }

  // Registers and loads the scene "Main" holding SoundObjects(clips).
  void LoadMain(const Json& clips = Json::object()) {
    eng->RegisterScene("Main", [clips](Scene& scene) {
      LoadContext ctx("Main");
      for (const Json& o : SoundObjects(clips)) Assets::BuildTree(o, ctx, nullptr, &scene);
      ctx.ResolveAll([&scene](std::string_view path) { return scene.Find(path); });
    });
    eng->LoadScene("Main");
    sc = SoundController::Instance.Get();
    ASSERT_NE(sc, nullptr);
    for (int i = 0; i < 9; ++i) general[i] = (&sc->efxSource1 + i)->Get();
    exclusive[0] = sc->ExclusiveSource.Get();
    for (int i = 1; i < 5; ++i) exclusive[i] = (&sc->ExclusiveSource1 + i - 1)->Get();
  }
  void Run(float seconds) {
    for (int n = static_cast<int>(seconds / kFrame + 0.5f); n > 0; --n) eng->RunFrame(kFrame);
  }

  std::filesystem::path oldRoot;
  std::unique_ptr<Engine> eng;
  SoundController* sc = nullptr;
  AudioSource* general[9] = {};
  AudioSource* exclusive[5] = {};
};

// ---- SoundController ----

// Ten effects in one frame: channels 1..9 take the first nine, the tenth cuts off channel 9 and
// restarts it; a channel that has gone idle is the next one used.
TEST_F(Sound, GeneralChainFillsNineChannelsThenReplacesTheLast) {
  LoadMain();
  std::vector<AudioClipPtr> clips;
  for (int i = 0; i < 10; ++i) clips.push_back(Clip(i == 2 ? 0.2f : 2.0f, "fx" + std::to_string(i)));

  for (int i = 0; i < 9; ++i) EXPECT_EQ(sc->PlaySingle(clips[i], 1, false, 1), general[i]) << i;
  Run(0.5f);  // the short clip on channel 3 has ended; channel 9 is half a second in
  EXPECT_FALSE(general[2]->IsPlaying());
  EXPECT_GT(general[8]->Time(), 0.4f);

  EXPECT_EQ(sc->PlaySingle(clips[9], 1, false, 1), general[2]);       // first idle channel
  EXPECT_EQ(sc->PlaySingle(clips[2], 0.5f, true, 0.3f), general[8]);  // all busy: channel 9
  EXPECT_EQ(general[8]->Clip(), clips[2]);
  EXPECT_EQ(general[8]->Time(), 0.0f);  // restarted
  EXPECT_EQ(general[8]->pitch, 0.5f);
  EXPECT_EQ(general[8]->volume, 0.3f);
  EXPECT_TRUE(general[8]->loop);
  eng->RunFrame(kFrame);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(general[i]->IsPlaying()) << i;
  for (int i : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(general[i]->Clip(), clips[i]) << i;
}

// With the sound switch off, or without a clip, no effect operation touches any channel.
TEST_F(Sound, SoundOffOrMissingClipPlaysNothing) {
  LoadMain();
  const AudioClipPtr fx = Clip(1, "fx");
  struct Case {
    bool soundOn;
    AudioClipPtr clip;
  } cases[] = {{false, fx}, {true, nullptr}};
  for (const Case& c : cases) {
    GlobalController::IsSoundOn = c.soundOn;
    EXPECT_EQ(sc->PlaySingle(c.clip, 1, false, 1), nullptr);
    EXPECT_EQ(sc->PlaySingleExclusive(c.clip, 1, true, 1), nullptr);
    sc->PlaySingleEx(c.clip, 1, false, 1);
    sc->PlaySingle(c.clip ? std::string("Sounds/Win.wav") : std::string(), 1, false, 1);
    eng->RunFrame(kFrame);
    for (AudioSource* ch : general) EXPECT_FALSE(ch->IsPlaying() || ch->Clip()) << c.soundOn;
    for (AudioSource* ch : exclusive) EXPECT_FALSE(ch->IsPlaying() || ch->Clip()) << c.soundOn;
  }
}

// Fired every frame, PlaySingleEx plays its clip one copy at a time, back to back, on channel 6
// only; channel 6 is shared with the general chain in both directions.
TEST_F(Sound, PlaySingleExEveryFramePlaysOneCopyAtATime) {
  LoadMain();
  const AudioClipPtr draw = Clip(0.25f, "draw");
  int starts = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const bool was = general[5]->IsPlaying();
    sc->PlaySingleEx(draw, 1, false, 1);
    if (!was && general[5]->IsPlaying()) ++starts;
    EXPECT_TRUE(general[5]->IsPlaying()) << frame;  // no gap between copies
    eng->RunFrame(kFrame);
  }
  EXPECT_EQ(starts, 4);  // one second of 0.25 s copies
  for (int i : {0, 1, 2, 3, 4, 6, 7, 8}) EXPECT_FALSE(general[i]->IsPlaying()) << i;

  // The drawing sound on channel 6 makes the general chain skip it...
  sc->PlaySingleEx(draw, 1, false, 1);
  for (int i = 0; i < 6; ++i) sc->PlaySingle(Clip(2, "g"), 1, false, 1);
  EXPECT_EQ(general[5]->Clip(), draw);
  EXPECT_TRUE(general[6]->IsPlaying());
  // ...and a general effect on channel 6 blocks the drawing sound until it ends.
  Run(0.3f);
  EXPECT_FALSE(general[5]->IsPlaying());
  const AudioClipPtr other = Clip(2, "other");
  EXPECT_EQ(sc->PlaySingle(other, 1, false, 1), general[5]);
  sc->PlaySingleEx(draw, 1, false, 1);
  EXPECT_EQ(general[5]->Clip(), other);
}

// The exclusive chain: a looping clip already held by a channel is refused (even when that channel
// has stopped); the fifth channel is taken even when busy.
TEST_F(Sound, ExclusiveChainLoopRuleAndLastChannel) {
  LoadMain();
  const AudioClipPtr hum = Clip(1, "hum");
  EXPECT_EQ(sc->PlaySingleExclusive(hum, 1, true, 1), exclusive[0]);
  exclusive[0]->Stop();
  eng->RunFrame(kFrame);
  EXPECT_EQ(sc->PlaySingleExclusive(hum, 1, true, 1), nullptr);
  EXPECT_FALSE(exclusive[0]->IsPlaying());
  EXPECT_EQ(sc->PlaySingleExclusive(hum, 1, false, 1), exclusive[0]);  // not looping: allowed

  std::vector<AudioClipPtr> clips;
  for (int i = 1; i <= 5; ++i) clips.push_back(Clip(2, "ex" + std::to_string(i)));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(sc->PlaySingleExclusive(clips[i - 1], 1, false, 1), exclusive[i]);
  EXPECT_EQ(sc->PlaySingleExclusive(clips[4], 1, false, 1), exclusive[4]);  // all busy: the fifth
  EXPECT_EQ(exclusive[4]->Clip(), clips[4]);
  // The search stops at a channel holding the looping clip, even when an idle one would follow.
  EXPECT_EQ(sc->PlaySingleExclusive(hum, 1, true, 1), nullptr);
  for (AudioSource* ch : general) EXPECT_FALSE(ch->IsPlaying());
}

// StopLoopSound clears the loop flag on the first general channel holding the clip only; that
// channel ends after its current pass while the other keeps looping.
TEST_F(Sound, StopLoopSoundEndsTheFirstMatchAfterItsPass) {
  LoadMain();
  const AudioClipPtr loopClip = Clip(0.5f, "loop");
  const AudioClipPtr busy = Clip(3, "busy");
  sc->PlaySingle(busy, 1, false, 1);
  sc->PlaySingle(loopClip, 1, true, 1);
  sc->PlaySingle(busy, 1, false, 1);
  sc->PlaySingle(busy, 1, false, 1);
  sc->PlaySingle(loopClip, 1, true, 1);
  ASSERT_EQ(general[1]->Clip(), loopClip);
  ASSERT_EQ(general[4]->Clip(), loopClip);
  Run(0.7f);  // both in their second pass
  sc->StopLoopSound(loopClip);
  EXPECT_FALSE(general[1]->loop);
  EXPECT_TRUE(general[4]->loop);
  Run(0.4f);
  EXPECT_FALSE(general[1]->IsPlaying());
  EXPECT_TRUE(general[4]->IsPlaying());
}

// FadeMusic(0, d, true, -1) fades out linearly over d, stops the music into StoppedMusic and puts
// the old volume back, so ReplayMusic restarts it at its former level. A given start volume is used.
TEST_F(Sound, FadeMusicOutStopsAndRestoresForReplay) {
  LoadMain();
  AudioSource* music = sc->musicSource.Get();
  const AudioClipPtr track = Clip(10, "track");
  sc->PlayMusic(track, true);
  music->volume = 0.8f;
  Run(0.5f);

  sc->FadeMusic(0, 1, true, -1);
  Run(0.5f);
  EXPECT_NEAR(music->volume, 0.4f, 0.03f);
  EXPECT_TRUE(music->IsPlaying());
  Run(0.55f);
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_EQ(sc->StoppedMusic(), track);
  EXPECT_FLOAT_EQ(music->volume, 0.8f);
  sc->ReplayMusic();
  eng->RunFrame(kFrame);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), kFrame, 1e-4);
  EXPECT_FLOAT_EQ(music->volume, 0.8f);

  sc->FadeMusic(1, 0.5f, false, 0.2f);  // from 0.2 up to 1, music keeps playing
  EXPECT_FLOAT_EQ(music->volume, 0.2f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  EXPECT_TRUE(music->IsPlaying());
}

// A reload of the main scene keeps the first controller and cue table (their sounds keep going,
// the music is not restarted) and removes the new copies.
TEST_F(Sound, SceneReloadKeepsTheFirstInstances) {
  LoadMain();
  SoundManager* cues = SoundManager::instance.Get();
  ASSERT_NE(cues, nullptr);
  cues->mainMusic_1 = Clip(5, "m1");
  const AudioClipPtr fx = Clip(3, "fx");
  sc->PlaySingle(fx, 1, false, 1);
  Run(1);
  const float musicAt = cues->audioSource->Time();
  EXPECT_GT(musicAt, 0.9f);

  eng->LoadScene("Main");
  Run(0.5f);
  EXPECT_EQ(SoundController::Instance.Get(), sc);
  EXPECT_EQ(SoundManager::instance.Get(), cues);
  EXPECT_EQ(FindObjectsOfType<SoundController>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_TRUE(general[0]->IsPlaying());
  EXPECT_GT(cues->audioSource->Time(), musicAt + 0.4f);

  // Once the first cue table is gone (its engine torn down), a new one takes over instead of
  // leaving the game without cues.
  Object::Destroy(cues->GetObject());
  eng->RunFrame(kFrame);
  EXPECT_FALSE(SoundManager::instance);
  eng->LoadScene("Main");
  EXPECT_NE(SoundManager::instance.Get(), nullptr);
}

// ---- SoundManager ----

// The two tracks alternate on the cue table's own channel, starting 1, 1, 2 with music on at
// start and 1, 2 when music is switched on later. Music off mutes the sounding track from the
// next frame and starts nothing new; on again resumes it audibly where it has got to.
TEST_F(Sound, MusicAlternatesAndFollowsTheSwitch) {
  struct Case {
    bool musicOnAtStart;
    std::vector<std::string> order;
  } cases[] = {{true, {"m1", "m1", "m2", "m1", "m2"}}, {false, {"m1", "m2", "m1", "m2"}}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    GlobalController::IsMusicOn = c.musicOnAtStart;
    LoadMain();
    SoundManager* cues = SoundManager::instance.Get();
    cues->mainMusic_1 = Clip(0.5f, "m1");
    cues->mainMusic_2 = Clip(0.3f, "m2");
    AudioSource* ch = cues->audioSource.Get();
    if (!c.musicOnAtStart) {
      Run(1);
      EXPECT_FALSE(ch->IsPlaying());
      GlobalController::IsMusicOn = true;
    }
    std::vector<std::string> order;
    for (int frame = 0; order.size() < c.order.size() && frame < 600; ++frame) {
      eng->RunFrame(kFrame);
      // A track started in this frame's update has not advanced yet.
      if (ch->IsPlaying() && ch->Time() == 0) order.push_back(ch->Clip()->Name());
      EXPECT_FALSE(ch->loop);
    }
    EXPECT_EQ(order, c.order) << "music on at start: " << c.musicOnAtStart;

    // Off in the middle of a track: silent from the next frame, keeps running, nothing new starts.
    const float at = ch->Time();
    GlobalController::IsMusicOn = false;
    eng->RunFrame(kFrame);
    EXPECT_EQ(ch->volume, 0.0f);
    EXPECT_TRUE(ch->IsPlaying());
    GlobalController::IsMusicOn = true;
    eng->RunFrame(kFrame);
    EXPECT_EQ(ch->volume, game::SoundController::kMusicVolume);
    EXPECT_GT(ch->Time(), at);
    GlobalController::IsMusicOn = false;
    Run(1);
    EXPECT_FALSE(ch->IsPlaying());
  }
}

// The scene's cue table built from data with our WAVs: every clip loads with a sensible length,
// cues play through the controller (drawing on channel 6), a bad path is one error line and a
// silent cue.
TEST_F(Sound, CuesFromDataPlayOurSounds) {
  LogCapture log;
  LoadMain({{"mainMusic_1", "Sounds/Music1.wav"},
            {"mainMusic_2", "Sounds/Music2.wav"},
            {"sFirework", "Sounds/Firework.wav"},
            {"wrong", "Sounds/Wrong.wav"},
            {"draw", "Sounds/Draw.wav"},
            {"fallInTheSea", "Sounds/Sea.wav"},
            {"explosion", "Sounds/Explosion.wav"},
            {"lose", "Sounds/Nope.wav"}});
  SoundManager* cues = SoundManager::instance.Get();
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Nope.wav"));
  EXPECT_EQ(cues->lose, nullptr);

  struct Case {
    AudioClipPtr clip;
    float minSeconds, maxSeconds;
  } cases[] = {{cues->mainMusic_1, 4, 20},    {cues->mainMusic_2, 4, 20},  {cues->sFirework, 0.3f, 2.5f},
               {cues->wrong, 0.1f, 1.5f},     {cues->draw, 0.05f, 0.3f},   {cues->fallInTheSea, 0.3f, 2.5f},
               {cues->explosion, 0.3f, 2.5f}, {sc->SfxButton, 0.02f, 0.3f}};
  for (const Case& c : cases) {
    ASSERT_NE(c.clip, nullptr);
    EXPECT_GE(c.clip->Length(), c.minSeconds) << c.clip->Name();
    EXPECT_LE(c.clip->Length(), c.maxSeconds) << c.clip->Name();
  }

  eng->RunFrame(kFrame);  // music starts on the cue table's channel, not on the controller's
  EXPECT_EQ(cues->audioSource->Clip(), cues->mainMusic_1);
  cues->Lose();  // its clip did not load
  cues->FallInTheSea();
  cues->Wrong();
  cues->Drawing();
  cues->Drawing();
  sc->PlaySingle("Sounds/Firework.wav", 1, false, 1);  // by path: the same cached clip
  EXPECT_EQ(general[0]->Clip(), cues->fallInTheSea);
  EXPECT_EQ(general[1]->Clip(), cues->wrong);
  EXPECT_EQ(general[2]->Clip(), cues->sFirework);
  EXPECT_EQ(general[3]->Clip(), nullptr);
  EXPECT_EQ(general[5]->Clip(), cues->draw);
  GlobalController::IsSoundOn = false;
  cues->Explosion();
  EXPECT_EQ(general[3]->Clip(), nullptr);
}

// The loudest moment of a level: the win, firework and lose sounds and an explosion at once over
// the music, at the game's volumes. No sample of the mix reaches full scale, and the music sits
// 6 dB under the effects.
TEST(GameMix, TheLoudestMomentNeverReachesFullScale) {
  engine::AudioMixer mixer(engine::AudioMixer::kDefaultSampleRate);
  mixer.SetVolume(game::SoundController::kMasterVolume);
  auto load = [&](const char* name) {
    std::ifstream f(std::string(SKYHOOK_SOURCE_ASSETS) + "/Sounds/" + name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return engine::AudioClip::FromWavBytes(bytes, name);
  };
  for (const char* name :
       {"Win.wav", "Firework.wav", "Lose.wav", "Explosion.wav", "Wrong.wav", "Music1.wav"}) {
    engine::AudioClipPtr clip = load(name);
    ASSERT_TRUE(clip) << name;
    engine::AudioSourceState* s = mixer.CreateSource();
    s->SetClip(clip);
    if (std::string(name) == "Music1.wav") s->SetVolume(game::SoundController::kMusicVolume);
    s->Play();
  }
  mixer.Update(0);
  std::vector<float> out(2 * 1024);
  float peak = 0;
  for (int block = 0; block < 94; ++block) {  // about 2 s
    mixer.Mix(out.data(), 1024);
    for (float v : out) peak = std::max(peak, std::fabs(v));
    mixer.Update(1024.0 / mixer.SampleRate());
  }
  EXPECT_GT(peak, 0.2f);
  EXPECT_LT(peak, 1.0f);
  EXPECT_LE(peak, engine::AudioMixer::kCeiling);
  EXPECT_NEAR(20 * std::log10(game::SoundController::kMusicVolume), -6.0f, 0.1f);
}

}  // namespace
