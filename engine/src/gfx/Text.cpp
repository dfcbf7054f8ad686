// Text layout (UTF-8, rich size tags, wrapping) and glyph drawing for Canvas.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

#include "Paint.h"
#include "engine/base/CharConv.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"

namespace engine {

namespace {

// Decodes one UTF-8 character at s[i] and advances i. A byte that does not start a valid sequence
// is taken as a Latin-1 character, so text saved in Latin-1 still reads.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 1 || len == 0 || i + len > s.size()) {
    ++i;
    return c;
  }
  char32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return c;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return c;
  }
  i += len;
  return cp;
}

// At s[i] == '<': a <size=N> (pushes N) or </size> (pops) tag; returns its length or 0 if it is not one.
size_t ParseTag(std::string_view s, size_t i, float& size, bool& close) {
  std::string_view rest = s.substr(i);
  if (rest.starts_with("</size>")) {
    close = true;
    return 7;
  }
  if (!rest.starts_with("<size=")) return 0;
  size_t end = rest.find('>');
  if (end == std::string_view::npos) return 0;
  std::string_view num = rest.substr(6, end - 6);
  float v = 0.0f;
  auto [p, ec] = engine::FromChars(num.data(), num.data() + num.size(), v);
  if (ec != std::errc() || p != num.data() + num.size() || !(v > 0.0f) || v > 4096.0f) return 0;
  size = v;
  close = false;
  return end + 1;
}

struct Placed {
  const Glyph* glyph;
  float x;     // pen x from the line start, pixels
  float size;  // pixel size it was laid out at
  bool space;
};

struct Line {
  std::vector<Placed> glyphs;
  float width = 0.0f;
  float ascent = 0.0f;
  float height = 0.0f;
};

// One laid-out text. The storage (lines and their glyph lists) is kept from one layout to the next,
// so laying out text every frame allocates nothing once it has seen its longest text.
struct Layout {
  std::vector<Line> lines;  // the first `count` belong to the current text
  size_t count = 0;
  std::vector<float> sizes;  // the <size> tag stack while laying out
  float width = 0.0f;
  float height = 0.0f;
  std::span<const Line> Lines() const { return {lines.data(), count}; }
};

// Lays text out in pixels: `size` and `maxWidth` already scaled to pixels, tag sizes times `scale`.
void LayoutText(const Font& font, std::string_view text, const TextStyle& style, float scale, Layout& out) {
  out.count = 0;
  out.width = out.height = 0.0f;
  if (!font.Loaded()) return;
  const float maxWidth = style.maxWidth > 0.0f ? style.maxWidth * scale : 0.0f;
  std::vector<float>& sizes = out.sizes;
  sizes.assign(1, Font::QuantizeSize(style.size * scale));
  // Starts a line (reusing a kept one) and returns its index; references to lines do not survive it.
  auto newLine = [&out]() -> size_t {
    if (out.count == out.lines.size()) out.lines.emplace_back();
    Line& l = out.lines[out.count];
    l.glyphs.clear();
    l.width = l.ascent = l.height = 0.0f;
    return out.count++;
  };
  size_t line = newLine();
  float pen = 0.0f;
  int lastSpace = -1;
  int prevIndex = 0;
  float prevSize = 0.0f;

  // The line is as tall as its biggest text; an empty line takes the current size.
  auto finish = [&](size_t index) {
    Line& l = out.lines[index];
    float biggest = 0.0f;
    for (const Placed& p : l.glyphs) biggest = std::max(biggest, p.size);
    FontMetrics m = font.Metrics(biggest > 0.0f ? biggest : sizes.back());
    l.ascent = m.ascent;
    l.height = m.lineHeight * style.lineSpacing;
    l.width = 0.0f;
    for (const Placed& p : l.glyphs) {
      if (!p.space) l.width = std::max(l.width, p.x + p.glyph->advance);
    }
    out.width = std::max(out.width, l.width);
    out.height += l.height;
  };

  for (size_t i = 0; i < text.size();) {
    if (style.richText && text[i] == '<') {
      float tagSize = 0.0f;
      bool close = false;
      if (size_t n = ParseTag(text, i, tagSize, close)) {
        if (close) {
          if (sizes.size() > 1) sizes.pop_back();
        } else {
          sizes.push_back(Font::QuantizeSize(tagSize * scale));
        }
        i += n;
        continue;
      }
    }
    char32_t cp = DecodeUtf8(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      finish(line);
      line = newLine();
      pen = 0.0f;
      lastSpace = -1;
      prevIndex = 0;
      continue;
    }
    const float size = sizes.back();
    if (cp == '\t') cp = ' ';
    const Glyph& g = font.GetGlyph(cp, size);
    const bool space = cp == ' ' || cp == 0xA0;
    float kern = prevSize == size ? font.Kerning(prevIndex, g.index, size) : 0.0f;
    if (maxWidth > 0.0f && !space && pen + kern + g.advance > maxWidth) {
      const std::vector<Placed>& placed = out.lines[line].glyphs;
      bool hasInk = std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return !p.space; });
      if (lastSpace >= 0 && cp != 0xA0) {
        // Move the word after the last space to a new line.
        const size_t next = newLine();
        std::vector<Placed>& from = out.lines[line].glyphs;
        std::vector<Placed>& tail = out.lines[next].glyphs;
        tail.assign(from.begin() + lastSpace + 1, from.end());
        from.resize(lastSpace);
        float shift = tail.empty() ? pen : tail.front().x;
        for (Placed& p : tail) p.x -= shift;
        finish(line);
        line = next;
        pen -= shift;
        lastSpace = -1;
      } else if (hasInk) {
        finish(line);
        line = newLine();
        pen = 0.0f;
        lastSpace = -1;
        kern = 0.0f;
      }
    }
    std::vector<Placed>& glyphs = out.lines[line].glyphs;
    if (space && cp == ' ') lastSpace = static_cast<int>(glyphs.size());
    pen += kern;
    glyphs.push_back({&g, pen, size, space});
    pen += g.advance;
    prevIndex = g.index;
    prevSize = size;
  }
  finish(line);
}

