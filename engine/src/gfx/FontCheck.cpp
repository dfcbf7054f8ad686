/*
 * Checks the tables of a TrueType font against the buffer's size before stb_truetype parses it.
 * Checker::Run goes from the header and directory to the required tables, then to character
 * mapping, outlines and, when present, kern and GPOS. The order matters: later checks use table
 * positions and the glyph count found earlier. A failed check leaves its reason in why and ends
 * the run. The checks follow the paths the library takes, so a change in what it reads needs a
 * matching change here.
 */
#include "FontCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Big-endian reads at absolute offsets. The readers do not check bounds, so a Has covering the
// same bytes must come first.
class Bytes {
 public:
  Bytes(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  // Subtracting after the first test cannot wrap, whereas off + len could. With 100 bytes, offset
  // 96 and length 8 fails because only 4 remain.
  bool Has(std::uint64_t off, std::uint64_t len) const { return off <= n_ && len <= n_ - off; }
  std::uint16_t U16(std::uint64_t off) const {
    return static_cast<std::uint16_t>(d_[off] << 8 | d_[off + 1]);
  }
  std::int16_t S16(std::uint64_t off) const { return static_cast<std::int16_t>(U16(off)); }
  std::uint32_t U32(std::uint64_t off) const {
    return static_cast<std::uint32_t>(d_[off]) << 24 | static_cast<std::uint32_t>(d_[off + 1]) << 16 |
           static_cast<std::uint32_t>(d_[off + 2]) << 8 | d_[off + 3];
  }
  const std::uint8_t* At(std::uint64_t off) const { return d_ + off; }

 private:
  const std::uint8_t* d_;
  std::size_t n_;
};

struct Table {
  std::uint32_t off = 0, len = 0;
  bool found = false;
};

struct Checker {
  Bytes b;
  // Refers to the caller's string, which must outlive the checker.
  std::string& why;
  int numGlyphs = 0;

  // Returns false so that a check can end in "condition || Fail(reason)".
  bool Fail(std::string w) {
    why = std::move(w);
    return false;
  }

  // The first directory entry with this tag, as stb_truetype finds it.
  bool Find(const char* tag, Table& t, int numTables) {
    for (int i = 0; i < numTables; ++i) {
      // The directory follows a 12-byte header in 16-byte records: tag, checksum, offset, length.
      // Run must have checked that the directory fits before this is called.
      const std::uint64_t rec = 12 + 16 * static_cast<std::uint64_t>(i);
      if (std::memcmp(b.At(rec), tag, 4) == 0) {
        t.off = b.U32(rec + 8);
        t.len = b.U32(rec + 12);
        t.found = true;
        return true;
      }
    }
    return false;
  }

