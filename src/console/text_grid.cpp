/*
 * Writes characters into the text grid and tracks the cursor. PutText decodes UTF-8 and hands each
 * character to PutChar. PutChar wraps through LineEnd, blanks the target cells through BlankCell
 * so that no orphaned half of a full-width character is left, and then writes. With a phrase,
 * PutText tags the written cells and the free cells after them with MarkSaid, so that
 * Screen::Shown can put the English form there. LineEnd scrolls only the rows inside the text
 * window.
 */
#include "console/text_grid.h"

#include "console/utf8.h"

namespace console {
namespace {

// Each window row takes the row below it, and the last window row is blanked. Rows outside the
// window stay as they are.
void ScrollWindowUp(Screen& screen) {
  for (int row = screen.windowFirst; row < screen.windowLast; ++row)
    for (int column = 0; column < kColumns; ++column) screen.At(column, row) = screen.At(column, row + 1);
  for (int column = 0; column < kColumns; ++column) screen.At(column, screen.windowLast) = Cell{};
}

// Writes one character at the cursor and answers the cell where it landed.
int PutChar(Screen& screen, char32_t ch) {
  const int width = CharColumns(ch);
  // A full-width character at column 79 gives 79 + 2 > 80, so it moves to the next row rather than
  // being split across the edge.
  if (screen.wrapPending || screen.cursorColumn + width > kColumns) LineEnd(screen);
  const int column = screen.cursorColumn;
  const int row = screen.cursorRow;
  BlankCell(screen, column, row);
  const auto colour = static_cast<uint8_t>(screen.colour);
  if (width == 1) {
    screen.At(column, row) = Cell{ch, colour, Half::kSingle};
  } else {
    BlankCell(screen, column + 1, row);
    screen.At(column, row) = Cell{ch, colour, Half::kLeft};
    screen.At(column + 1, row) = Cell{ch, colour, Half::kRight};
  }
  screen.cursorColumn = column + width;
  // The cursor stops at column 79 with a wrap pending, so a row that is filled exactly does not
  // scroll until another character arrives.
  if (screen.cursorColumn >= kColumns) {
    screen.cursorColumn = kColumns - 1;
    screen.wrapPending = true;
  }
  // This is a linear index into screen.text, and a full-width character's right half sits at index
  // + 1.
  return row * kColumns + column;
}

void MarkSaid(Cell& cell, const Phrase* said, int column, uint8_t colour) {
  cell.said = said;
  cell.saidColumn = static_cast<uint8_t>(column);
  cell.saidColour = colour;
}

// A cell that holds nothing the viewer could lose when a phrase's wider
// English form is shown over it.
bool FreeFor(const Cell& cell, const Phrase* said) {
  return (cell.ch == 0 || cell.ch == U' ') && (cell.said == nullptr || cell.said == said);
}

}  // namespace

void PutText(Screen& screen, std::string_view text, const Phrase* said) {
  const auto colour = static_cast<uint8_t>(screen.colour);
  int column = 0;  // within the text
  int next = -1;   // the cell after the last one written
  for (size_t pos = 0; pos < text.size();) {
    const char32_t ch = DecodeUtf8(text, pos);
    const int cell = PutChar(screen, ch);
    const int width = CharColumns(ch);
    if (said != nullptr)
      for (int k = 0; k < width; ++k) MarkSaid(screen.text[static_cast<size_t>(cell + k)], said, column + k, colour);
    column += width;
    next = cell + width;
  }
  // A negative next means the text was empty, so nothing was written to extend.
  if (said == nullptr || next < 0) return;
  // The English form may reach further along the row, over free cells.
  for (; column < static_cast<int>(said->english.size()) && next % kColumns != 0; ++column, ++next) {
    Cell& cell = screen.text[static_cast<size_t>(next)];
    // The tagging stops at the first occupied cell, so the English form never hides other text.
    if (!FreeFor(cell, said)) break;
    MarkSaid(cell, said, column, colour);
  }
}

void LineEnd(Screen& screen) {
  screen.cursorColumn = 0;
  screen.wrapPending = false;
  // A cursor below the window moves down until row 23 and then stays there without scrolling.
  if (screen.cursorRow == screen.windowLast) {
    ScrollWindowUp(screen);
  } else if (screen.cursorRow < kRows - 1) {
    ++screen.cursorRow;
  }
}

void ClearText(Screen& screen) { screen.text.fill(Cell{}); }

void BlankCell(Screen& screen, int column, int row) {
  Cell& cell = screen.At(column, row);
  if (cell.half == Half::kLeft && column + 1 < kColumns) screen.At(column + 1, row) = Cell{};
  if (cell.half == Half::kRight && column > 0) screen.At(column - 1, row) = Cell{};
  cell = Cell{};
}

}  // namespace console
