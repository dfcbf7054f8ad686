#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "WavBuilder.h"
#include "engine/audio/AudioModule.h"
#include "engine/base/Log.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An assets folder with a 0.5 s beep (mono, 24 kHz: resampled while it mixes) and one scene using it.
class AudioSourceScene : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("skyhook_audio_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Sounds");
    std::filesystem::create_directories(root_ / "Scenes");
    audiotest::Wav wav;
    wav.rate = 24000;
    wav.samples.assign(12000, 8000);
    const auto bytes = wav.Bytes();
    std::ofstream(root_ / "Sounds/beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(root_ / "Scenes/AudioTest.json") << R"({ "objects": [
      { "name": "Speaker", "components": [
        { "type": "AudioSource", "clip": "Sounds/beep", "volume": 0.5, "pitch": 2, "playOnAwake": true } ] },
      { "name": "Quiet", "components": [
        { "type": "AudioSource", "clip": "Sounds/beep", "loop": true, "playOnAwake": false, "mute": true } ] },
      { "name": "Broken", "components": [ { "type": "AudioSource", "clip": "Sounds/missing.wav" } ] }
    ] })";
    previousRoot_ = Assets::Root();
    Assets::SetRoot(root_);
    engine_ = std::make_unique<Engine>(EngineConfig{});
    engine_->AddModule(std::make_unique<AudioModule>(/*headless=*/true));  // as the app does
    audio_ = engine_->GetModule<AudioModule>();
  }
  void TearDown() override {
    engine_.reset();
    Assets::SetRoot(previousRoot_);
    Assets::ClearCache();
    std::filesystem::remove_all(root_);
  }
  AudioSource* Source(const char* object) {
    Object* o = engine_->ActiveScene()->FindRoot(object);
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(kFrame);
  }

  std::filesystem::path root_, previousRoot_;
  std::unique_ptr<Engine> engine_;
  AudioModule* audio_ = nullptr;
};

TEST_F(AudioSourceScene, SceneDataBuildsSourcesThatFollowTheGameClock) {
  LogCapture log;
  engine_->LoadScene("AudioTest");
  AudioSource* speaker = Source("Speaker");
  AudioSource* quiet = Source("Quiet");
  ASSERT_TRUE(speaker && quiet && Source("Broken"));

  // Fields from data; one clip shared through the cache; a missing clip is one error and silence.
  EXPECT_FLOAT_EQ(speaker->volume, 0.5f);
  EXPECT_FLOAT_EQ(speaker->pitch, 2.0f);
  EXPECT_TRUE(quiet->loop && quiet->mute && !quiet->playOnAwake);
  ASSERT_NE(speaker->Clip(), nullptr);
  EXPECT_NEAR(speaker->Clip()->Length(), 0.5f, 1e-6f);
  EXPECT_EQ(speaker->Clip(), audio_->LoadClip("Sounds/beep"));
  EXPECT_EQ(log.Errors(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("missing.wav"));
  EXPECT_FALSE(Source("Broken")->IsPlaying());

  // playOnAwake started the speaker at load; at pitch 2 the 0.5 s clip lasts 15 frames.
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
  Frames(6);
  EXPECT_NEAR(speaker->Time(), 0.2f, 1e-5f);
  Frames(8);
  EXPECT_TRUE(speaker->IsPlaying());
  Frames(1);
  EXPECT_FALSE(speaker->IsPlaying());

  // Field changes apply by the next frame; slow motion slows the clock.
  quiet->Play();
  quiet->pitch = 0.5f;
  Frames(1);
  EXPECT_NEAR(quiet->Time(), kFrame, 1e-5f);  // Play applied pitch 1; the new pitch lands at frame end
  Time::SetTimeScale(0.5f);
  Frames(2);
  EXPECT_NEAR(quiet->Time(), kFrame + 2 * 0.5f * 0.5f * kFrame, 1e-5f);
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceScene, ActivityAndDestructionStopSources) {
  engine_->LoadScene("AudioTest");
  AudioSource* speaker = Source("Speaker");
  ASSERT_NE(speaker, nullptr);
  const size_t sources = audio_->Mixer().SourceCount();
  Frames(3);

  speaker->GetObject()->SetActive(false);
  EXPECT_FALSE(speaker->IsPlaying());
  Frames(3);
  speaker->GetObject()->SetActive(true);  // playOnAwake: starts again from the beginning
  EXPECT_TRUE(speaker->IsPlaying());
  EXPECT_FLOAT_EQ(speaker->Time(), 0.0f);

  speaker->SetEnabled(false);
  EXPECT_FALSE(speaker->IsPlaying());

  Object::Destroy(speaker->GetObject());
  Frames(1);
  EXPECT_EQ(audio_->Mixer().SourceCount(), sources - 1);
}

TEST_F(AudioSourceScene, CodeBuiltSourcesAndOneShots) {
  Object* o = Object::Create("Sfx");
  auto* s = o->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->PlayOneShot("Sounds/beep", 0.5f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0.0f);  // one-shots do not move the clip's Time()
  Frames(30);                        // 0.5 s
  EXPECT_FALSE(s->IsPlaying());

  s->SetClip(audio_->LoadClip("Sounds/beep"));
  EXPECT_EQ(s->clip, "Sounds/beep");  // the asset path, as scene data would hold it
  s->loop = true;
  s->Play();
  Frames(45);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.25f, 1e-5f);

  // App pause freezes every source without stopping it.
  audio_->SetPauseAll(true);
  Frames(10);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 0.25f, 1e-5f);
  audio_->SetPauseAll(false);

  // Named operations (button bindings, delayed calls) reach the source.
  EXPECT_TRUE(CallOperation(*s, "Stop"));
  EXPECT_FALSE(s->IsPlaying());
}

// With a window the real device opens on a thread of its own from the second frame, so no frame waits
// for a sound server; the frames before play on the null device, and the device takes over once open.
TEST(AudioModuleDevice, OpensOnItsOwnThreadFromTheSecondFrame) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string opened;
  {
    Engine engine(EngineConfig{});
    engine.AddModule(std::make_unique<AudioModule>(/*headless=*/false));
    AudioModule* audio = engine.GetModule<AudioModule>();
    engine.RunFrame(kFrame);
    EXPECT_EQ(audio->Device().Name(), "null");
    engine.RunFrame(kFrame);  // starts opening it
    audio->OpenDeviceNow();   // waits for it
    opened = audio->Device().Name();
    engine.RunFrame(kFrame);
  }
  ::unsetenv("SDL_AUDIODRIVER");
  if (opened == "null") GTEST_SKIP() << "SDL dummy audio driver unavailable";
  EXPECT_EQ(opened, "sdl:dummy");
}

TEST(AudioSourceWithoutModule, StaysSilentWithOneError) {
  Engine engine;
  LogCapture log;
  Object* o = Object::Create("Lonely");
  auto* s = o->AddComponent<AudioSource>();
  s->Play();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_LE(log.Errors(), 1);  // once per run, not once per call
  if (log.Errors() == 1) {
    EXPECT_TRUE(log.Contains("no audio module")) << log.Text();
  }
}

}  // namespace