  // Format 4, 6, 12, 13 or 0 subtable at `sub` (absolute), as stbtt_FindGlyphIndex reads it.
  bool CheckCmapSubtable(std::uint64_t sub) {
    if (!b.Has(sub, 2)) return Fail("cmap subtable outside the file");
    const std::uint16_t format = b.U16(sub);
    switch (format) {
      case 0:
        // A 6-byte header, then one glyph byte for each of 256 codes.
        return b.Has(sub, 6 + 256) || Fail("cmap format 0 truncated");
      case 6: {
        if (!b.Has(sub, 10)) return Fail("cmap format 6 truncated");
        return b.Has(sub + 10, 2ull * b.U16(sub + 8)) || Fail("cmap format 6 truncated");
      }
      case 4: {
        if (!b.Has(sub, 14)) return Fail("cmap format 4 truncated");
        // The file stores this count doubled, as a byte size, hence the halving.
        const std::uint32_t segCount = b.U16(sub + 6) >> 1;
        const std::uint32_t searchRange = b.U16(sub + 8) >> 1;
        const std::uint32_t entrySelector = b.U16(sub + 10);
        const std::uint32_t rangeShift = b.U16(sub + 12) >> 1;
        if (segCount == 0) return Fail("cmap format 4 has no segments");
        // The reader's binary search trusts these three; insist on the values they must have.
        std::uint32_t pow = 1, log = 0;
        while (pow * 2 <= segCount) pow *= 2, ++log;
        // For 39 segments the values must be 32, 5 and 7: the largest power of two that fits, its
        // logarithm, and the remainder.
        if (searchRange != pow || entrySelector != log || rangeShift != segCount - pow)
          return Fail("cmap format 4 search fields do not match its segment count");
        const std::uint64_t ends = sub + 14;
        const std::uint64_t starts = ends + 2ull * segCount + 2;
        const std::uint64_t deltas = starts + 2ull * segCount;
        const std::uint64_t ranges = deltas + 2ull * segCount;
        // Four arrays of 2-byte values plus 2 bytes of padding after the first: 10 segments need
        // 82 bytes.
        if (!b.Has(ends, 8ull * segCount + 2)) return Fail("cmap format 4 segments truncated");
        for (std::uint32_t i = 0; i < segCount; ++i) {
          const std::uint16_t end = b.U16(ends + 2 * i), start = b.U16(starts + 2 * i);
          const std::uint16_t rangeOffset = b.U16(ranges + 2 * i);
          // With a zero range offset the glyph comes from the delta alone, so there is no array to
          // check.
          if (rangeOffset == 0 || start > end) continue;
          // The offset counts from the position of its own entry, not from the start of the table.
          // A segment for codes 65 to 90 then needs 26 entries, or 52 bytes.
          const std::uint64_t first = ranges + 2 * i + rangeOffset;
          if (!b.Has(first, 2ull * (end - start + 1)))
            return Fail("cmap format 4 glyph array outside the file");
        }
        return true;
      }
      case 12:
      case 13: {
        if (!b.Has(sub, 16)) return Fail("cmap format 12 truncated");
        // Groups take 12 bytes each. The 64-bit product cannot overflow even for the largest
        // 32-bit count.
        return b.Has(sub + 16, 12ull * b.U32(sub + 12)) || Fail("cmap format 12 groups truncated");
      }
      default:
        return true;  // the reader maps nothing through formats it does not know
    }
  }

  bool CheckCmap(const Table& cmap) {
    if (!b.Has(cmap.off, 4)) return Fail("cmap truncated");
    const std::uint16_t n = b.U16(cmap.off + 2);
    if (!b.Has(cmap.off + 4, 8ull * n)) return Fail("cmap encoding records truncated");
    std::uint64_t chosen = 0;
    for (std::uint16_t i = 0; i < n; ++i) {
      const std::uint64_t rec = cmap.off + 4 + 8ull * i;
      const std::uint16_t platform = b.U16(rec), encoding = b.U16(rec + 2);
      // Microsoft Unicode (BMP or full) and any Unicode platform entry, last one wins.
      if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
        chosen = cmap.off + static_cast<std::uint64_t>(b.U32(rec + 4));
    }
    // Zero can stand for "none", since the font header sits at offset 0.
    if (chosen == 0) return Fail("cmap has no Unicode mapping");
    return CheckCmapSubtable(chosen);
  }

