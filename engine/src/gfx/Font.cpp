/*
 * Loads TrueType fonts and serves their metrics, kerning and rasterized glyphs through
 * stb_truetype. Loading checks the bytes before the library parses them, and a failure still
 * yields a Font object, just one that is not marked loaded. Queries test that mark, round the
 * requested size to a quarter pixel, and glyph lookups then fill caches kept for the font's
 * lifetime.
 */
#include "engine/gfx/Font.h"

#include <cmath>
#include <unordered_map>

#include "FontCheck.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
// Its asserts fire on odd font data, not on our mistakes; CheckTrueType keeps every read in bounds.
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

struct Font::Impl {
  // `info` points into this buffer, so it must stay alive and must not be reallocated while the
  // font is in use.
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  bool loaded = false;
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  int numGlyphs = 0;
  // Mutable because const lookups fill both maps. Glyphs are keyed by size and codepoint, indices
  // by codepoint alone since they do not depend on size.
  mutable std::unordered_map<uint64_t, Glyph> glyphs;
  mutable std::unordered_map<char32_t, int> indices;

  float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
  int IndexOf(char32_t cp) const {
    auto it = indices.find(cp);
    if (it != indices.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index < 0 || index >= numGlyphs) index = 0;  // a cmap may name glyphs the font lacks
    indices.emplace(cp, index);
    return index;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadFileBytes(file, bytes, error, kMaxMediaAssetBytes)) {
    LogError("cannot open font " + file.string() + ": " + error);
    auto f = std::make_shared<Font>();
    f->name_ = file.string();
    return f;
  }
  return FromBytes(std::move(bytes), file.string());
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
  auto f = std::make_shared<Font>();
  f->name_ = name;
  Impl& m = *f->impl_;
  // Moved into its final place before stbtt_InitFont, which keeps the data pointer it is given.
  m.bytes = std::move(bytes);
  // stb_truetype trusts every table it reads: check them all against the buffer first.
  FontTables tables;
  std::string why;
  // The short circuit matters: stbtt_InitFont runs only on bytes that passed the check. If it is
  // the one to fail, `why` is still empty and gets the general message.
  if (!CheckTrueType(m.bytes.data(), m.bytes.size(), tables, why) ||
      !stbtt_InitFont(&m.info, m.bytes.data(), 0)) {
    if (why.empty()) why = "not a TrueType font";
    LogError("font " + name + " is unusable (" + why + ", " + std::to_string(m.bytes.size()) + " bytes)");
    m.bytes.clear();
    return f;
  }
  m.numGlyphs = tables.numGlyphs;
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
  // Rejects a zero or negative ascent-to-descent height, which ScaleFor would divide by.
  if (m.ascent - m.descent <= 0) {
    LogError("font " + name + " has no vertical metrics");
    m.bytes.clear();
    return f;
  }
  m.loaded = true;
  return f;
}

bool Font::Loaded() const {
  return impl_->loaded;
}

float Font::QuantizeSize(float pixelSize) {
  // Written as a negated test so that NaN also gives 0, which callers treat as nothing to draw.
  // Sizes below an eighth of a pixel round to 0 as well.
  if (!(pixelSize > 0.0f)) return 0.0f;
  return std::min(std::round(pixelSize * 4.0f) / 4.0f, 2048.0f);
}

FontMetrics Font::Metrics(float pixelSize) const {
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f) return {};
  float s = impl_->ScaleFor(size);
  // Font units put descent below the baseline as a negative number, so it is negated into a
  // distance; line height adds the gap.
  return {impl_->ascent * s, -impl_->descent * s, (impl_->ascent - impl_->descent + impl_->lineGap) * s};
}

const Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize) const {
  static const Glyph kNone{};
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f) return kNone;
  // The size is a whole number of quarters, so the cast is exact: 12.3 becomes 12.25 and puts 49
  // in the upper half, with the codepoint in the lower.
  uint64_t key = (static_cast<uint64_t>(size * 4.0f) << 32) | static_cast<uint32_t>(codepoint);
  auto it = impl_->glyphs.find(key);
  if (it != impl_->glyphs.end()) return it->second;
  Glyph g;
  const stbtt_fontinfo& info = impl_->info;
  float s = impl_->ScaleFor(size);
  g.index = impl_->IndexOf(codepoint);
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info, g.index, &adv, &lsb);
  g.advance = adv * s;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the pen position on the baseline with y down, so y0 is usually
  // negative. Empty boxes, such as a space, keep their advance but get no bitmap.
  stbtt_GetGlyphBitmapBox(&info, g.index, s, s, &x0, &y0, &x1, &y1);
  // A hostile font can claim glyph boxes far larger than any screen: those draw nothing.
  constexpr int kMaxGlyphPixels = 2048;
  if (x1 > x0 && y1 > y0 && x1 - x0 <= kMaxGlyphPixels && y1 - y0 <= kMaxGlyphPixels) {
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.offsetX = x0;
    g.offsetY = y0;
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    stbtt_MakeGlyphBitmap(&info, g.alpha.data(), g.width, g.height, g.width, s, s, g.index);
  }
  // References to unordered_map elements survive rehashing, so glyphs returned earlier stay valid
  // as the cache grows.
  return impl_->glyphs.emplace(key, std::move(g)).first->second;
}

// Takes glyph indices as stored in Glyph::index, not codepoints; index 0 is the missing glyph and
// never kerns.
float Font::Kerning(int leftIndex, int rightIndex, float pixelSize) const {
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f || leftIndex == 0 || rightIndex == 0) return 0.0f;
  return stbtt_GetGlyphKernAdvance(&impl_->info, leftIndex, rightIndex) * impl_->ScaleFor(size);
}

}  // namespace engine
