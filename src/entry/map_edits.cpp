#include "entry/map_edits.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/number_format.h"
#include "drawing/frame.h"
#include "drawing/outlines.h"
#include "entry/attractor_bounds.h"
#include "entry/coefficient_grid.h"
#include "entry/runaway.h"
#include "program/arithmetic.h"
#include "program/check_events.h"
#include "program/states.h"

namespace {

using console::EditKind;

// Undo keeps this many steps; older ones are forgotten.
constexpr size_t kMaxUndo = 100;

// A map added as a copy is moved this far, so that it shows beside its original.
constexpr float kCopyOffset = 0.1f;

// Weights by area give each map at least this share of the maps' summed
// area factors, so that a map squashing the plane to a line (|det| = 0,
// as the fern's stem) still gets its points. Files' sets weighed by area
// take the same floor.
constexpr double kAreaFloor = 0.01;

// The drawing area inside the frame, in pixels of the plane.
// (In doubles, so that the area's middle falls between pixels.)
constexpr double kAreaLeft = kInsideLeft, kAreaRight = kInsideRight, kAreaTop = kInsideTop, kAreaBottom = kInsideBottom;
// Fit leaves this share of the area free around the attractor.
constexpr double kFitMargin = 0.05;

Sketch SketchNow() { return Sketch{G.K, G.A, G.B, G.P, G.C, G.D, G.Q, G.W, G.weighted, G.OX, G.OY, G.RX, G.RY}; }

void PutSketch(const Sketch& s) {
  G.K = s.K, G.A = s.A, G.B = s.B, G.P = s.P, G.C = s.C, G.D = s.D, G.Q = s.Q, G.W = s.W;
  G.weighted = s.weighted;
  G.OX = s.OX, G.OY = s.OY, G.RX = s.RX, G.RY = s.RY;
}

// The form starts again when the last map's Q is 100 or more: a value
// set by hand stays below that, so that it could be typed, and within
// what its field shows in full.
constexpr float kLastQBelow = 99.99f;

void KeepLastQTypeable() { G.Q[static_cast<size_t>(G.K)] = std::min(G.Q[static_cast<size_t>(G.K)], kLastQBelow); }

bool IsMap(int item) { return item >= 1 && static_cast<float>(item) <= G.K; }

// The cells of each field of kSet, in its field order A B C D P Q: A and C
// are in the table's first column.
constexpr int kFieldWidth[] = {kFirstColumnWidth, kOtherColumnWidth, kFirstColumnWidth,
                               kOtherColumnWidth, kOtherColumnWidth, kOtherColumnWidth};

// The value an edit leaves in a field of `width` cells. Revision 2 only
// rounded it to three decimals (and held the last Q below 100), so that
// <set 2 A 123456789> left 123456792, shown as 1E+08.
float FieldValue(float value, int width) {
  return console::EditsKeepToFields(con->Revision()) ? TypeableValue(value, width) : SnappedValue(value);
}

// A map's share after a copy or a removal. Revision 2 left it unrounded.
float ShareValue(float share) { return console::EditsKeepToFields(con->Revision()) ? SnappedValue(share) : share; }

void SetPair(MapArray& first, MapArray& second, size_t i, float x, float y, int width) {
  first[i] = FieldValue(x, width);
  second[i] = FieldValue(y, width);
}

bool AddCopy(size_t from) {
  if (G.K >= kMaxMaps) return false;
  const auto to = static_cast<size_t>(G.K) + 1;
  for (MapArray* array : {&G.A, &G.B, &G.C, &G.D, &G.P, &G.Q}) (*array)[to] = (*array)[from];
  G.P[to] = FieldValue(G.P[from] + kCopyOffset, kOtherColumnWidth);
  G.Q[to] = FieldValue(G.Q[from] + kCopyOffset, kOtherColumnWidth);
  // The copy shares its original's weight, so the others keep theirs.
  G.W[to] = G.W[from] = ShareValue(G.W[from] / 2);
  G.K = G.K + 1;
  return true;
}

bool Remove(size_t gone) {
  if (G.K <= 1) return false;
  const auto last = static_cast<size_t>(G.K);
  for (MapArray* array : {&G.A, &G.B, &G.C, &G.D, &G.P, &G.Q, &G.W}) {
    for (size_t i = gone; i < last; ++i) (*array)[i] = (*array)[i + 1];
    (*array)[last] = 0;
  }
  G.K = G.K - 1;
  // The maps left share out the weight of the one removed; when it had
  // all of it, they are chosen evenly again.
  float total = 0;
  for (size_t i = 1; i < last; ++i) total += G.W[i];
  if (G.weighted && total > 0) {
    for (size_t i = 1; i < last; ++i) G.W[i] = ShareValue(G.W[i] / total);
  } else if (console::EditsKeepToFields(con->Revision())) {  // revision 2 left them weighted, all at 0
    G.W.fill(0);
    G.weighted = false;
  }
  return true;
}

// Map i's share when the maps are chosen evenly, by the random digit: the
// tenths of the digits d with d mod K + 1 = i (three maps: .4, .3, .3).
float DigitShare(int i, int maps) {
  int digits = 0;
  for (int d = 0; d < 10; ++d) digits += d % maps + 1 == i;
  return static_cast<float>(digits) / 10.0f;
}

// Map i's weight becomes `share`, kept within 0 to 1; the others keep what
// they had, so a set chosen evenly first takes the shares of its digits.
// Refused when no map would be chosen any more.
bool SetWeight(size_t i, float share) {
  if (std::isnan(share)) return false;
  const int maps = static_cast<int>(G.K);
  MapArray weights = G.W;
  if (!G.weighted)
    for (int m = 1; m <= maps; ++m) weights[static_cast<size_t>(m)] = DigitShare(m, maps);
  weights[i] = std::clamp(SnappedValue(share), 0.0f, 1.0f);
  float total = 0;
  for (int m = 1; m <= maps; ++m) total += weights[static_cast<size_t>(m)];
  if (!(total > 0)) return false;
  G.W = weights;
  G.weighted = true;
  return true;
}

bool WeighEvenly() {
  if (!G.weighted) return false;
  G.weighted = false;
  G.W.fill(0);
  return true;
}

// Each map's share follows its area factor |A·D − B·C|, at least the floor;
// refused when every map squashes the plane (there is nothing to weigh by).
bool WeighByArea() {
  const int maps = static_cast<int>(G.K);
  std::array<double, kMaxMaps + 1> area{};
  double sum = 0;
  for (int m = 1; m <= maps; ++m) {
    const auto i = static_cast<size_t>(m);
    area[i] = std::fabs(static_cast<double>(G.A[i]) * G.D[i] - static_cast<double>(G.B[i]) * G.C[i]);
    sum += area[i];
  }
  if (!(sum > 0) || !std::isfinite(sum)) return false;
  double total = 0;
  for (int m = 1; m <= maps; ++m)
    total += area[static_cast<size_t>(m)] = std::max(area[static_cast<size_t>(m)], kAreaFloor * sum);
  MapArray weights{};
  for (int m = 1; m <= maps; ++m)
    weights[static_cast<size_t>(m)] = SnappedValue(static_cast<float>(area[static_cast<size_t>(m)] / total));
  G.W = weights;
  G.weighted = true;
  return true;
}

// Doubles (or halves) the scale about plane pixel (x, y), which stays where it is.
// The view changes value by value: an overflow stops it half way (ApplyEdit
// puts it back).
void Zoom(float x, float y, float factor) {
  x = std::clamp(x, 0.0f, 639.0f);
  y = std::clamp(y, 0.0f, 399.0f);
  G.OX = Checked(x + (G.OX - x) * factor);
  G.OY = Checked(y + (G.OY - y) * factor);
  G.RX = Mul(G.RX, factor);
  G.RY = Mul(G.RY, factor);
}

bool Step(std::vector<Sketch>& from, std::vector<Sketch>& to) {
  if (from.empty()) return false;
  to.push_back(SketchNow());
  PutSketch(from.back());
  from.pop_back();
  return true;
}

bool Change(const console::Edit& edit) {
  const auto i = static_cast<size_t>(edit.item);
  switch (edit.kind) {
    case EditKind::kSet: {
      if (!IsMap(edit.item) || edit.field > 5) return false;
      MapArray* arrays[] = {&G.A, &G.B, &G.C, &G.D, &G.P, &G.Q};
      (*arrays[edit.field])[i] = FieldValue(edit.x, kFieldWidth[edit.field]);
      return true;
    }
    case EditKind::kMove:
      if (!IsMap(edit.item)) return false;
      SetPair(G.P, G.Q, i, edit.x, edit.y, kOtherColumnWidth);
      return true;
    case EditKind::kColumnX:
      if (!IsMap(edit.item)) return false;
      SetPair(G.A, G.C, i, edit.x, edit.y, kFirstColumnWidth);
      return true;
    case EditKind::kColumnY:
      if (!IsMap(edit.item)) return false;
      SetPair(G.B, G.D, i, edit.x, edit.y, kOtherColumnWidth);
      return true;
    case EditKind::kAdd: return IsMap(edit.item) && AddCopy(i);
    case EditKind::kRemove: return IsMap(edit.item) && Remove(i);
    case EditKind::kZoomIn: Zoom(edit.x, edit.y, 2.0f); return true;
    case EditKind::kZoomOut: Zoom(edit.x, edit.y, 0.5f); return true;
    case EditKind::kPan:
      if (!std::isfinite(edit.x) || !std::isfinite(edit.y)) return false;
      G.OX = Checked(G.OX + std::round(edit.x));
      G.OY = Checked(G.OY + std::round(edit.y));
      return true;
    case EditKind::kFit: return FitView(G);
    case EditKind::kWeight: return IsMap(edit.item) && SetWeight(i, edit.x);
    case EditKind::kWeightsEven: return WeighEvenly();
    case EditKind::kWeightsByArea: return WeighByArea();
    default: return false;
  }
}

// Forgets the oldest steps beyond kMaxUndo.
void ForgetOldSteps() {
  while (G.undo.size() > kMaxUndo) G.undo.erase(G.undo.begin());
}

// Whether the table shows `value` in a field of `width` cells as it is:
// in the number format, within the field, reading back to the same float.
bool ShownInFull(float value, int width) {
  const std::string shown = console::FormatSingle(value);  // sign, digits, one blank
  return static_cast<int>(shown.size()) - 1 <= width && std::strtof(shown.c_str(), nullptr) == value;
}

// Row 0 as the drawing had it: the set's name, then the start point as it
// was asked for and answered.
void ReprintTopRow() {
  if (G.DE == 1 && G.KK >= 1 && G.KK < static_cast<float>(G.AS.size())) {
    CheckEvents(); con->Locate(40, 0);
    CheckEvents(); con->SetColor(1);
    CheckEvents(); con->PrintItems({G.AS[static_cast<size_t>(G.KK)]}, true);
  }
  if (!G.startPointTyped) return;
  CheckEvents(); con->Locate(0, 0);
  CheckEvents(); con->SetColor(4);
  CheckEvents(); con->PrintItems({"初期値を入力して下さい"}, false);
  CheckEvents(); con->SetColor(7);
  CheckEvents(); con->PrintItems({"  (X,Y)="}, false);
  const std::string point = console::FormatShortest(G.startX) + "," + console::FormatShortest(G.startY);
  CheckEvents(); con->PrintItems({point}, false);
}

}  // namespace

