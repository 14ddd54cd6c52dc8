// The font: GNU Unifont glyphs, 8 x 16 for half-width and 16 x 16 for
// full-width characters, compiled into the program (see tools/make_glyphs).
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

struct GlyphEntry {
  char32_t codePoint;
  bool wide;
  uint16_t rows[16];  // left pixel in the top bit
};

// The packed table: runs of consecutive code points of one width, sorted,
// their bitmaps (each row one byte, or two when wide) at `offset` of
// kGlyphBitmaps.
struct GlyphRun {
  char32_t first;
  uint32_t count;
  bool wide;
  uint32_t offset;
};
extern const GlyphRun kGlyphRuns[];
extern const size_t kGlyphRunCount;
extern const unsigned char kGlyphBitmaps[];

// Whether the font has a glyph of `ch`.
bool HasGlyph(char32_t ch);

// The glyph of `ch`, or, when the font lacks it, a placeholder: a box
// showing the code point's last four hexadecimal digits, which no text
// could be taken for.
GlyphEntry FindGlyph(char32_t ch);

}  // namespace console
