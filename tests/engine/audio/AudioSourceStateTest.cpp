#include "engine/audio/AudioSourceState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSourceState;

namespace {

constexpr double kFrame = 1.0 / 60.0;

AudioClipPtr SilentClip(double seconds, int rate = 48000) {
  return AudioClip::FromFrames(std::vector<float>(2 * static_cast<size_t>(std::llround(seconds * rate))),
                               rate);
}

struct Check {
  int frame;  // after this many 1/60 s steps (0 = right after Play)
  bool playing;
  float time;
};

struct ClockCase {
  const char* name;
  double clipSeconds;
  float pitch;
  bool loop;
  int pauseAt;    // frame after which Pause() is called, -1 for none
  int unpauseAt;  // frame after which UnPause() is called, -1 for none
  std::vector<Check> checks;
};

TEST(AudioSourceState, FollowsTheGameClock) {
  const ClockCase cases[] = {
      {"ends after its length",
       1.2,
       1,
       false,
       -1,
       -1,
       {{0, true, 0}, {71, true, 71 / 60.0f}, {72, false, 0}}},
      {"pitch 2 halves the time", 1.2, 2, false, -1, -1, {{35, true, 70 / 60.0f}, {36, false, 0}}},
      {"pitch 0.5 doubles it", 1.2, 0.5f, false, -1, -1, {{143, true, 143 / 120.0f}, {144, false, 0}}},
      {"loop wraps time", 1.2, 1, true, -1, -1, {{90, true, 0.3f}, {150, true, 0.1f}, {600, true, 0.4f}}},
      {"loop at pitch 2", 1.2, 2, true, -1, -1, {{45, true, 0.3f}}},
      {"pause freezes time",
       1.2,
       1,
       false,
       30,
       60,
       {{30, false, 0.5f}, {45, false, 0.5f}, {60, true, 0.5f}, {101, true, 71 / 60.0f}, {102, false, 0}}},
      {"pause freezes a loop", 1.0, 1, true, 54, 120, {{119, false, 0.9f}, {129, true, 0.05f}}},
      {"pitch 0 holds still", 1.2, 0, false, -1, -1, {{600, true, 0}}},
      {"empty clip never plays", 0.0, 1, false, -1, -1, {{0, false, 0}, {1, false, 0}}},
      {"empty clip never plays looped", 0.0, 1, true, -1, -1, {{0, false, 0}, {1, false, 0}}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSourceState s;
    s.SetClip(SilentClip(c.clipSeconds));
    s.SetPitch(c.pitch);
    s.SetLoop(c.loop);
    s.Play();
    int frame = 0;
    for (const Check& check : c.checks) {
      for (; frame < check.frame;) {
        s.Advance(kFrame);
        ++frame;
        if (frame == c.pauseAt) s.Pause();
        if (frame == c.unpauseAt) s.UnPause();
      }
      EXPECT_EQ(s.IsPlaying(), check.playing) << "frame " << frame;
      EXPECT_NEAR(s.Time(), check.time, 1e-4f) << "frame " << frame;
    }
  }
}

TEST(AudioSourceState, ControlsAndBadInput) {
  AudioSourceState s;
  s.Play();  // no clip: nothing happens
  EXPECT_FALSE(s.IsPlaying());
  s.SetClip(SilentClip(1.0));
  s.SetLoop(true);
  s.Play();

  // Bad deltas do not move the clock; a huge delta wraps a loop however many times it needs.
  for (double bad :
       {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    s.Advance(bad);
  }
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);
  s.Advance(10.25);
  EXPECT_NEAR(s.Time(), 0.25f, 1e-5f);

  s.Play();  // restarts from the beginning
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);
  s.SetTime(0.75f);
  EXPECT_FLOAT_EQ(s.Time(), 0.75f);
  s.SetTime(5.0f);  // clamped to the clip
  EXPECT_FLOAT_EQ(s.Time(), 1.0f);

  s.SetLoop(false);  // applies to the clip already playing: it ends at its end
  s.Advance(kFrame);
  EXPECT_FALSE(s.IsPlaying());

  s.Play();
  s.Advance(0.5);
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);
  s.Pause();  // pausing a stopped source must not make UnPause start it
  s.UnPause();
  EXPECT_FALSE(s.IsPlaying());

  s.Play();
  s.Advance(0.5);
  s.SetClip(SilentClip(2.0));  // a new clip stops the old one
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);

  s.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(s.Volume(), 1.0f);
  s.SetPitch(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(s.Pitch(), 0.0f);
  s.SetPitch(-1.0f);
  EXPECT_FLOAT_EQ(s.Pitch(), 0.0f);
}

TEST(AudioSourceState, OneShotsOverlapAndFollowPauseAndStop) {
  AudioSourceState s;
  s.SetClip(SilentClip(1.0));
  s.PlayOneShot(nullptr);
  EXPECT_FALSE(s.IsPlaying());

  s.PlayOneShot(SilentClip(0.5), 0.5f);
  s.Advance(0.25);
  s.PlayOneShot(SilentClip(0.5));
  EXPECT_TRUE(s.IsPlaying());       // one-shots alone count as playing
  EXPECT_FLOAT_EQ(s.Time(), 0.0f);  // Time() is the main clip's
  int voices = 0;
  s.ForEachVoice([&](const AudioSourceState::Voice&) { ++voices; });
  EXPECT_EQ(voices, 2);

  s.Pause();
  s.PlayOneShot(SilentClip(0.5));  // waits for UnPause
  s.Advance(10.0);
  EXPECT_FALSE(s.IsPlaying());
  s.UnPause();
  s.Advance(0.3);  // the first one-shot ends (0.55 s), the others are at 0.3 s
  voices = 0;
  s.ForEachVoice([&](const AudioSourceState::Voice& v) {
    ++voices;
    EXPECT_NEAR(v.time, 0.3, 1e-9);
  });
  EXPECT_EQ(voices, 2);

  s.Stop();
  EXPECT_FALSE(s.IsPlaying());

  // A runaway caller cannot pile up voices: the oldest one-shot gives way.
  for (size_t i = 0; i < AudioSourceState::kMaxOneShots + 5; ++i) {
    s.PlayOneShot(SilentClip(1.0));
    s.Advance(0.01);
  }
  voices = 0;
  double oldest = 0;
  s.ForEachVoice([&](const AudioSourceState::Voice& v) {
    ++voices;
    oldest = std::max(oldest, v.time);
  });
  EXPECT_EQ(voices, static_cast<int>(AudioSourceState::kMaxOneShots));
  EXPECT_NEAR(oldest, 0.01 * AudioSourceState::kMaxOneShots, 1e-9);
}

}  // namespace