  bool CheckSimpleGlyph(std::uint64_t g, std::uint64_t len, int contours) {
    const std::uint64_t endPts = g + 10;
    // The fixed glyph header takes 10 bytes, each contour end 2, and the instruction length 2
    // more.
    if (len < 10 + 2ull * contours + 2) return Fail("glyph outline truncated");
    int last = -1;
    for (int i = 0; i < contours; ++i) {
      const int e = b.U16(endPts + 2 * i);
      // Ends must rise strictly, because the last one gives the point count: ends 3 and 7 mean 8
      // points.
      if (e <= last) return Fail("glyph contour ends out of order");
      last = e;
    }
    const std::uint64_t points = static_cast<std::uint64_t>(last) + 1;
    const std::uint64_t insLen = b.U16(endPts + 2ull * contours);
    std::uint64_t p = endPts + 2ull * contours + 2 + insLen;
    const std::uint64_t end = g + len;
    if (p > end) return Fail("glyph instructions truncated");
    std::vector<std::uint8_t> flags;
    flags.reserve(points);
    while (flags.size() < points) {
      if (p >= end) return Fail("glyph flags truncated");
      const std::uint8_t f = b.At(0)[p++];
      flags.push_back(f);
      // Bit 8 says the next byte holds how many more times this flag applies. Copies stop at the
      // point count, so a large repeat cannot grow the list past it.
      if (f & 8) {
        if (p >= end) return Fail("glyph flags truncated");
        for (int r = b.At(0)[p++]; r > 0 && flags.size() < points; --r) flags.push_back(f);
      }
    }
    std::uint64_t coords = 0;
    for (std::uint8_t f : flags) {
      // For x, bit 2 means one byte; otherwise bit 16 means unchanged and no bytes, and neither
      // means two. Bits 4 and 32 do the same for y. Flag 0x12 therefore takes 1 + 2 = 3 bytes.
      coords += (f & 2) ? 1 : (f & 16) ? 0 : 2;
      coords += (f & 4) ? 1 : (f & 32) ? 0 : 2;
    }
    return p + coords <= end || Fail("glyph coordinates truncated");
  }

  bool CheckCompositeGlyph(std::uint64_t g, std::uint64_t len, std::vector<std::uint16_t>& parts) {
    std::uint64_t p = g + 10;
    const std::uint64_t end = g + len;
    for (;;) {
      // Each part begins with 2 bytes of flags and a 2-byte glyph index. Every round moves p
      // forward by at least 6 bytes, so the loop ends.
      if (p + 4 > end) return Fail("composite glyph truncated");
      const std::uint16_t flags = b.U16(p), index = b.U16(p + 2);
      if (!(flags & 2)) return Fail("composite glyph places its parts by point numbers");
      if (index >= numGlyphs) return Fail("composite glyph names a glyph the font does not have");
      // Kept so that CheckGlyphs can look for cycles once all glyphs have been read.
      parts.push_back(index);
      // Bit 1 selects 16-bit offsets over 8-bit ones. An optional transform follows: one scale (2
      // bytes), separate x and y scales (4) or a full matrix (8).
      p += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8)
        p += 2;
      else if (flags & 64)
        p += 4;
      else if (flags & 128)
        p += 8;
      if (p > end) return Fail("composite glyph truncated");
      // Bit 0x20 announces another part.
      if (!(flags & 0x20)) return true;
    }
  }

