#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "WavBuilder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::AudioSourceState;

namespace {

constexpr int kRate = 48000;

// One second at the mixer rate; frame i is (i * 1e-5, -i * 1e-5), so any position p reads +-p * 1e-5.
AudioClipPtr Ramp(size_t frames = kRate) {
  std::vector<float> s(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    s[2 * i] = static_cast<float>(i) * 1e-5f;
    s[2 * i + 1] = -s[2 * i];
  }
  return AudioClip::FromFrames(std::move(s), kRate, "ramp");
}

std::vector<float> MixFrames(AudioMixer& m, size_t frames) {
  std::vector<float> out(2 * frames,
                         123.0f);  // Mix must overwrite, not add to, the buffer
  m.Mix(out.data(), frames);
  return out;
}

void ExpectLeft(const std::vector<float>& out, const std::vector<float>& left) {
  ASSERT_EQ(out.size(), 2 * left.size());
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_NEAR(out[2 * i], left[i], 1e-6f) << "frame " << i;
    EXPECT_NEAR(out[2 * i + 1], -left[i], 1e-6f) << "frame " << i;
  }
}

struct MixCase {
  const char* name;
  float volume;
  float pitch;
  bool mute;
  float listener;
  double gameRate;  // dt / unscaledDt of the frames before
  bool pauseAll;
  float startSeconds;
  std::vector<float> left;  // expected left channel, frames 0..3
};

TEST(AudioMixer, MixesVoicesAtTheirGamePositions) {
  const float u = 1e-5f;
  const MixCase cases[] = {
      {"volume 0.5", 0.5f, 1, false, 1, 1, false, 0, {0, 0.5f * u, 1.0f * u, 1.5f * u}},
      {"listener volume", 1, 1, false, 0.5f, 1, false, 0, {0, 0.5f * u, 1.0f * u, 1.5f * u}},
      {"pitch 2 skips frames", 1, 2, false, 1, 1, false, 0, {0, 2 * u, 4 * u, 6 * u}},
      {"pitch 0.5 interpolates", 1, 0.5f, false, 1, 1, false, 0, {0, 0.5f * u, 1 * u, 1.5f * u}},
      {"slow motion plays slower", 1, 1, false, 1, 0.5, false, 0, {0, 0.5f * u, 1 * u, 1.5f * u}},
      {"frozen game clock is silent", 1, 1, false, 1, 0, false, 0, {0, 0, 0, 0}},
      {"starts at the game time",
       0.5f,
       1,
       false,
       1,
       1,
       false,
       0.5f,
       {12000 * u, 12000.5f * u, 12001 * u, 12001.5f * u}},
      {"mute", 1, 1, true, 1, 1, false, 0, {0, 0, 0, 0}},
      {"pause all", 1, 1, false, 1, 1, true, 0, {0, 0, 0, 0}},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer mixer(kRate);
    mixer.Update(c.gameRate / 60.0, 1 / 60.0);
    AudioSourceState* s = mixer.CreateSource();
    s->SetClip(Ramp());
    s->SetVolume(c.volume);
    s->SetPitch(c.pitch);
    s->SetMute(c.mute);
    mixer.SetVolume(c.listener);
    s->Play();
    s->SetTime(c.startSeconds);
    mixer.SetPauseAll(c.pauseAll);
    mixer.Update(0, 0);
    ExpectLeft(MixFrames(mixer, 4), c.left);
  }
}

TEST(AudioMixer, PlaybackStaysContinuousAcrossSnapshotsAndFollowsSeeks) {
  AudioMixer mixer(kRate);
  AudioSourceState* s = mixer.CreateSource();
  s->SetClip(Ramp());
  s->Play();
  mixer.Update(0);
  const float u = 1e-5f;
  ExpectLeft(MixFrames(mixer, 4), {0, u, 2 * u, 3 * u});
  mixer.Update(4.0 / kRate);  // game clock agrees with the device
  ExpectLeft(MixFrames(mixer, 4), {4 * u, 5 * u, 6 * u, 7 * u});
  mixer.Update(0);  // game clock lags a little: the device does not repeat itself
  ExpectLeft(MixFrames(mixer, 2), {8 * u, 9 * u});
  s->SetTime(0.5f);  // a real seek: the device jumps to the game position
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 2), {24000 * u, 24001 * u});
  s->Play();  // a restart is a new voice, however close to the old position
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 2), {0, u});
}