Layout& ScratchLayout() {
  thread_local Layout layout;
  return layout;
}

}  // namespace

Vec2 Canvas::MeasureText(const Font& font, std::string_view utf8, const TextStyle& style) const {
  float scale = state_.transform.UniformScale();
  if (!(scale > 0.0f)) return {};
  Layout& layout = ScratchLayout();
  LayoutText(font, utf8, style, scale, layout);
  if (layout.count == 0) return {};
  return {layout.width / scale, layout.height / scale};
}

void Canvas::DrawText(const Font& font, std::string_view utf8, Vec2 pos, const TextStyle& style) {
  float scale = state_.transform.UniformScale();
  if (!(scale > 0.0f) || !font.Loaded() || state_.clip.Empty()) return;
  gfxdetail::SolidSource src = gfxdetail::MakeSolid(style.color, state_.alpha);
  if (src.a == 0) return;
  Layout& layout = ScratchLayout();
  LayoutText(font, utf8, style, scale, layout);
  const Vec2 anchor = state_.transform.Apply(pos);
  const int cx0 = static_cast<int>(state_.clip.x), cy0 = static_cast<int>(state_.clip.y);
  const int cx1 = static_cast<int>(state_.clip.Right()), cy1 = static_cast<int>(state_.clip.Bottom());
  Image& img = *target_;
  float top = anchor.y;
  for (const Line& line : layout.Lines()) {
    float left = anchor.x;
    if (style.align == TextAlign::Center) left -= 0.5f * line.width;
    if (style.align == TextAlign::Right) left -= line.width;
    const int baseline = static_cast<int>(std::lround(top + line.ascent));
    for (const Placed& p : line.glyphs) {
      const Glyph& g = *p.glyph;
      if (g.alpha.empty()) continue;
      int gx = static_cast<int>(std::lround(left + p.x)) + g.offsetX;
      int gy = baseline + g.offsetY;
      int xs = std::max(gx, cx0), xe = std::min(gx + g.width, cx1);
      int ys = std::max(gy, cy0), ye = std::min(gy + g.height, cy1);
      for (int y = ys; y < ye; ++y) {
        const uint8_t* mask = g.alpha.data() + static_cast<size_t>(y - gy) * g.width - gx;
        uint32_t* row = img.Row(y);
        for (int x = xs; x < xe; ++x) {
          if (uint8_t m = mask[x]) src.Blend(row[x], m * (1.0f / 255.0f));
        }
      }
    }
    top += line.height;
  }
}

}  // namespace engine
