/*
 * Builds audio clips from WAV files, WAV bytes in memory or samples that are already decoded. Both
 * WAV paths go through one decoder, which walks the RIFF chunks, checks the format and produces
 * interleaved 16-bit samples, and then through FromPcm16, which makes the clip. Float frames skip
 * the decoder and are kept as stereo floats. A failure is logged and comes back as a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/base/File.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// These limits apply to WAV headers only; FromFrames and FromPcm16 just need a positive rate. The
// upper one also keeps the unsigned header rate within int for the cast in FromWav.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) {
  // Little-endian whatever the host's byte order or the pointer's alignment: bytes 44 AC (hex)
  // give 0xAC44, or 44100.
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
  // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
  // int shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

struct Decoded {
  std::vector<int16_t> pcm;  // interleaved
  uint16_t channels = 0;
  uint32_t rate = 0;
};

// Returns the decoded samples, or an error text in `error`.
std::optional<Decoded> DecodeWav(std::span<const uint8_t> b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  std::optional<WavFormat> fmt;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t pos = 12;
  // A tail shorter than a chunk header ends the walk without an error.
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    uint32_t size = ReadU32(chunk + 4);
    size_t bodyStart = pos + 8;
    // Compared with the bytes left rather than by adding size to bodyStart, so a huge size cannot
    // wrap around. The loop condition keeps the subtraction from going below zero.
    if (size > b.size() - bodyStart) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
              "' runs past the end of the file";
      return std::nullopt;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "fmt chunk too short";
        return std::nullopt;
      }
      const uint8_t* f = b.data() + bodyStart;
      uint16_t tag = ReadU16(f);
      if (tag == kFormatExtensible && size >= 40)
        tag = ReadU16(f + 24);  // sub-format GUID starts with the tag
      if (tag != kFormatPcm) {
        error = "unsupported encoding (format tag " + std::to_string(tag) + "), only integer PCM";
        return std::nullopt;
      }
      fmt = WavFormat{ReadU16(f + 2), ReadU32(f + 4), ReadU16(f + 14)};
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Only a view into the caller's bytes; the samples are copied in the conversion loop. If a
      // chunk repeats, the last one counts.
      data = b.subspan(bodyStart, size);
      haveData = true;
    }
    // A 5-byte body at offset 20 puts the next chunk at 26. If the final pad byte is absent, pos
    // lands one past the end and the loop stops.
    pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
  }
  // The format is judged after the whole walk, so the data chunk may come before the fmt chunk.
  if (!fmt) {
    error = "no fmt chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "no data chunk";
    return std::nullopt;
  }
  if (fmt->channels != 1 && fmt->channels != 2) {
    error = std::to_string(fmt->channels) + " channels, only mono or stereo";
    return std::nullopt;
  }
  if (fmt->bits != 8 && fmt->bits != 16) {
    error = std::to_string(fmt->bits) + "-bit samples, only 8 or 16";
    return std::nullopt;
  }
  if (fmt->rate < kMinRate || fmt->rate > kMaxRate) {
    error = "sample rate " + std::to_string(fmt->rate) + " Hz out of range";
    return std::nullopt;
  }
  const size_t bytesPerSample = fmt->bits / 8;
  const size_t frameBytes = bytesPerSample * fmt->channels;
  // For 16-bit stereo a frame is 4 bytes, so 10 bytes are refused. Empty data passes and gives a
  // clip with no frames.
  if (data.size() % frameBytes != 0) {
    error = "data chunk is not a whole number of frames";
    return std::nullopt;
  }
  const size_t frames = data.size() / frameBytes;
  Decoded out;
  out.rate = fmt->rate;
  out.channels = fmt->channels;
  out.pcm.resize(frames * fmt->channels);
  for (size_t i = 0; i < out.pcm.size(); ++i) {
    // Byte 0 becomes -32768 and byte 255 becomes 127 * 256 = 32512, so the widened values fit
    // int16_t.
    const uint8_t* p = data.data() + i * bytesPerSample;
    // 8-bit samples are unsigned around 128: widened, (x - 128) / 128 stays exactly the same value.
    out.pcm[i] = bytesPerSample == 1 ? static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256)
                                     : static_cast<int16_t>(ReadU16(p));
  }
  return out;
}

AudioClipPtr FromWav(std::span<const uint8_t> bytes, std::string_view errorName, std::string clipName) {
  std::string error;
  std::optional<Decoded> decoded = DecodeWav(bytes, error);
  if (!decoded) {
    LogError("audio: cannot load " + std::string(errorName) + ": " + error);
    return nullptr;
  }
  return AudioClip::FromPcm16(std::move(decoded->pcm), decoded->channels, static_cast<int>(decoded->rate),
                              std::move(clipName));
}

}  // namespace

AudioClipPtr AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string_view name) {
  return FromWav(bytes, name, std::string(name));
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& file, std::string name) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(file, bytes, error, kMaxMediaAssetBytes)) {
    LogError("audio: cannot load " + file.string() + ": " + error);
    return nullptr;
  }
  return FromWav(bytes, file.string(), name.empty() ? file.string() : std::move(name));
}

AudioClipPtr AudioClip::FromFrames(std::vector<float> stereo, int sampleRate, std::string name) {
  if (sampleRate <= 0) {
    LogError("audio: clip " + name + " has sample rate " + std::to_string(sampleRate) + "; ignored");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  // Clears the lowest bit of the count to drop an unpaired last value: 5 floats become 4, which is
  // 2 frames.
  stereo.resize(stereo.size() & ~size_t{1});
  clip->frames_ = stereo.size() / 2;
  clip->float_ = std::move(stereo);
  clip->channels_ = 2;
  clip->sampleRate_ = sampleRate;
  clip->name_ = std::move(name);
  return clip;
}

AudioClipPtr AudioClip::FromPcm16(std::vector<int16_t> samples, int channels, int sampleRate,
                                  std::string name) {
  if (sampleRate <= 0) {
    LogError("audio: clip " + name + " has sample rate " + std::to_string(sampleRate) + "; ignored");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  // Any count other than 1 is treated as stereo. An incomplete last frame is cut off below: 7
  // stereo samples leave 3 frames, or 6 samples.
  clip->channels_ = channels == 1 ? 1 : 2;
  clip->frames_ = samples.size() / clip->channels_;
  samples.resize(clip->frames_ * clip->channels_);
  samples.shrink_to_fit();
  clip->pcm_ = std::move(samples);
  clip->sampleRate_ = sampleRate;
  clip->name_ = std::move(name);
  return clip;
}

}  // namespace engine
