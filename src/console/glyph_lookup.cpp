#include <algorithm>

#include "console/glyphs.h"

namespace console {

namespace {

const GlyphRun* RunOf(char32_t ch) {
  const GlyphRun* end = kGlyphRuns + kGlyphRunCount;
  // The last run starting at or before `ch`.
  const GlyphRun* after =
      std::upper_bound(kGlyphRuns, end, ch, [](char32_t c, const GlyphRun& run) { return c < run.first; });
  if (after == kGlyphRuns) return nullptr;
  const GlyphRun* run = after - 1;
  return ch - run->first < run->count ? run : nullptr;
}

// Hexadecimal digits of three by five pixels, each row's pixels in the low
// three bits.
constexpr uint8_t kDigits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {7, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {7, 4, 4, 4, 7}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
};

// A full-width box with the code point's last four hexadecimal digits in
// it, two above two.
GlyphEntry Placeholder(char32_t ch) {
  GlyphEntry glyph{ch, true, {}};
  for (int row = 1; row < 15; ++row) glyph.rows[row] = 0x8001;
  glyph.rows[0] = glyph.rows[15] = 0xFFFF;
  for (int digit = 0; digit < 4; ++digit) {
    const unsigned value = (ch >> (4 * (3 - digit))) & 0xF;
    const int top = digit < 2 ? 3 : 9, shift = digit % 2 == 0 ? 10 : 5;
    for (int row = 0; row < 5; ++row)
      glyph.rows[top + row] = static_cast<uint16_t>(glyph.rows[top + row] | (kDigits[value][row] << shift));
  }
  return glyph;
}

}  // namespace

bool HasGlyph(char32_t ch) { return RunOf(ch) != nullptr; }

GlyphEntry FindGlyph(char32_t ch) {
  const GlyphRun* run = RunOf(ch);
  if (run == nullptr) return Placeholder(ch);
  GlyphEntry glyph{ch, run->wide, {}};
  const unsigned char* bits = kGlyphBitmaps + run->offset + (ch - run->first) * (run->wide ? 32u : 16u);
  for (int row = 0; row < 16; ++row)
    glyph.rows[row] = run->wide ? static_cast<uint16_t>(bits[2 * row] << 8 | bits[2 * row + 1])
                                : static_cast<uint16_t>(bits[row] << 8);
  return glyph;
}

}  // namespace console