  // The first pass checks each outline and collects the parts of composite glyphs; the second
  // walks those parts depth first. Needs numGlyphs to be set.
  bool CheckGlyphs(const Table& head, const Table& loca, const Table& glyf) {
    const std::int16_t format = b.S16(head.off + 50);
    if (format != 0 && format != 1) return Fail("head has an unknown glyph offset format");
    const std::uint64_t entry = format == 0 ? 2 : 4;
    // There is one entry more than there are glyphs, because a glyph ends where the next one
    // starts.
    if (!b.Has(loca.off, entry * (static_cast<std::uint64_t>(numGlyphs) + 1))) return Fail("loca truncated");
    auto offsetOf = [&](int i) -> std::uint64_t {
      // The short format stores offsets halved.
      return format == 0 ? 2ull * b.U16(loca.off + 2ull * i) : b.U32(loca.off + 4ull * i);
    };
    std::vector<std::vector<std::uint16_t>> parts(static_cast<std::size_t>(numGlyphs));
    for (int i = 0; i < numGlyphs; ++i) {
      const std::uint64_t g1 = offsetOf(i), g2 = offsetOf(i + 1);
      if (g1 == g2) continue;  // an empty glyph (space)
      if (g2 < g1) return Fail("loca offsets go backwards");
      const std::uint64_t g = glyf.off + g1, len = g2 - g1;
      if (!b.Has(g, len) || len < 10) return Fail("glyph " + std::to_string(i) + " outside glyf");
      // A positive count means a simple outline and a negative one a composite; zero contours
      // leave nothing more to read.
      const int contours = b.S16(g);
      bool ok = contours > 0   ? CheckSimpleGlyph(g, len, contours)
                : contours < 0 ? CheckCompositeGlyph(g, len, parts[static_cast<std::size_t>(i)])
                               : true;
      // The new message is built from why before Fail overwrites it, so the inner reason survives.
      if (!ok) return Fail("glyph " + std::to_string(i) + ": " + why);
    }
    // Composite glyphs are drawn recursively: no cycles, and no deep chains.
    std::vector<std::uint8_t> depth(static_cast<std::size_t>(numGlyphs), 0);  // 0 unknown, 255 visiting
    constexpr int kMaxDepth = 8;
    // An explicit stack stands in for recursion; next is the position of the part to visit when
    // control returns to this glyph.
    struct Frame {
      int glyph;
      std::size_t next;
    };
    for (int root = 0; root < numGlyphs; ++root) {
      // Depths carry over between roots, so a glyph already measured is not walked again.
      if (depth[root] != 0 || parts[root].empty()) continue;
      std::vector<Frame> stack{{root, 0}};
      depth[root] = 255;
      while (!stack.empty()) {
        // This reference dies when the stack grows or shrinks, so nothing may use f after the push
        // or pop below.
        Frame& f = stack.back();
        if (f.next < parts[f.glyph].size()) {
          const int child = parts[f.glyph][f.next++];
          // 255 marks a glyph still on the stack, so meeting it again means it contains itself.
          if (depth[child] == 255) return Fail("composite glyphs refer to each other in a cycle");
          if (depth[child] == 0) {
            if (parts[child].empty()) {
              depth[child] = 1;
            } else {
              // Stops the walk from going deeper than the limit, however long the chain is.
              if (static_cast<int>(stack.size()) >= kMaxDepth)
                return Fail("composite glyphs nest too deeply");
              depth[child] = 255;
              stack.push_back({child, 0});
            }
          }
        } else {
          std::uint8_t d = 1;
          // All parts are measured by now. A simple glyph counts as 1, so a composite of simple
          // glyphs gets 2.
          for (std::uint16_t c : parts[f.glyph]) d = std::max<std::uint8_t>(d, depth[c] + 1);
          // Still needed after the stack test: a part measured earlier is not pushed, so a glyph
          // over a part of depth 8 shows up as 9 only here.
          if (d > kMaxDepth) return Fail("composite glyphs nest too deeply");
          depth[f.glyph] = d;
          stack.pop_back();
        }
      }
    }
    return true;
  }

  bool CheckKern(const Table& kern) {
    if (!b.Has(kern.off, 4)) return Fail("kern truncated");
    if (b.U16(kern.off + 2) < 1) return true;
    if (!b.Has(kern.off, 10)) return Fail("kern truncated");
    // The library reads kerning from the first subtable and only when this field is 1, so other
    // kinds need no check.
    if (b.U16(kern.off + 8) != 1) return true;
    if (!b.Has(kern.off, 18)) return Fail("kern truncated");
    // The pairs start after 18 bytes of headers and take 6 bytes each: two glyph indices and a
    // value.
    return b.Has(kern.off + 18, 6ull * b.U16(kern.off + 10)) || Fail("kern pairs truncated");
  }

