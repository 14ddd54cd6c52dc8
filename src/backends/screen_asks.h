// What the program's screen asks of the user now, for the back ends that
// explain it over the screen (the window's help layer, the page's notice
// line and help layer). Only the program knows its screens, so the mains
// tell them apart and hand the back end a reader.
#pragma once

#include <functional>

#include "console/console.h"

namespace backends {

// What the screen asks of the user now: the program's own screens.
constexpr int kAsksNothing = 0;     // nothing the page words: the usual line
constexpr int kAsksMenu = 1;        // the main menu's choice
constexpr int kAsksSelection = 2;   // a demo on the selection grid
constexpr int kAsksCount = 3;       // the number of maps, 1 to 5
constexpr int kAsksField = 4;       // one value of the coefficient form
constexpr int kAsksStartPoint = 5;  // the start point x,y
constexpr int kAsksDrawing = 6;     // it draws: the function keys act

// The coefficient form's values of a map, in the order it asks for them.
constexpr int kFieldsPerMap = 6;

// One of the kAsks codes above, and on the coefficient
// form which value: the n-th of the form, counted from 0 in the order it
// asks (map n / kFieldsPerMap + 1, value A, B, P, C, D, Q), with the cells
// its answer is typed in.
struct ScreenAsks {
  int what = 0;
  int field = 0;
  int column = 0, row = 0, width = 0;  // the field's first cell and its width in cells
  int besideForm = 0;                  // the first column right of the form, free for help
};
using AskReader = std::function<ScreenAsks(const console::Console& console)>;

// The maps and the view while the drawing runs, for the back ends that
// draw the maps over the plane and turn the pointer into edits. Arrays are
// indexed by map number less one.
struct MapsShown {
  bool editable = false;  // the drawing runs and takes edits: the rest is meaningful
  int count = 0;          // maps, 1 to 5
  float a[5] = {}, b[5] = {}, c[5] = {}, d[5] = {}, p[5] = {}, q[5] = {};
  float weight[5] = {};                  // each map's share, when `weighted`
  int colour[5] = {};                    // the palette colour of each map's points and outline
  bool weighted = false;                 // false: the maps are chosen evenly
  float ox = 0, oy = 0, rx = 0, ry = 0;  // plane (x, y) is at pixel (ox + x*rx, oy - y*ry)
  int undoSteps = 0, redoSteps = 0;      // what undo and redo can take back
  // Edits refused so far because the drawing would have run away, and the
  // map the last of them would have changed (0: the view): a face tells the
  // user when the count grows.
  int editsRefused = 0, refusedMap = 0;
  bool operator==(const MapsShown&) const = default;
};
using MapsReader = std::function<MapsShown(const console::Console& console)>;

}  // namespace backends
