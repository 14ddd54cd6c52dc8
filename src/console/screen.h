// The screen model that every back end shows: an 80 x 24 text grid laid
// over a 640 x 400 plane of palette indices. The text grid is 24 rows of
// 18 pixels, so it reaches 32 pixels below the plane; that strip only ever
// shows text (the key help on rows 22 and 23 lives there).
#pragma once

#include <array>
#include <cstdint>

#include "console/wording.h"

namespace console {

constexpr int kColumns = 80;
constexpr int kRows = 24;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 18;
constexpr int kPlaneWidth = 640;
constexpr int kPlaneHeight = 400;
constexpr int kScreenWidth = kColumns * kCellWidth;  // 640
constexpr int kScreenHeight = kRows * kCellHeight;   // 432

// How a cell relates to a full-width character.
enum class Half : uint8_t { kSingle, kLeft, kRight };

struct Cell {
  char32_t ch = 0;     // 0: the cell holds nothing
  uint8_t colour = 0;  // palette index the character was printed in
  Half half = Half::kSingle;
  // Where the cell's character came from when the program printed a
  // phrase (wording.h): the phrase, the cell's column within it and the
  // colour it was printed in. A cell that a wider English form reaches
  // past the Japanese one holds no character, only this.
  uint8_t saidColumn = 0;
  uint8_t saidColour = 0;
  const Phrase* said = nullptr;
};

struct Screen {
  std::array<Cell, kColumns * kRows> text{};
  std::array<uint8_t, kPlaneWidth * kPlaneHeight> plane{};

  int cursorColumn = 0;
  int cursorRow = 0;
  bool wrapPending = false;  // the last print filled column 79
  int colour = 7;            // current text colour
  int windowFirst = 0;       // text window: rows windowFirst .. windowLast
  int windowLast = kRows - 1;

  bool cursorVisible = false;  // shown while an answer is typed
  int cursorColour = 7;        // changes to mark a refused answer

  // The language the screen is shown in: the viewer's, not the program's
  // (it is no part of what the program keeps; see wording.h).
  Language language = Language::kJapanese;

  Cell& At(int column, int row) { return text[row * kColumns + column]; }
  const Cell& At(int column, int row) const { return text[row * kColumns + column]; }

  Cell Shown(int column, int row) const {
    const Cell& cell = At(column, row);
    if (language == Language::kJapanese || cell.said == nullptr) return cell;
    const std::string_view words = cell.said->english;
    const char32_t ch = cell.saidColumn < words.size() ? static_cast<unsigned char>(words[cell.saidColumn]) : U' ';
    return Cell{ch, cell.saidColour, Half::kSingle};
  }
  // The cell as the viewer sees it, in the screen's language.
};

}  // namespace console
