#pragma once
// An RGBA8 picture in memory: rows top to bottom, 4 bytes per pixel in R, G, B, A order, straight
// (not premultiplied) alpha, values as stored in PNG files (no gamma conversion anywhere).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  // Channels 0..1 are clamped and rounded to 0..255.
  static Rgba8 From(const Color& c);
  Color ToColor() const { return Color::FromRGBA8(r, g, b, a); }
};

class Image {
 public:
  Image() = default;
  // A width x height picture filled with `fill`; negative sizes give an empty image.
  Image(int width, int height, Rgba8 fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Pixel access; Get returns a transparent pixel and Set does nothing outside the image.
  Rgba8 Get(int x, int y) const;
  void Set(int x, int y, Rgba8 p);
  void Clear(const Color& c) { Clear(Rgba8::From(c)); }
  void Clear(Rgba8 p);

  // Raw pixels: Width()*Height() packed 32-bit values, R in the lowest byte (little-endian RGBA).
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
  uint32_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const uint32_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }

  // Any PNG (grey, palette, with or without alpha) becomes RGBA8. A missing or broken file logs one
  // error naming the file and returns an empty image; the caller decides on a fallback.
  // Pictures larger than kMaxPixels are refused the same way, before they are decoded.
  static Image LoadPng(const std::filesystem::path& file);
  static Image DecodePng(std::span<const uint8_t> bytes, const std::string& name);
  static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
  // Writes an RGBA PNG; false (with one logged error) if the image is empty or the file can't be written.
  bool SavePng(const std::filesystem::path& file) const;

  static constexpr uint32_t Pack(Rgba8 p) {
    return uint32_t(p.r) | (uint32_t(p.g) << 8) | (uint32_t(p.b) << 16) | (uint32_t(p.a) << 24);
  }
  static constexpr Rgba8 Unpack(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace engine
