#include "engine/gfx/Image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/File.h"
#include "engine/base/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_OVERRIDES
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

Rgba8 Rgba8::From(const Color& c) {
  auto q = [](float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Image::Image(int width, int height, Rgba8 fill) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Pack(fill));
}

Rgba8 Image::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return Unpack(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Image::Set(int x, int y, Rgba8 p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = Pack(p);
}

void Image::Clear(Rgba8 p) {
  std::fill(pixels_.begin(), pixels_.end(), Pack(p));
}

Image Image::LoadPng(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(file, bytes, error, kMaxMediaAssetBytes)) {
    LogError("cannot load picture " + file.string() + ": " + error);
    return {};
  }
  return DecodePng(bytes, file.string());
}

namespace {
// The PNG without its empty IDAT chunks, which carry no data and which the decoder copies from a
// buffer it has not allocated yet. Null when there are none (or the chunk list is broken, which
// the decoder reports itself).
std::unique_ptr<std::vector<uint8_t>> WithoutEmptyDataChunks(std::span<const uint8_t> bytes) {
  auto be32 = [&](size_t o) {
    return uint32_t(bytes[o]) << 24 | uint32_t(bytes[o + 1]) << 16 | uint32_t(bytes[o + 2]) << 8 |
           bytes[o + 3];
  };
  std::vector<std::pair<size_t, size_t>> keep;  // byte ranges
  size_t at = 8, runStart = 0;
  bool dropped = false;
  while (at + 12 <= bytes.size()) {
    const uint64_t length = be32(at);
    if (length > bytes.size() - at - 12) break;
    const bool emptyData = length == 0 && std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
    if (emptyData) {
      keep.emplace_back(runStart, at);
      runStart = at + 12;
      dropped = true;
    }
    at += 12 + length;
  }
  if (!dropped) return nullptr;
  keep.emplace_back(runStart, bytes.size());
  auto out = std::make_unique<std::vector<uint8_t>>();
  for (auto [from, to] : keep) out->insert(out->end(), bytes.begin() + from, bytes.begin() + to);
  return out;
}

// True when a chunk before the end marker claims more bytes than the file holds (or is cut short).
// The decoder would first grow its buffer to the claimed length (up to gigabytes from a few bytes)
// and only then find the data missing; a cut empty data chunk made it copy from no buffer at all.
bool ChunkRunsPastTheEnd(std::span<const uint8_t> bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  size_t at = 8;
  while (at + 8 <= bytes.size()) {  // a chunk: length, type, data, CRC
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return false;  // what follows is not read
    const uint64_t length = uint64_t(bytes[at]) << 24 | uint64_t(bytes[at + 1]) << 16 |
                            uint64_t(bytes[at + 2]) << 8 | bytes[at + 3];
    if (bytes.size() - at < 12 || length > bytes.size() - at - 12) return true;
    at += 12 + length;
  }
  return false;
}
}  // namespace

Image Image::DecodePng(std::span<const uint8_t> bytes, const std::string& name) {
  const auto filtered = WithoutEmptyDataChunks(bytes);
  if (filtered) bytes = *filtered;
  int w = 0, h = 0, channels = 0;
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    LogError("cannot load picture " + name + ": file too large");
    return {};
  }
  if (ChunkRunsPastTheEnd(bytes)) {
    LogError("cannot load picture " + name + ": a chunk runs past the end of the file");
    return {};
  }
  const int size = static_cast<int>(bytes.size());
  // A few hundred bytes of PNG can claim a picture of gigabytes: look at the size before decoding.
  if (stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) &&
      (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels)) {
    LogError("cannot load picture " + name + ": " + std::to_string(w) + " x " + std::to_string(h) +
             " pixels is more than the " + std::to_string(kMaxPixels) + " a picture may have");
    return {};
  }
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    LogError("cannot load picture " + name + ": " + (why ? why : "unknown error"));
    return {};
  }
  Image img(w, h);
  std::copy_n(data, static_cast<size_t>(w) * h * 4, reinterpret_cast<uint8_t*>(img.pixels_.data()));
  stbi_image_free(data);
  return img;
}

bool Image::SavePng(const std::filesystem::path& file) const {
  if (Empty()) {
    LogError("cannot save picture " + file.string() + ": the image is empty");
    return false;
  }
  if (!stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    LogError("cannot write picture " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
