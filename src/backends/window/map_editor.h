// Editing the maps by hand in the window: the pointer over the drawing
// area and the keys that act on the chosen map, turned into the program's
// edits. It knows the maps and the view as the program last showed them
// (MapsShown) and the screen pixels the pointer is at; it keeps which map
// is chosen, the drag under way, the value being typed into a box, and
// whether the maps are shown. Plain data only: no SDL, no console.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backends/screen_asks.h"
#include "console/edit.h"
#include "drawing/frame.h"

namespace backends {

// A point of the screen in its own pixels (640 x 432); the plane's pixels
// are the same in its top 400 rows.
struct ScreenPoint {
  double x = 0, y = 0;
};

// What a press lands on.
struct MapPart {
  enum Kind { kNone, kInside, kFirstColumn, kSecondColumn } kind = kNone;
  int map = 0;  // 1 to 5
};

// The keys that act on the chosen map or on how the maps are shown.
enum class MapKey {
  kToggleMaps,
  kNextMap,
  kPreviousMap,
  kMoveRight,
  kMoveLeft,
  kMoveUp,
  kMoveDown,
  kTurnClockwise,
  kTurnCounterClockwise,
  kGrow,
  kShrink,
  kAddCopy,
  kRemove,
  kWeightUp,
  kWeightDown,
};

// The drawing area inside the frame, in plane pixels.
constexpr int kAreaLeft = kInsideLeft, kAreaRight = kInsideRight, kAreaTop = kInsideTop, kAreaBottom = kInsideBottom;
bool InDrawingArea(ScreenPoint at);

MapPart PartAt(const MapsShown& maps, int chosen, ScreenPoint at);
// The map part under `at`: a column handle (w(1,0), w(0,1)) before the
// inside of a parallelogram, the chosen map's before the others'.

std::vector<console::Edit> MapKeyEdits(MapKey key, const MapsShown& maps, int chosen);
// The edits one press of `key` makes of map `chosen`: a turn or a scale is
// its first column followed by its second, joined, so that undo takes both.

// A value of the table or a weight, with what has been typed for it.
struct ValueBox {
  int map = 0;
  int field = -1;  // 0..5 (A B C D P Q, as kSet counts them), or -1: the map's weight
  std::string typed;
  // `typed` is still the value as the table shows it: the first character
  // typed replaces it.
  bool asShown = false;
};

std::optional<ValueBox> TableValueAt(const MapsShown& maps, int column, int row);
// The value of the coefficient table in text cell (column, row), while
// the drawing shows it: map i's A, B, P on row 4i - 1 and C, D, Q on 4i.

class MapEditor {
 public:
  void Read(const MapsShown& maps, bool editsWaiting);
  // The maps and the view now, and whether edits sent earlier still wait
  // for the program; read at every pump. Edits stop when the drawing does.
  const MapsShown& Maps() const { return maps_; }
  bool Editable() const { return maps_.editable; }

  // The pointer, in screen pixels.
  void Moved(ScreenPoint at, bool buttonHeld);
  void Pressed(ScreenPoint at, bool shift, int clicks);
  void Released();
  void Left();
  void Wheel(ScreenPoint at, int notches);  // notches > 0: away from the user, zoom in

  void Key(MapKey key);

  // The box where one value is typed, opened by a click on it.
  void OpenBox(const ValueBox& box);  // starts with the value as the table or the label shows it
  const std::optional<ValueBox>& Box() const { return box_; }
  void TypeInBox(const std::string& text);
  void EraseInBox();
  void SendBox();  // Return: the value goes to the program
  void CloseBox() { box_.reset(); }

  std::optional<console::Edit> Checked(console::Edit edit);
  // An edit as the window may send it: values finite and within what a
  // field could hold, a weight from 0 to 1, no zoom past the scales Fit
  // keeps to; nothing when it cannot be sent. Every edit goes through it.

  std::vector<console::Edit> TakeEdits();
  // What to give the program now: edits of keys, clicks and the wheel as
  // they came, and of a drag only its latest move, once the program has
  // taken the one before, so that edits never pile up.

  bool MapsShownNow() const;
  bool Dragging() const { return drag_.has_value(); }
  int Chosen() const { return chosen_; }
  // What the help layer says of the last edit the program did not take as
  // sent: a value's letter and map (clamped), or kRunawayMark and the map
  // (0: the view) of an edit refused because its drawing would run away.
  const std::string& Clamped() const { return clamped_; }
  static constexpr char kRunawayMark = '!';
  // Which value the program last kept other than it was sent ("P 99.99"), for a while.

 private:
  struct Drag {
    enum Kind { kPan, kMove, kFirstColumn, kSecondColumn, kTurn } kind = kPan;
    int map = 0;
    ScreenPoint from;
    MapsShown start;
    int panSentX = 0, panSentY = 0;
    bool sentAny = false;
  };
  void Send(const console::Edit& edit);
  std::vector<console::Edit> DragEdits(ScreenPoint at);
  void CheckKept();
  void FlushDrag();

  MapsShown maps_;
  bool editsWaiting_ = false;
  int chosen_ = 1;
  bool shownByKey_ = false;
  bool hovering_ = false;
  bool shownByClick_ = false;
  std::optional<ScreenPoint> lastPointer_;
  std::optional<Drag> drag_;
  std::vector<console::Edit> dragPending_;
  std::vector<console::Edit> ready_;
  std::vector<console::Edit> awaitingCheck_;  // sent, to compare with what the program kept
  std::optional<ValueBox> box_;
  float scale_ = 1;  // the scale once the edits sent are taken
  std::string clamped_;
  int clampedFrames_ = 0;
};

}  // namespace backends
