// The font loader, then glyphs, metrics and kerning the way text drawing uses them.
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/gfx/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetQuiet(true), true);
  (void)quiet;
  auto font = engine::Font::FromBytes(std::vector<uint8_t>(data, data + size), "fuzz.ttf");
  if (!font->Loaded()) return 0;
  font->Metrics(24.0f);
  int previous = 0;
  for (char32_t c : {U'A', U'V', U'a', U'g', U'0', U' ', U'\u00e9', U'\u20ac', U'\U0001F600', char32_t{0}}) {
    const engine::Glyph& g = font->GetGlyph(c, 31.0f);
    font->Kerning(previous, g.index, 31.0f);
    previous = g.index;
  }
  return 0;
}
