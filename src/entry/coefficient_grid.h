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

// Where the form asks for its n-th value of a round, counted from 0 in the
// order it asks (map n / 6 + 1; A, B, P on the map's upper row, C, D, Q on
// its lower row): the first cell and how many cells the answer may use.
struct FormField {
  int map = 0;     // 1 to 5
  int letter = 0;  // 0 to 5: A, B, P, C, D, Q
  int column = 0, row = 0, width = 0;
};
inline FormField FormFieldAt(int n) {
  FormField field;
  field.map = n / 6 + 1;
  field.letter = n % 6;
  const int place = field.letter % 3;
  field.column = place == 0 ? FirstColumn() : place == 1 ? SecondColumn() : ThirdColumn();
  field.row = field.letter < 3 ? UpperRow(static_cast<float>(field.map)) : LowerRow(static_cast<float>(field.map));
  field.width = place == 0 ? kFirstColumnWidth : kOtherColumnWidth;
  return field;
}

void PrintMapRows();
// Prints every map's six values over its fields, in the map's colour.

void ReprintMapRows();
// Blanks the fields of all kMaxMaps maps, then prints the maps there are:
// the table after the maps changed, their number too.
