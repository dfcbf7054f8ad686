#pragma once
// A TrueType font and its glyph cache. Sizes are pixel heights (ascent - descent). Glyph bitmaps are
// rendered on first use per (size, character) with sizes rounded to a quarter pixel, and kept until
// the font goes away. Not thread-safe: the cache changes while drawing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Glyph {
  int width = 0, height = 0;     // bitmap size, pixels
  int offsetX = 0, offsetY = 0;  // bitmap top-left relative to the pen on the baseline (y down)
  float advance = 0.0f;          // pen advance, pixels
  int index = 0;                 // the font's glyph index (0: the font has no such character)
  std::vector<uint8_t> alpha;    // width * height coverage values, rows top to bottom
};

struct FontMetrics {
  float ascent = 0.0f;      // pixels above the baseline
  float descent = 0.0f;     // pixels below the baseline (positive)
  float lineHeight = 0.0f;  // baseline to baseline
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Never null. An unreadable or invalid file logs one error naming it and gives a font that is not
  // Loaded(): it measures as zero and draws nothing.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file);
  // The same from bytes in memory (`name` appears in the error).
  static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name);

  bool Loaded() const;
  const std::string& Name() const { return name_; }

  // The size text is actually laid out at for a requested one.
  static float QuantizeSize(float pixelSize);
  FontMetrics Metrics(float pixelSize) const;
  // Cached glyph for a Unicode code point at a (quantized) size. Characters the font lacks give
  // its missing-glyph box.
  const Glyph& GetGlyph(char32_t codepoint, float pixelSize) const;
  // Kerning between two glyph indices, pixels (usually negative or zero).
  float Kerning(int leftIndex, int rightIndex, float pixelSize) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
};

}  // namespace engine