  // Largest index the coverage table can return for any glyph, or -1; false when it is truncated.
  bool CheckCoverage(std::uint64_t t, std::int64_t& maxIndex) {
    // Stays -1 for an empty table or an unknown format, which tells the caller that no glyph is
    // covered.
    maxIndex = -1;
    if (!b.Has(t, 4)) return Fail("GPOS coverage truncated");
    const std::uint16_t format = b.U16(t), count = b.U16(t + 2);
    if (format == 1) {
      if (!b.Has(t + 4, 2ull * count)) return Fail("GPOS coverage truncated");
      // The index is the glyph's place in the list, so 5 glyphs give at most 4.
      maxIndex = static_cast<std::int64_t>(count) - 1;
    } else if (format == 2) {
      if (!b.Has(t + 4, 6ull * count)) return Fail("GPOS coverage truncated");
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint64_t r = t + 4 + 6ull * i;
        const std::uint16_t start = b.U16(r), end = b.U16(r + 2), first = b.U16(r + 4);
        // A range from glyph 20 to 29 whose first index is 5 reaches 14. Ranges that run backwards
        // match no glyph.
        if (end >= start) maxIndex = std::max<std::int64_t>(maxIndex, first + (end - start));
      }
    }
    return true;
  }

  bool CheckClassDef(std::uint64_t t) {
    if (!b.Has(t, 2)) return Fail("GPOS class table truncated");
    const std::uint16_t format = b.U16(t);
    if (format == 1) {
      if (!b.Has(t, 6)) return Fail("GPOS class table truncated");
      // Format 1 is an array with one class for each glyph, while format 2 below lists ranges of 6
      // bytes.
      return b.Has(t + 6, 2ull * b.U16(t + 4)) || Fail("GPOS class table truncated");
    }
    if (format == 2) {
      if (!b.Has(t, 4)) return Fail("GPOS class table truncated");
      return b.Has(t + 4, 6ull * b.U16(t + 2)) || Fail("GPOS class table truncated");
    }
    return true;
  }

  bool CheckPairSubtable(std::uint64_t t) {
    if (!b.Has(t, 4)) return Fail("GPOS pair table truncated");
    const std::uint16_t format = b.U16(t);
    std::int64_t maxCoverage = -1;
    // Offsets in here count from the start of this subtable.
    if (!CheckCoverage(t + b.U16(t + 2), maxCoverage)) return false;
    if (maxCoverage < 0 || (format != 1 && format != 2)) return true;
    if (!b.Has(t, 8)) return Fail("GPOS pair table truncated");
    // The record sizes checked below hold for these value formats only: one 2-byte advance for the
    // first glyph and nothing for the second.
    if (b.U16(t + 4) != 4 || b.U16(t + 6) != 0) return true;  // value formats the reader skips
    if (format == 1) {
      if (!b.Has(t, 10)) return Fail("GPOS pair table truncated");
      const std::uint16_t sets = b.U16(t + 8);
      // The reader looks up the pair set offset before it compares the index with the count.
      if (!b.Has(t + 10, 2ull * (static_cast<std::uint64_t>(maxCoverage) + 1)))
        return Fail("GPOS pair sets truncated");
      // Only sets within both the count and the coverage can be reached: 12 sets with a largest
      // index of 7 leave 8 to check.
      for (std::int64_t i = 0; i < std::min<std::int64_t>(sets, maxCoverage + 1); ++i) {
        const std::uint64_t set = t + b.U16(t + 10 + 2ull * static_cast<std::uint64_t>(i));
        if (!b.Has(set, 2) || !b.Has(set + 2, 4ull * b.U16(set))) return Fail("GPOS pair set truncated");
      }
      return true;
    }
    if (!b.Has(t, 16)) return Fail("GPOS class pair table truncated");
    if (!CheckClassDef(t + b.U16(t + 8)) || !CheckClassDef(t + b.U16(t + 10))) return false;
    const std::uint64_t c1 = b.U16(t + 12), c2 = b.U16(t + 14);
    // One 2-byte value for each pair of classes: 10 by 20 classes take 400 bytes.
    return b.Has(t + 16, 2 * c1 * c2) || Fail("GPOS class pair records truncated");
  }

  bool CheckGpos(const Table& gpos) {
    const std::uint64_t g = gpos.off;
    if (!b.Has(g, 4)) return Fail("GPOS truncated");
    // The reader takes version 1.0 only, so other versions pass unread.
    if (b.U16(g) != 1 || b.U16(g + 2) != 0) return true;
    if (!b.Has(g, 10)) return Fail("GPOS truncated");
    const std::uint64_t list = g + b.U16(g + 8);
    if (!b.Has(list, 2)) return Fail("GPOS lookup list truncated");
    const std::uint16_t lookups = b.U16(list);
    if (!b.Has(list + 2, 2ull * lookups)) return Fail("GPOS lookup list truncated");
    for (std::uint16_t i = 0; i < lookups; ++i) {
      // Each level counts from its own parent: the list from GPOS, a lookup from the list, and a
      // subtable from its lookup.
      const std::uint64_t lookup = list + b.U16(list + 2 + 2ull * i);
      if (!b.Has(lookup, 6)) return Fail("GPOS lookup truncated");
      // Type 2 is pair adjustment, the one kind used for kerning.
      if (b.U16(lookup) != 2) continue;
      const std::uint16_t subtables = b.U16(lookup + 4);
      if (!b.Has(lookup + 6, 2ull * subtables)) return Fail("GPOS lookup truncated");
      for (std::uint16_t s = 0; s < subtables; ++s)
        if (!CheckPairSubtable(lookup + b.U16(lookup + 6 + 2ull * s))) return false;
    }
    return true;
  }

  bool Run(FontTables& out) {
    if (!b.Has(0, 12)) return Fail("shorter than a font header");
    const std::uint32_t version = b.U32(0);
    if (version != 0x00010000 && version != 0x74727565 /* 'true' */)
      return Fail("not a TrueType outline font");
    const int numTables = b.U16(4);
    if (!b.Has(12, 16ull * numTables)) return Fail("table directory truncated");
    for (int i = 0; i < numTables; ++i) {
      const std::uint64_t rec = 12 + 16ull * i;
      // Once all entries are known to lie in the file, later checks can compare a table's length
      // alone before reading at a fixed place in it.
      if (!b.Has(b.U32(rec + 8), b.U32(rec + 12)))
        return Fail("table " + std::string(reinterpret_cast<const char*>(b.At(rec)), 4) +
                    " outside the file");
    }
    Table cmap, loca, head, glyf, hhea, hmtx, maxp, kern, gpos;
    // Finds the tables in turn and stops at the first one absent, so that its name can be
    // reported.
    const char* missing = !Find("cmap", cmap, numTables)   ? "cmap"
                          : !Find("loca", loca, numTables) ? "loca"
                          : !Find("head", head, numTables) ? "head"
                          : !Find("glyf", glyf, numTables) ? "glyf"
                          : !Find("hhea", hhea, numTables) ? "hhea"
                          : !Find("hmtx", hmtx, numTables) ? "hmtx"
                          : !Find("maxp", maxp, numTables) ? "maxp"
                                                           : nullptr;
    if (missing) return Fail(std::string("no ") + missing + " table");
    if (head.len < 54) return Fail("head truncated");
    if (hhea.len < 36) return Fail("hhea truncated");
    if (maxp.len < 6) return Fail("maxp truncated");
    numGlyphs = b.U16(maxp.off + 4);
    if (numGlyphs == 0) return Fail("no glyphs");
    const std::uint64_t longMetrics = b.U16(hhea.off + 34);
    if (longMetrics == 0) return Fail("hhea has no horizontal metrics");
    // Glyphs past the last full 4-byte metric store just a 2-byte side bearing. With 100 glyphs
    // and 40 full metrics the table needs 160 + 120 = 280 bytes.
    const std::uint64_t shortMetrics =
        numGlyphs > static_cast<int>(longMetrics) ? numGlyphs - longMetrics : 0;
    if (hmtx.len < 4 * longMetrics + 2 * shortMetrics) return Fail("hmtx truncated");
    if (!CheckCmap(cmap) || !CheckGlyphs(head, loca, glyf)) return false;
    // These two tables are optional: a font without them passes, but a broken one is refused.
    if (Find("kern", kern, numTables) && !CheckKern(kern)) return false;
    if (Find("GPOS", gpos, numTables) && !CheckGpos(gpos)) return false;
    out.numGlyphs = numGlyphs;
    return true;
  }
};

}  // namespace

// On success out holds the glyph count and why is left as it was; on failure out is not written.
bool CheckTrueType(const std::uint8_t* data, std::size_t size, FontTables& out, std::string& why) {
  Checker c{Bytes(data, size), why};
  return c.Run(out);
}

}  // namespace engine