TEST(AudioMixer, ClipEndsLoopsAndSourcesGoingAway) {
  std::vector<float> frames;
  for (int i = 1; i <= 4; ++i) frames.insert(frames.end(), {0.1f * i, -0.1f * i});
  AudioClipPtr clip = AudioClip::FromFrames(frames, kRate);

  AudioMixer mixer(kRate);
  AudioSourceState* once = mixer.CreateSource();
  once->SetClip(clip);
  once->Play();
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 6), {0.1f, 0.2f, 0.3f, 0.4f, 0, 0});

  once->SetLoop(true);
  once->Play();
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 6), {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f});

  mixer.DestroySource(once);
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 2), {0, 0});

  mixer.PlayOneShot(clip, 0.5f);
  mixer.Update(0);
  ExpectLeft(MixFrames(mixer, 2), {0.05f, 0.1f});
}

TEST(AudioMixer, VolumeChangesRampInsteadOfClicking) {
  AudioMixer mixer(kRate);
  AudioSourceState* s = mixer.CreateSource();
  std::vector<float> level;
  for (int i = 0; i < 100; ++i) level.insert(level.end(), {0.5f, -0.5f});
  s->SetClip(AudioClip::FromFrames(level, kRate));
  s->Play();
  mixer.Update(0);
  MixFrames(mixer, 4);
  s->SetVolume(0.0f);
  mixer.Update(4.0 / kRate);
  ExpectLeft(MixFrames(mixer, 4), {0.5f, 0.375f, 0.25f, 0.125f});
  auto silent = MixFrames(mixer, 4);
  for (float v : silent) EXPECT_EQ(v, 0.0f);
}

