// Hostile and damaged font files: they must be refused before the TrueType reader touches them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/gfx/Font.h"

namespace engine {
namespace {

// A failed read is recorded but does not end the test, so callers check the bytes or table offsets
// before relying on them.
std::vector<uint8_t> DejaVu() {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(ReadFileBytes(std::string(SKYHOOK_DEFAULT_ASSETS) + "/fonts/DejaVuSans.ttf", bytes, error))
      << error;
  return bytes;
}

// Font files store numbers with the high byte first. There is no bounds check: the caller must
// make sure that o + 3 is inside the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t o) {
  return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | b[o + 3];
}
uint16_t U16(const std::vector<uint8_t>& b, size_t o) {
  return uint16_t(b[o] << 8 | b[o + 1]);
}

// Offset of a table in the directory, 0 when absent.
uint32_t TableOffset(const std::vector<uint8_t>& b, const char* tag) {
  // The table count is at byte 4. Records start at byte 12 and take 16 bytes each, with the tag
  // first and the table's offset 8 bytes in.
  for (int i = 0; i < U16(b, 4); ++i)
    if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return U32(b, 12 + 16 * i + 8);
  return 0;
}

// Uses the font the way text drawing does.
void Exercise(const Font& f) {
  // ASCII, Latin-1, a higher 16-bit character and one beyond 16 bits, so lookups cover short and
  // long code points.
  for (char32_t c : {U'A', U'g', U'é', U'€', U'\U0001F600'}) f.GetGlyph(c, 24.0f);
  f.Kerning(f.GetGlyph(U'A', 24).index, f.GetGlyph(U'V', 24).index, 24.0f);
}

TEST(FontFile, TruncatedFontsAreRefusedWithOneError) {
  const std::vector<uint8_t> full = DejaVu();
  // Also keeps the subtraction of 4096 below from wrapping around.
  ASSERT_GT(full.size(), 100000u);
  // The cuts run from an empty file, through one byte short of the 12-byte header and the bare
  // header, to a file lacking only its last byte.
  for (size_t cut : {size_t{0}, size_t{11}, size_t{12}, size_t{200}, full.size() / 4, full.size() / 2,
                     full.size() - 4096, full.size() - 1}) {
    SCOPED_TRACE(cut);
    LogCapture log;
    auto f =
        Font::FromBytes(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)), "cut.ttf");
    EXPECT_FALSE(f->Loaded());
    Exercise(*f);
    // Counted after Exercise, so using a refused font must not log anything more.
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("cut.ttf")) << log.Text();
  }
}

TEST(FontFile, DamagedTablesAreRefused) {
  const std::vector<uint8_t> full = DejaVu();
  const uint32_t head = TableOffset(full, "head"), hhea = TableOffset(full, "hhea");
  const uint32_t loca = TableOffset(full, "loca"), glyf = TableOffset(full, "glyf");
  const uint32_t maxp = TableOffset(full, "maxp");
  ASSERT_TRUE(head && hhea && loca && glyf && maxp);
  // The field at head + 50 selects the loca format: 1 means 32-bit offsets, otherwise 16-bit
  // entries that hold half the offset, hence the factor 2 below.
  const bool longLoca = U16(full, head + 50) == 1;
  auto glyphOffset = [&](int i) { return longLoca ? U32(full, loca + 4 * i) : 2u * U16(full, loca + 2 * i); };

  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  auto put16 = [](std::vector<uint8_t>& b, size_t o, uint16_t v) {
    b[o] = uint8_t(v >> 8);
    b[o + 1] = uint8_t(v);
  };
  auto put32 = [](std::vector<uint8_t>& b, size_t o, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[o + k] = uint8_t(v >> (24 - 8 * k));
  };
  // The first three cases overwrite one field each: the first directory record's offset, the glyph
  // count in maxp and the metric count in hhea.
  const std::vector<Case> cases = {
      {"a table record past the end", [&](auto& b) { put32(b, 12 + 8, uint32_t(b.size()) - 8); }},
      {"more glyphs than loca holds", [&](auto& b) { put16(b, maxp + 4, 0xffff); }},
      {"more metrics than hmtx holds", [&](auto& b) { put16(b, hhea + 34, 0xffff); }},
      {"a glyph offset past glyf",
       [&](auto& b) {
         if (longLoca)
           put32(b, loca + 4 * 40, 0x7ffffff0);
         else
           put16(b, loca + 2 * 40, 0xfff0);
       }},
      {"a composite glyph that contains itself",
       [&](auto& b) {
         for (int i = 0; i < U16(b, maxp + 4); ++i) {
           const uint32_t g = glyf + glyphOffset(i);
           // Equal neighbouring offsets mean a glyph without data, which has no header to read. A
           // negative contour count marks a composite; its 10-byte header and 2 bytes of flags
           // precede the component index at g + 12.
           if (glyphOffset(i) != glyphOffset(i + 1) && static_cast<int16_t>(U16(b, g)) < 0) {
             put16(b, g + 12, uint16_t(i));  // first component's glyph index
             return;
           }
         }
         FAIL() << "no composite glyph";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages its own copy, so one fault cannot hide behind another.
    std::vector<uint8_t> bytes = full;
    c.damage(bytes);
    LogCapture log;
    auto f = Font::FromBytes(std::move(bytes), "damaged.ttf");
    EXPECT_FALSE(f->Loaded());
    Exercise(*f);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
  }
}

// The counterpart of the refusals: a check that turned away everything would fail here. Glyph
// index 0 is the font's missing-glyph entry, so 'A' must map to something else.
TEST(FontFile, TheShippedFontsPassTheCheck) {
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    LogCapture log;
    auto f = Font::Load(std::string(SKYHOOK_DEFAULT_ASSETS) + "/fonts/" + name);
    EXPECT_TRUE(f->Loaded()) << log.Text();
    EXPECT_NE(f->GetGlyph(U'A', 24).index, 0);
  }
}

}  // namespace
}  // namespace engine
