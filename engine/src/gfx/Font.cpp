#include "engine/gfx/Font.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/base/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

struct Font::Impl {
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
  bool loaded = false;
  int ascent = 0, descent = 0, lineGap = 0;  // font units
  mutable std::unordered_map<uint64_t, Glyph> glyphs;
  mutable std::unordered_map<char32_t, int> indices;

  float ScaleFor(float size) const { return stbtt_ScaleForPixelHeight(&info, size); }
  int IndexOf(char32_t cp) const {
    auto it = indices.find(cp);
    if (it != indices.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    indices.emplace(cp, index);
    return index;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogError("cannot open font " + file.string());
    auto f = std::make_shared<Font>();
    f->name_ = file.string();
    return f;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(std::move(bytes), file.string());
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
  auto f = std::make_shared<Font>();
  f->name_ = name;
  Impl& m = *f->impl_;
  m.bytes = std::move(bytes);
  // stb_truetype trusts the tables it reads, so at least insist on a sane header and offset.
  int offset = m.bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(m.bytes.data(), 0) : -1;
  if (offset < 0 || static_cast<size_t>(offset) + 12 > m.bytes.size() ||
      !stbtt_InitFont(&m.info, m.bytes.data(), offset)) {
    LogError("font " + name + " is not a TrueType font (" + std::to_string(m.bytes.size()) + " bytes)");
    m.bytes.clear();
    return f;
  }
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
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
  if (!(pixelSize > 0.0f)) return 0.0f;
  return std::min(std::round(pixelSize * 4.0f) / 4.0f, 2048.0f);
}

FontMetrics Font::Metrics(float pixelSize) const {
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f) return {};
  float s = impl_->ScaleFor(size);
  return {impl_->ascent * s, -impl_->descent * s, (impl_->ascent - impl_->descent + impl_->lineGap) * s};
}

const Glyph& Font::GetGlyph(char32_t codepoint, float pixelSize) const {
  static const Glyph kNone{};
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f) return kNone;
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
  stbtt_GetGlyphBitmapBox(&info, g.index, s, s, &x0, &y0, &x1, &y1);
  if (x1 > x0 && y1 > y0) {
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.offsetX = x0;
    g.offsetY = y0;
    g.alpha.assign(static_cast<size_t>(g.width) * g.height, 0);
    stbtt_MakeGlyphBitmap(&info, g.alpha.data(), g.width, g.height, g.width, s, s, g.index);
  }
  return impl_->glyphs.emplace(key, std::move(g)).first->second;
}

float Font::Kerning(int leftIndex, int rightIndex, float pixelSize) const {
  float size = QuantizeSize(pixelSize);
  if (!impl_->loaded || size <= 0.0f || leftIndex == 0 || rightIndex == 0) return 0.0f;
  return stbtt_GetGlyphKernAdvance(&impl_->info, leftIndex, rightIndex) * impl_->ScaleFor(size);
}

}  // namespace engine
