// An edit: a command with arguments that a back end or a key script gives
// the program at an event check, queued and recorded like a function key.
// The console carries it and writes it in scripts; what it does is the
// program's business.
#pragma once

#include <cstdint>

namespace console {

enum class EditKind : uint8_t {
  kNone = 0,
  kSet,      // set field `field` (0..5: A B C D P Q) of item `item` to x
  kMove,     // item `item`'s translation: P = x, Q = y
  kColumnX,  // item `item`'s first column: A = x, C = y
  kColumnY,  // item `item`'s second column: B = x, D = y
  kAdd,      // a copy of item `item` joins the set
  kRemove,   // item `item` leaves the set
  kUndo,
  kRedo,
  kZoomIn,         // the view doubles about plane pixel (x, y)
  kZoomOut,        // the view halves about plane pixel (x, y)
  kPan,            // the view moves by (x, y) pixels
  kFit,            // the view frames the whole picture
  kWeight,         // item `item`'s share of the points becomes x (the others keep theirs)
  kWeightsEven,    // every map is chosen evenly again
  kWeightsByArea,  // each map's share follows |det|, with a floor so that none starves
};

struct Edit {
  EditKind kind = EditKind::kNone;
  uint8_t item = 0;
  uint8_t field = 0;
  float x = 0.0f;
  float y = 0.0f;
  // Continues the edit before it, as the moves of one drag do: undo takes
  // them back together. Scripts write it as a '+' after the edit's name.
  bool joined = false;
  bool operator==(const Edit&) const = default;
};

// The letters that name the fields of kSet in scripts, in field order.
inline constexpr char kEditFieldLetters[] = "ABCDPQ";

}  // namespace console