float TypeableValue(float value, int width) {
  if (std::isnan(value)) return 0.0f;
  // The largest whole number the field shows beside a sign.
  double largest = 1;
  for (int digit = 1; digit < width; ++digit) largest *= 10;
  const double clamped = std::clamp(static_cast<double>(value), -(largest - 1), largest - 1);
  float fitted = 0.0f;
  for (const double scale : {1000.0, 100.0, 10.0, 1.0}) {
    // + 0.0f: no -0, which the table would show as 0 all the same.
    fitted = static_cast<float>(std::round(clamped * scale) / scale) + 0.0f;
    if (ShownInFull(fitted, width)) break;
  }
  return fitted;
}

float SnappedValue(float value) {
  if (!std::isfinite(value)) return value > 0 ? FLT_MAX : value < 0 ? -FLT_MAX : 0.0f;
  // Beyond this every float is a whole number already.
  if (std::fabs(value) >= 8388608.0f) return value;
  return static_cast<float>(std::round(static_cast<double>(value) * 1000.0) / 1000.0);
}

namespace {

// Puts the box in the middle of the drawing area, as large as the margin
// lets it be.
void FrameBox(Globals& g, const Box& box) {
  const double width = (kAreaRight - kAreaLeft) * (1 - 2 * kFitMargin);
  const double height = (kAreaBottom - kAreaTop) * (1 - 2 * kFitMargin);
  double scale = g.RX;
  if (box.right - box.left > 0 || box.top - box.bottom > 0)
    scale = std::min(box.right - box.left > 0 ? width / (box.right - box.left) : INFINITY,
                     box.top - box.bottom > 0 ? height / (box.top - box.bottom) : INFINITY);
  scale = std::clamp(scale, 1e-3, 1e7);
  g.RX = g.RY = static_cast<float>(scale);
  g.OX = static_cast<float>(std::round((kAreaLeft + kAreaRight) / 2 - (box.left + box.right) / 2 * scale));
  g.OY = static_cast<float>(std::round((kAreaTop + kAreaBottom) / 2 + (box.bottom + box.top) / 2 * scale));
}

// Fit as revisions 2 and 3 made it: the box of random iteration chosen
// evenly, which falls short of tips reached by long runs of one map.
bool FitViewByChaosGame(Globals& g) {
  const int maps = static_cast<int>(g.K);
  if (maps < 1 || maps > kMaxMaps) return false;
  // A chaos game of its own, so that the drawing's random sequence is left
  // as it is; the same maps always give the same view.
  uint64_t state = 0x9e3779b97f4a7c15ULL;
  double x = g.startX, y = g.startY;
  double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
  constexpr int kWarmUp = 64, kPoints = 40000;
  for (int n = 0; n < kWarmUp + kPoints; ++n) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const auto i = static_cast<size_t>(1 + state % static_cast<uint64_t>(maps));
    const double nx = g.A[i] * x + g.B[i] * y + g.P[i];
    const double ny = g.C[i] * x + g.D[i] * y + g.Q[i];
    x = nx, y = ny;
    if (!(std::fabs(x) < 1e30 && std::fabs(y) < 1e30)) return false;
    if (n < kWarmUp) continue;
    left = std::min(left, x), right = std::max(right, x);
    bottom = std::min(bottom, y), top = std::max(top, y);
  }
  FrameBox(g, Box{left, right, bottom, top});
  return true;
}

}  // namespace

