// The program's global state, defined once. Every number is single
// precision and starts at 0, every string empty, as at program start.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "program/states.h"
#include "program/transform_set.h"

namespace console {
class Console;
}

// Maps are numbered 1 to 5; element 0 of each array is never used.
using MapArray = std::array<float, kMaxMaps + 1>;

// The maps and the view as an edit by hand found them: what undo puts back.
struct Sketch {
  float K;
  MapArray A, B, P, C, D, Q, W;
  bool weighted;
  float OX, OY, RX, RY;
};

struct Globals {
  // Transform set
  float K;           // number of maps, 1 to 5
  MapArray A, B, P;  // map I: x' = A(I)x + B(I)y + P(I)
  MapArray C, D, Q;  //        y' = C(I)x + D(I)y + Q(I)
  // Map I's share of the points when `weighted`; otherwise the renderer
  // chooses among the maps evenly, by its random digit.
  MapArray W;
  bool weighted;

  // Catalogue selection
  float KK;                        // selected catalogue entry, 1 to 24
  float DE;                        // 1 while the transform set came from the catalogue
  std::array<std::string, 31> AS;  // A$(): catalogue names, slots 1 to 24 used
  float LX, LY;                    // text column and row of the highlighted name
  float J;                         // grid row counter of the selection screen

  // The sets of an opened .ifs file (see opened_file.h): the page of its
  // selection screen, from 0, and the set taken, from 1 (0: none, the
  // transform set is the catalogue's or typed).
  int filePage;
  int fileSet;

  // Shared
  float I;         // the one loop counter over maps and names
  std::string IS;  // I$: the key last returned by PollKey
  float H;         // column offset of the entry form and table; always 0

  // Viewport: plane point (x, y) is drawn at pixel (OX + x*RX, OY - y*RY)
  float OX, OY, RX, RY;

  // Renderer
  float X, Y;    // current point
  float XD, YD;  // image point
  struct {
    float A, B, C, D, P, Q;  // the current map, a copy of one row of the set
  } map;
  float R;   // random digit, then the chosen map
  float CO;  // colour of the next point

  // Transform outlines
  float HA, HST, HLS;  // spacing, top and bottom of map 1's outline

  // What a saved picture says of its moment. These are the program's own
  // bookkeeping, not variables of the drawing: no step reads them.
  State state;           // the state running now
  int64_t stateStep;     // the event check at which it began
  int fieldsTyped;       // coefficients typed so far in the entry form's round
  bool startPointTyped;  // a start point was typed for this transform set
  float startX, startY;  // that start point (X and Y move on as it draws)

  // The overflow trap: armed by the renderer, never disarmed; TRAP in the
  // state dump. The dispatcher recovers from an overflow either way, so it
  // tells only whether a drawing has run.
  bool trapArmed;

  // Edits by hand while drawing (from behaviour revision 2 on).
  std::vector<Sketch> undo;  // the sketch before each edit, the latest last
  std::vector<Sketch> redo;  // the sketches undo took back, the latest last
  // The sketch as the coefficient form under way found it: one undo step
  // once the form is finished.
  std::optional<Sketch> formBefore;
  // Edits by hand refused because the drawing would have run away (from
  // revision 4 on), and the map the last of them would have changed (0: the
  // view or the set as a whole): for the faces' notes, read by no step.
  int editsRefused;
  int refusedMap;
};

extern Globals G;

// The console the program runs on.
extern console::Console* con;
