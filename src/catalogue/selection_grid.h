// Where the demo selection screen puts its items. The page turns a tap on
// an item into arrow keys by the same figures (protocol.js, generated).
#pragma once

namespace catalogue {

// Columns of items: the text column where each column's names begin.
constexpr int kGridFirstColumn = 5;
constexpr int kGridColumnStep = 25;
constexpr int kGridColumns = 3;
constexpr int kGridLastColumn = kGridFirstColumn + (kGridColumns - 1) * kGridColumnStep;

// Rows of items, on every other text row.
constexpr int kGridFirstRow = 7;
constexpr int kGridRowStep = 2;
constexpr int kGridRows = 8;
constexpr int kGridLastRow = kGridFirstRow + (kGridRows - 1) * kGridRowStep;

}  // namespace catalogue
