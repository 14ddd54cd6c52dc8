/*
 * Draws the screen model into a buffer of palette indices. The pixel plane is copied first, then
 * each cell's glyph sets only its lit pixels in the cell's colour, and the input cursor is drawn
 * last as a bar. ChangedArea compares two such buffers row by row and returns the bounding box of
 * the pixels that differ.
 */
#include "console/compose.h"

#include <algorithm>
#include <cstring>

#include "console/glyphs.h"

namespace console {

void ComposeScreen(const Screen& screen, bool withCursor, std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  std::copy(screen.plane.begin(), screen.plane.end(), out.begin());

  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell cell = screen.Shown(column, row);
      // A wide character's right half is skipped because its left half draws all 16 pixel columns.
      if (cell.ch == 0 || cell.half == Half::kRight) continue;
      const GlyphEntry glyph = FindGlyph(cell.ch);
      const int width = glyph.wide && cell.half == Half::kLeft ? 16 : 8;
      const int left = column * kCellWidth;
      const int top = row * kCellHeight + 1;  // one blank pixel row above
      for (int y = 0; y < 16; ++y) {
        const uint16_t bits = glyph.rows[y];
        uint8_t* line = &out[static_cast<size_t>(top + y) * kScreenWidth];
        // Pixels past the right edge of the picture are not drawn.
        for (int x = 0; x < width && left + x < kScreenWidth; ++x)
          if (bits & (0x8000u >> x)) line[left + x] = cell.colour;
      }
    }
  }

  if (withCursor && screen.cursorVisible) {
    // The cursor is a bar over the last two pixel rows of its cell.
    const int top = screen.cursorRow * kCellHeight + kCellHeight - 2;
    for (int y = top; y < top + 2; ++y)
      for (int x = 0; x < kCellWidth; ++x)
        out[static_cast<size_t>(y) * kScreenWidth + screen.cursorColumn * kCellWidth + x] =
            static_cast<uint8_t>(screen.cursorColour);
  }
}

Rect ChangedArea(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before) {
  const size_t size = static_cast<size_t>(kScreenWidth) * kScreenHeight;
  if (now.size() != size || before.size() != size) return Rect{0, 0, kScreenWidth, kScreenHeight};
  int top = -1, bottom = -1, left = kScreenWidth, right = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* a = &now[static_cast<size_t>(y) * kScreenWidth];
    const uint8_t* b = &before[static_cast<size_t>(y) * kScreenWidth];
    if (std::memcmp(a, b, kScreenWidth) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // memcmp found a difference in this row, so both scans stop inside it.
    int x = 0;
    while (a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = kScreenWidth - 1;
    while (a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  // No row differed, so the rectangle is empty.
  if (top < 0) return Rect{};
  // For example, differences at x 3 to 10 on rows 5 and 6 give {3, 5, 8, 2}.
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace console
