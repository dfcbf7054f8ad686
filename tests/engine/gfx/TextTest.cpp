#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Font.h"

namespace engine {
namespace {

const std::string kFontFile = std::string(SKYHOOK_DEFAULT_ASSETS) + "/fonts/DejaVuSans.ttf";

std::shared_ptr<Font> TestFont() {
  static std::shared_ptr<Font> font = Font::Load(kFontFile);
  return font;
}

struct Ink {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, count = 0;
};
Ink FindInk(const Image& img) {
  Ink k;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.Get(x, y).r > 0) {
        k.x0 = std::min(k.x0, x);
        k.y0 = std::min(k.y0, y);
        k.x1 = std::max(k.x1, x);
        k.y1 = std::max(k.y1, y);
        ++k.count;
      }
  return k;
}

TEST(Text, InkStaysInsideTheMeasuredBoxForEachAlignment) {
  ASSERT_TRUE(TestFont()->Loaded());
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    Image img(200, 64, {0, 0, 0, 255});
    Canvas c(img);
    TextStyle st;
    st.size = 24;
    st.align = align;
    const char* text = "Hello, Skyhook";
    Vec2 box = c.MeasureText(*TestFont(), text, st);
    const float left = align == TextAlign::Left     ? 10
                       : align == TextAlign::Center ? 100 - box.x / 2
                                                    : 190 - box.x;
    const float anchor = align == TextAlign::Left ? 10 : align == TextAlign::Center ? 100 : 190;
    c.DrawText(*TestFont(), text, {anchor, 8}, st);
    Ink ink = FindInk(img);
    ASSERT_GT(ink.count, 100);
    // One pixel of slack for rounding the pen and antialiased glyph edges.
    EXPECT_GE(ink.x0, left - 1);
    EXPECT_LE(ink.x1, left + box.x + 1);
    EXPECT_GE(ink.y0, 8 - 1);
    EXPECT_LE(ink.y1, 8 + box.y + 1);
    EXPECT_GT(box.x, 100);      // 14 characters at 24 px
    EXPECT_NEAR(box.y, 24, 1);  // one line: this font's line height is its pixel height
  }
}

TEST(Text, WrapsNewlinesAndSizeTags) {
  Image img(64, 64);
  Canvas c(img);
  const Font& font = *TestFont();
  TextStyle st;
  st.size = 20;
  const Vec2 one = c.MeasureText(font, "two words", st);
  const Vec2 lines = c.MeasureText(font, "two\nwords", st);
  EXPECT_NEAR(lines.y, 2 * one.y, 0.01);
  EXPECT_LT(lines.x, one.x);

  st.maxWidth = one.x - 1;
  const Vec2 wrapped = c.MeasureText(font, "two words", st);
  EXPECT_NEAR(wrapped.y, lines.y, 0.01);
  EXPECT_FLOAT_EQ(wrapped.x, lines.x);
  // A single word longer than the width breaks inside the word rather than overflowing.
  st.maxWidth = 40;
  const Vec2 longWord = c.MeasureText(font, "abcdefghijkl", st);
  EXPECT_LE(longWord.x, 40);
  EXPECT_GE(longWord.y, 2 * one.y - 0.01);
  st.maxWidth = 0;

  // <size=N> changes the size inside it; the line grows to the biggest size.
  const Vec2 big = c.MeasureText(font, "a<size=40>b</size>c", st);
  const Vec2 plain = c.MeasureText(font, "abc", st);
  EXPECT_GT(big.x, plain.x + 5);
  EXPECT_NEAR(big.y, 2 * plain.y, 0.5);
  // An unclosed tag runs to the end; a stray close tag is ignored.
  EXPECT_GT(c.MeasureText(font, "a<size=40>bc", st).x, big.x);
  EXPECT_EQ(c.MeasureText(font, "ab</size>c", st), plain);
  // Anything that is not a well-formed size tag is drawn literally.
  for (const char* literal : {"a<b", "<size=x>", "<size=5", "</b>"}) {
    EXPECT_GT(c.MeasureText(font, literal, st).x, c.MeasureText(font, "a", st).x) << literal;
  }
  st.richText = false;
  EXPECT_GT(c.MeasureText(font, "<size=40>b</size>", st).x, c.MeasureText(font, "b", st).x * 5);
}

TEST(Text, Utf8AndLatin1Characters) {
  const Font& font = *TestFont();
  // "é" as UTF-8, and a lone Latin-1 byte 0xE9 (not valid UTF-8) read as the same character.
  EXPECT_NE(font.GetGlyph(U'é', 20).index, 0);
  Image img(64, 64);
  Canvas c(img);
  TextStyle st;
  EXPECT_FLOAT_EQ(c.MeasureText(font, "caf\xC3\xA9", st).x, c.MeasureText(font, "caf\xE9", st).x);
  EXPECT_GT(c.MeasureText(font, "caf\xC3\xA9", st).x, c.MeasureText(font, "caf", st).x);
  // A truncated sequence at the end neither crashes nor swallows the text before it.
  EXPECT_GT(c.MeasureText(font, "ab\xE2\x82", st).x, c.MeasureText(font, "ab", st).x);
}

TEST(Text, ScalesWithTheTransform) {
  const Font& font = *TestFont();
  Image img(64, 64);
  Canvas c(img);
  TextStyle st;
  st.size = 10;
  const Vec2 unscaled = c.MeasureText(font, "scale", st);
  c.Scale({2, 2});
  const Vec2 scaled = c.MeasureText(font, "scale", st);
  // Measured in canvas units: about the same, glyphs rendered at 20 px.
  EXPECT_NEAR(scaled.x, unscaled.x, unscaled.x * 0.1);
}

TEST(Text, BrokenFontLogsAndDrawsNothing) {
  LogCapture log;
  auto missing = Font::Load("/nonexistent/Nope.ttf");
  EXPECT_FALSE(missing->Loaded());
  EXPECT_TRUE(log.Contains("/nonexistent/Nope.ttf"));
  auto junk = Font::FromBytes(std::vector<uint8_t>(100, 0x42), "junk.ttf");
  EXPECT_FALSE(junk->Loaded());
  EXPECT_TRUE(log.Contains("junk.ttf"));
  EXPECT_EQ(log.Errors(), 2);
  Image img(32, 32, {0, 0, 0, 255});
  Canvas c(img);
  c.DrawText(*missing, "x", {0, 0}, {});
  EXPECT_EQ(c.MeasureText(*junk, "x", {}), Vec2());
  EXPECT_EQ(FindInk(img).count, 0);
}

}  // namespace
}  // namespace engine