// Sound files stay in their own compact form (16-bit, one channel, their own rate) and are resampled while
// they mix. Against the same file held as float stereo resampled to the output rate when it loads:
// at pitch 1 the mix is the same to within one 16-bit step; at other pitches, where that copy is
// interpolated twice, it is at least as close to the sound the file holds.
TEST(AudioMixer, CompactClipsMixLikeTheirFloatStereoCopiesAtTheOutputRate) {
  constexpr int kFileRate = 22050;
  constexpr double kSeconds = 0.5;  // a whole number of periods of both tones: loops seamlessly
  auto tone = [](double t) {
    return 0.45 * std::sin(2 * M_PI * 440 * t) + 0.25 * std::sin(2 * M_PI * 3000 * t);
  };
  audiotest::Wav wav;
  wav.rate = kFileRate;
  for (int i = 0; i < kFileRate * kSeconds; ++i)
    wav.samples.push_back(static_cast<int>(std::lround(tone(static_cast<double>(i) / kFileRate) * 32767)));
  AudioClipPtr compact = AudioClip::FromWavBytes(wav.Bytes(), "tones.wav");
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(compact->Channels(), 1);
  EXPECT_EQ(compact->SampleRate(), kFileRate);
  EXPECT_EQ(compact->SampleBytes(), wav.samples.size() * sizeof(int16_t));

  // The old form: both channels as float, resampled linearly to the output rate once.
  const size_t inFrames = wav.samples.size();
  const size_t outFrames =
      static_cast<size_t>(std::llround(static_cast<double>(inFrames) * kRate / kFileRate));
  std::vector<float> stereo(2 * outFrames);
  const double ratio = static_cast<double>(kFileRate) / kRate;
  for (size_t i = 0; i < outFrames; ++i) {
    const double src = i * ratio;
    const size_t i0 = std::min(static_cast<size_t>(src), inFrames - 1);
    const size_t i1 = std::min(i0 + 1, inFrames - 1);
    const float t = static_cast<float>(src - static_cast<double>(i0));
    const float a = wav.samples[i0] / 32768.0f, b = wav.samples[i1] / 32768.0f;
    stereo[2 * i] = stereo[2 * i + 1] = a + (b - a) * t;
  }
  AudioClipPtr wide = AudioClip::FromFrames(std::move(stereo), kRate, "tones (float)");
  EXPECT_GT(wide->SampleBytes(), 8 * compact->SampleBytes());

  struct Case {
    const char* name;
    float pitch, start;
    bool loop;
  };
  const Case cases[] = {
      {"from the start", 1, 0, false},
      {"from a later moment", 1, 0.123f, false},
      {"slower", 0.8f, 0, false},
      {"faster, looping past the end", 1.3f, 0.3f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioMixer a(kRate), b(kRate);
    for (auto [mixer, clip] : {std::pair{&a, compact}, std::pair{&b, wide}}) {
      AudioSourceState* s = mixer->CreateSource();
      s->SetClip(clip);
      s->SetPitch(c.pitch);
      s->SetLoop(c.loop);
      s->Play();
      s->SetTime(c.start);
      mixer->Update(0);
    }
    float apart = 0, loudest = 0;
    double errCompact = 0, errWide = 0;
    size_t frame = 0;
    for (int block = 0; block < 16; ++block) {
      const std::vector<float> x = MixFrames(a, 512), y = MixFrames(b, 512);
      for (size_t i = 0; i < x.size(); i += 2, ++frame) {
        apart = std::max(apart, std::fabs(x[i] - y[i]));
        loudest = std::max(loudest, std::fabs(y[i]));
        const double t = std::fmod(c.start + static_cast<double>(frame) * c.pitch / kRate, kSeconds);
        errCompact += std::pow(x[i] - tone(t), 2);
        errWide += std::pow(y[i] - tone(t), 2);
      }
      a.Update(512.0 / kRate);
      b.Update(512.0 / kRate);
    }
    EXPECT_GT(loudest, 0.5f) << "the sound was heard";
    if (c.pitch == 1) {
      EXPECT_LE(apart, 1.0f / 32768);
    }
    EXPECT_LE(errCompact, errWide * 1.001) << "squared error against the tones";
  }
}

TEST(AudioMixer, SoftClipKeepsLoudMixesInRange) {
  for (float x : {0.0f, 0.3f, -0.5f, 0.75f}) EXPECT_EQ(AudioMixer::SoftClip(x), x);
  float previous = AudioMixer::SoftClip(0.7f);
  for (float x = 0.71f; x < 50.0f; x *= 1.05f) {
    const float y = AudioMixer::SoftClip(x);
    if (x < 2.5f) {  // a few loud voices: still shaped, not flattened
      EXPECT_GT(y, previous) << x;
      EXPECT_LT(y, 1.0f) << x;
    }
    EXPECT_GE(y, previous) << x;
    EXPECT_LE(y, 1.0f) << x;
    EXPECT_EQ(AudioMixer::SoftClip(-x), -y);
    previous = y;
  }
  for (float x : {3.0f, 10.0f, 1e3f, 1e9f}) EXPECT_LE(AudioMixer::SoftClip(x), AudioMixer::kCeiling) << x;

  AudioMixer mixer(kRate);
  AudioClipPtr loud = AudioClip::FromFrames(std::vector<float>(2 * 16, 0.9f), kRate);
  for (int i = 0; i < 3; ++i) {
    AudioSourceState* s = mixer.CreateSource();
    s->SetClip(loud);
    s->Play();
  }
  mixer.Update(0);
  for (float v : MixFrames(mixer, 8)) {
    EXPECT_GT(v, 0.9f);
    EXPECT_LT(v, 1.0f);
  }
}

TEST(AudioDevice, HeadlessRunsSilentWithOneInfoLine) {
  AudioMixer mixer;
  engine::LogCapture log;
  auto device = engine::OpenAudioDevice(mixer, /*headless=*/true);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsAudible());
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Text(), "[info] audio: no device (headless), running silent\n") << log.Text();
}

TEST(AudioDevice, SdlCallbackPullsFromTheMixer) {
  AudioMixer mixer;
  AudioSourceState* s = mixer.CreateSource();
  s->SetClip(Ramp());
  s->SetLoop(true);
  s->Play();
  std::string error;
  engine::LogCapture log;
  auto device = engine::OpenSdlAudioDevice(mixer, error, "dummy");
  if (!device) GTEST_SKIP() << "SDL dummy audio driver unavailable: " << error;
  EXPECT_TRUE(device->IsAudible());
  // The game thread keeps publishing while the device thread mixes; wait for a few buffers.
  for (int i = 0; i < 500 && mixer.FramesMixed() < 4096; ++i) {
    mixer.Update(1 / 60.0);
    s->SetVolume(i % 2 ? 0.5f : 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(mixer.FramesMixed(), 4096u);
  device.reset();
  EXPECT_TRUE(s->IsPlaying());
}

}  // namespace
