#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/base/File.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

struct Decoded {
  std::vector<float> stereo;
  uint32_t rate = 0;
};

// Returns the decoded frames, or an error text in `error`.
std::optional<Decoded> DecodeWav(std::span<const uint8_t> b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  std::optional<WavFormat> fmt;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    uint32_t size = ReadU32(chunk + 4);
    size_t bodyStart = pos + 8;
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
      data = b.subspan(bodyStart, size);
      haveData = true;
    }
    pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
  }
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
  if (data.size() % frameBytes != 0) {
    error = "data chunk is not a whole number of frames";
    return std::nullopt;
  }
  const size_t frames = data.size() / frameBytes;
  Decoded out;
  out.rate = fmt->rate;
  out.stereo.resize(frames * 2);
  auto sample = [&](size_t index) -> float {
    const uint8_t* p = data.data() + index * bytesPerSample;
    if (bytesPerSample == 1) return (static_cast<int>(p[0]) - 128) / 128.0f;
    return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
  };
  for (size_t i = 0; i < frames; ++i) {
    if (fmt->channels == 1) {
      out.stereo[2 * i] = out.stereo[2 * i + 1] = sample(i);
    } else {
      out.stereo[2 * i] = sample(2 * i);
      out.stereo[2 * i + 1] = sample(2 * i + 1);
    }
  }
  return out;
}

// Linear resampling of interleaved stereo; keeps the duration (rounded to whole output frames).
std::vector<float> Resample(const std::vector<float>& in, uint32_t fromRate, int toRate) {
  const size_t inFrames = in.size() / 2;
  if (inFrames == 0 || static_cast<int>(fromRate) == toRate) return in;
  const size_t outFrames =
      static_cast<size_t>(std::llround(static_cast<double>(inFrames) * toRate / fromRate));
  std::vector<float> out(outFrames * 2);
  const double step = static_cast<double>(fromRate) / toRate;
  for (size_t i = 0; i < outFrames; ++i) {
    double src = i * step;
    size_t i0 = static_cast<size_t>(src);
    if (i0 >= inFrames - 1) {
      out[2 * i] = in[2 * (inFrames - 1)];
      out[2 * i + 1] = in[2 * (inFrames - 1) + 1];
      continue;
    }
    float t = static_cast<float>(src - static_cast<double>(i0));
    out[2 * i] = in[2 * i0] + (in[2 * i0 + 2] - in[2 * i0]) * t;
    out[2 * i + 1] = in[2 * i0 + 1] + (in[2 * i0 + 3] - in[2 * i0 + 1]) * t;
  }
  return out;
}

AudioClipPtr FromWav(std::span<const uint8_t> bytes, std::string_view errorName, std::string clipName,
                     int mixerRate) {
  std::string error;
  std::optional<Decoded> decoded = DecodeWav(bytes, error);
  if (!decoded) {
    LogError("audio: cannot load " + std::string(errorName) + ": " + error);
    return nullptr;
  }
  if (mixerRate <= 0) mixerRate = static_cast<int>(decoded->rate);
  return AudioClip::FromFrames(Resample(decoded->stereo, decoded->rate, mixerRate), mixerRate,
                               std::move(clipName));
}

}  // namespace

AudioClipPtr AudioClip::FromWavBytes(std::span<const uint8_t> bytes, std::string_view name, int mixerRate) {
  return FromWav(bytes, name, std::string(name), mixerRate);
}

AudioClipPtr AudioClip::Load(const std::filesystem::path& file, int mixerRate, std::string name) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(file, bytes, error)) {
    LogError("audio: cannot load " + file.string() + ": " + error);
    return nullptr;
  }
  return FromWav(bytes, file.string(), name.empty() ? file.string() : std::move(name), mixerRate);
}

AudioClipPtr AudioClip::FromFrames(std::vector<float> stereo, int sampleRate, std::string name) {
  if (sampleRate <= 0) {
    LogError("audio: clip " + name + " has sample rate " + std::to_string(sampleRate) + "; ignored");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  stereo.resize(stereo.size() & ~size_t{1});
  clip->frames_ = stereo.size() / 2;
  clip->samples_ = std::move(stereo);
  clip->sampleRate_ = sampleRate;
  clip->name_ = std::move(name);
  return clip;
}

}  // namespace engine
