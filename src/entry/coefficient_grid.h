// Where the entry form and the coefficient table put map I's six values:
// its x-row (A, B, P) on text row 4I - 1 and its y-row (C, D, Q) on row 4I,
// at columns H + 1, H + 8 and H + 15. The transform outlines frame the same
// rows. A value of the first column may use 7 cells, up to the next value;
// the others 6, up to the bar (column 14) or the right bracket (21).
#pragma once

#include "program/globals.h"

inline int UpperRow(float i) { return 4 * static_cast<int>(i) - 1; }
inline int LowerRow(float i) { return 4 * static_cast<int>(i); }
inline int FirstColumn() { return static_cast<int>(G.H) + 1; }
inline int SecondColumn() { return static_cast<int>(G.H) + 8; }
inline int ThirdColumn() { return static_cast<int>(G.H) + 15; }
inline constexpr int kFirstColumnWidth = 7;
inline constexpr int kOtherColumnWidth = 6;

void PrintMapRows();
// Prints every map's six values over its fields, in the map's colour.

void ReprintMapRows();
// Blanks the fields of all kMaxMaps maps, then prints the maps there are:
// the table after the maps changed, their number too.