bool FitView(Globals& g) {
  const int maps = static_cast<int>(g.K);
  if (maps < 1 || maps > kMaxMaps) return false;
  if (!console::FitFramesAttractor(con->Revision())) return FitViewByChaosGame(g);
  const std::optional<Box> box = AttractorBox(g);
  if (!box) return false;
  FrameBox(g, *box);
  return true;
}

bool ApplyEdit(const console::Edit& edit) {
  if (edit.kind == EditKind::kUndo) return Step(G.undo, G.redo);
  if (edit.kind == EditKind::kRedo) return Step(G.redo, G.undo);
  // A joined edit (a drag's later moves) belongs to the step its first
  // edit began, so undo goes back to where the drag started. The step is
  // kept before the change, so that an overflow on the way leaves it there
  // for undo to take back to.
  const bool newStep = !edit.joined || G.undo.empty();
  const Sketch before = SketchNow();
  if (newStep) G.undo.push_back(before);
  const bool refuseRunaway = console::RunawayEditsRefused(con->Revision());
  // The maps and the view stay as they were, without a step of their own,
  // and the faces are told which map would have run away.
  const auto refuse = [&] {
    PutSketch(before);
    if (newStep) G.undo.pop_back();
    ++G.editsRefused;
    G.refusedMap = edit.kind == EditKind::kSet || edit.kind == EditKind::kMove || edit.kind == EditKind::kColumnX ||
                           edit.kind == EditKind::kColumnY || edit.kind == EditKind::kWeight
                       ? edit.item
                       : 0;
    return false;
  };
  bool changed = false;
  try {
    changed = Change(edit);
  } catch (const ArithmeticError&) {
    if (refuseRunaway) return refuse();
    // The maps and the view stay as they were. Revision 2 kept no step,
    // and the view as far as it had changed (a zoom's origin, a pan's X).
    if (console::OverflowingEditLeavesSketch(con->Revision())) {
      PutSketch(before);
    } else if (newStep) {
      G.undo.pop_back();
    }
    throw;
  }
  if (!changed) {
    if (newStep) G.undo.pop_back();
    return false;
  }
  if (refuseRunaway && DrawingRunsAway(G)) return refuse();
  ForgetOldSteps();
  KeepLastQTypeable();
  G.redo.clear();
  return true;
}

