#pragma once
// Structural check of a TrueType file before stb_truetype sees it. stb_truetype trusts every offset
// and count it reads, so a truncated or hostile file would make it read outside the buffer or
// recurse forever. This walks exactly what the reader will touch (table directory, head, hhea,
// maxp, hmtx, loca, every glyph outline, the cmap subtable it picks, kern and GPOS pair kerning)
// and refuses the font unless every read stays inside the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct FontTables {
  int numGlyphs = 0;
};

// True when the font at offset 0 of `data` is safe to hand to stb_truetype; otherwise false with
// `why` naming the first problem.
bool CheckTrueType(const std::uint8_t* data, std::size_t size, FontTables& out, std::string& why);

}  // namespace engine
