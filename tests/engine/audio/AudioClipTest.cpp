/*
 * Checks how WAV bytes become an AudioClip. A Wav builder is filled in, turned into bytes and
 * decoded in memory, and the clip is then read back through its frame, rate and storage accessors.
 * Broken input must yield a null clip plus one logged error, so a LogCapture is created just
 * before the decode it observes. The last test sends the same kind of bytes through a real file,
 * which covers the path from disk.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "WavBuilder.h"
#include "engine/base/Log.h"

using audiotest::Wav;
using engine::AudioClip;
using engine::AudioClipPtr;
using engine::LogCapture;

namespace {

struct DecodeCase {
  const char* name;
  uint16_t channels;
  uint16_t bits;
  // Sample values in file order, interleaved for stereo. 8-bit entries are unsigned with 128 as
  // silence, so 192 reads as (192 - 128) / 128 = 0.5, while 16-bit entries are signed and divided
  // by 32768.
  std::vector<int> raw;
  std::vector<float> stereo;  // expected L,R pairs
};

TEST(AudioClipWav, KeepsPcmLayoutsAsSixteenBitSamplesOfTheirOwnChannels) {
  const DecodeCase cases[] = {
      {"8-bit mono", 1, 8, {0, 128, 192, 255}, {-1, -1, 0, 0, 0.5f, 0.5f, 127 / 128.0f, 127 / 128.0f}},
      {"8-bit stereo", 2, 8, {0, 255, 128, 64}, {-1, 127 / 128.0f, 0, -0.5f}},
      {"16-bit mono", 1, 16, {-32768, 16384, 0}, {-1, -1, 0.5f, 0.5f, 0, 0}},
      {"16-bit stereo", 2, 16, {-32768, 32767, 16384, -16384}, {-1, 32767 / 32768.0f, 0.5f, -0.5f}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Wav wav;
    wav.channels = c.channels;
    wav.bits = c.bits;
    wav.rate = 22050;
    wav.samples = c.raw;
    LogCapture log;
    AudioClipPtr clip = AudioClip::FromWavBytes(wav.Bytes(), c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(log.Errors(), 0);
    // Fatal on mismatch because the loop below indexes the expected values by the clip's own frame
    // count. Mono input lists each value twice: four raw samples, eight expected floats, four
    // frames.
    ASSERT_EQ(clip->Frames(), c.stereo.size() / 2);
    EXPECT_EQ(clip->SampleRate(), 22050) << "kept at the file's own rate";
    EXPECT_EQ(clip->Channels(), c.channels);
    // 8-bit input is widened to two bytes per sample, and mono is not duplicated in storage: the
    // four-sample mono case takes 8 bytes, although Left and Right both read it.
    EXPECT_EQ(clip->SampleBytes(), c.raw.size() * sizeof(int16_t));
    EXPECT_TRUE(clip->Float().empty());
    for (size_t i = 0; i < clip->Frames(); ++i) {
      EXPECT_FLOAT_EQ(clip->Left(i), c.stereo[2 * i]) << "frame " << i;
      EXPECT_FLOAT_EQ(clip->Right(i), c.stereo[2 * i + 1]) << "frame " << i;
    }
  }
}

TEST(AudioClipWav, SkipsUnknownOddSizedChunks) {
  Wav wav;
  wav.samples = {1000, 2000};
  wav.extraChunkBeforeFmt = {'I', 'N', 'F', 'O', 'x'};  // 5 bytes: followed by a pad byte
  AudioClipPtr clip = AudioClip::FromWavBytes(wav.Bytes(), "list.wav");
  ASSERT_NE(clip, nullptr);
  ASSERT_EQ(clip->Frames(), 2u);
  // The second sample is right only if the reader stepped over the pad byte as well; skipping just
  // the 5 declared bytes would leave it one byte off for every later chunk.
  EXPECT_FLOAT_EQ(clip->Left(1), 2000 / 32768.0f);
}

TEST(AudioClipWav, KeepsItsLengthAtItsOwnRate) {
  Wav wav;
  wav.rate = 24000;
  // The ramp peaks at 23990, so it fits in a signed 16-bit sample.
  for (int i = 0; i < 2400; ++i) wav.samples.push_back(i * 10);  // 0.1 s ramp
  AudioClipPtr clip = AudioClip::FromWavBytes(wav.Bytes(), "ramp.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->SampleRate(), 24000);
  EXPECT_EQ(clip->Frames(), 2400u);
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);
}

TEST(AudioClipWav, BrokenFilesGiveNullAndOneErrorNamingTheFile) {
  // Each case starts from a fresh sound file and spoils one property, so the logged reason can be
  // tied to that property.
  auto valid = [] {
    Wav w;
    w.samples = {1, 2, 3, 4};
    return w;
  };
  struct BrokenCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* reason;  // part of the error line
  };
  const BrokenCase cases[] = {
      {"empty", [] { return std::vector<uint8_t>{}; }, "not a RIFF/WAVE"},
      {"text",
       [] { return std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}; },
       "not a RIFF/WAVE"},
      {"truncated data",
       [&] {
         auto b = valid().Bytes();
         // The four samples fill 8 bytes; cutting 3 leaves 5 while the chunk header still declares
         // 8.
         b.resize(b.size() - 3);
         return b;
       },
       "past the end"},
      {"24-bit",
       [&] {
         Wav w = valid();
         w.bits = 24;
         return w.Bytes();
       },
       "24-bit"},
      {"three channels",
       [&] {
         Wav w = valid();
         w.channels = 3;
         // Three samples make exactly one three-channel frame, so the channel count is the only
         // thing to reject.
         w.samples = {1, 2, 3};
         return w.Bytes();
       },
       "3 channels"},
      {"float encoding",
       [&] {
         Wav w = valid();
         w.formatTag = 3;
         return w.Bytes();
       },
       "format tag 3"},
      {"half a frame",
       [&] {
         Wav w = valid();
         w.channels = 2;
         // Three samples over two channels come to 1.5 frames.
         w.samples = {1, 2, 3};
         return w.Bytes();
       },
       "whole number of frames"},
      {"no data chunk",
       [&] {
         auto b = valid().Bytes();
         b.resize(12 + 8 + 16);  // RIFF header + fmt chunk only
         return b;
       },
       "no data chunk"},
      {"rate zero",
       [&] {
         Wav w = valid();
         w.rate = 0;
         return w.Bytes();
       },
       "sample rate 0"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the error count from carrying over.
    LogCapture log;
    EXPECT_EQ(AudioClip::FromWavBytes(c.bytes(), "sfx/broken.wav"), nullptr);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("sfx/broken.wav")) << log.Text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
  }
}

TEST(AudioClipWav, LoadsFromDiskAndReportsMissingFiles) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("skyhook_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Wav wav;
  wav.channels = 2;
  wav.samples.assign(2 * 4800, 0);
  const auto bytes = wav.Bytes();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file.
  std::ofstream(dir / "tick.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  AudioClipPtr clip = AudioClip::Load(dir / "tick.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-6f);

  LogCapture log;
  EXPECT_EQ(AudioClip::Load(dir / "missing.wav"), nullptr);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("missing.wav"));
  std::filesystem::remove_all(dir);
}

}  // namespace