void NoteFormBegun(bool newCount) {
  if (!console::FormIsUndoStep(con->Revision())) return;  // revision 2 kept no step for a form
  if (newCount || !G.formBefore) G.formBefore = SketchNow();
}

void FormFinished() {
  if (!G.formBefore) return;
  const Sketch before = *G.formBefore;
  G.formBefore.reset();
  if (!(before.K >= 1 && before.K <= kMaxMaps)) return;  // there was no set before it
  G.redo.clear();
  G.undo.push_back(before);
  ForgetOldSteps();
}

void CommandEdit(const console::Edit& edit) {
  if (!console::EditsByHand(con->Revision())) return;
  if (G.state == State::kOverflowRecovery) {
    // While the overflow message waits, undo takes back what overflowed and
    // the drawing goes on with the maps before it. Revision 2 took no edit
    // there.
    if (edit.kind != EditKind::kUndo || !console::OverflowingEditLeavesSketch(con->Revision())) return;
    CheckEvents(); if (!ApplyEdit(edit)) return;
    CheckEvents(); con->ClearScreen(console::kClearAll);
    ReprintTopRow();
  } else {
    if (G.state != State::kDrawing && G.state != State::kKeyHelp) return;
    CheckEvents(); if (!ApplyEdit(edit)) return;
    CheckEvents(); con->ClearScreen(console::kClearGraphics);
  }
  ReprintMapRows();
  CheckEvents(); DrawFrame();
  CheckEvents(); DrawTransformOutlines();
  CheckEvents(); G.X = G.startX;
  CheckEvents(); G.Y = G.startY;
  throw GoTo{State::kKeyHelp};
}
