#include "entry/map_edits.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "drawing/frame.h"
#include "drawing/outlines.h"
#include "entry/coefficient_grid.h"
#include "program/arithmetic.h"
#include "program/check_events.h"
#include "program/states.h"

namespace {

using console::EditKind;

// Undo keeps this many steps; older ones are forgotten.
constexpr size_t kMaxUndo = 100;

// A map added as a copy is moved this far, so that it shows beside its original.
constexpr float kCopyOffset = 0.1f;

// The drawing area inside the frame, in pixels of the plane.
constexpr double kAreaLeft = 181, kAreaRight = 638, kAreaTop = 51, kAreaBottom = 398;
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

void SetPair(MapArray& first, MapArray& second, size_t i, float x, float y) {
  first[i] = SnappedValue(x);
  second[i] = SnappedValue(y);
}

bool AddCopy(size_t from) {
  if (G.K >= kMaxMaps) return false;
  const auto to = static_cast<size_t>(G.K) + 1;
  for (MapArray* array : {&G.A, &G.B, &G.C, &G.D, &G.P, &G.Q}) (*array)[to] = (*array)[from];
  G.P[to] = SnappedValue(G.P[from] + kCopyOffset);
  G.Q[to] = SnappedValue(G.Q[from] + kCopyOffset);
  // The copy shares its original's weight, so the others keep theirs.
  G.W[to] = G.W[from] = G.W[from] / 2;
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
  // The maps left share out the weight of the one removed.
  float total = 0;
  for (size_t i = 1; i < last; ++i) total += G.W[i];
  if (G.weighted && total > 0)
    for (size_t i = 1; i < last; ++i) G.W[i] /= total;
  return true;
}

// Doubles (or halves) the scale about plane pixel (x, y), which stays where it is.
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
      (*arrays[edit.field])[i] = SnappedValue(edit.x);
      return true;
    }
    case EditKind::kMove:
      if (!IsMap(edit.item)) return false;
      SetPair(G.P, G.Q, i, edit.x, edit.y);
      return true;
    case EditKind::kColumnX:
      if (!IsMap(edit.item)) return false;
      SetPair(G.A, G.C, i, edit.x, edit.y);
      return true;
    case EditKind::kColumnY:
      if (!IsMap(edit.item)) return false;
      SetPair(G.B, G.D, i, edit.x, edit.y);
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
    default: return false;
  }
}

}  // namespace

float SnappedValue(float value) {
  if (!std::isfinite(value)) return value > 0 ? FLT_MAX : value < 0 ? -FLT_MAX : 0.0f;
  // Beyond this every float is a whole number already.
  if (std::fabs(value) >= 8388608.0f) return value;
  return static_cast<float>(std::round(static_cast<double>(value) * 1000.0) / 1000.0);
}

bool FitView(Globals& g) {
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
  const double width = (kAreaRight - kAreaLeft) * (1 - 2 * kFitMargin);
  const double height = (kAreaBottom - kAreaTop) * (1 - 2 * kFitMargin);
  double scale = g.RX;
  if (right - left > 0 || top - bottom > 0)
    scale = std::min(right - left > 0 ? width / (right - left) : INFINITY,
                     top - bottom > 0 ? height / (top - bottom) : INFINITY);
  scale = std::clamp(scale, 1e-3, 1e7);
  g.RX = g.RY = static_cast<float>(scale);
  g.OX = static_cast<float>(std::round((kAreaLeft + kAreaRight) / 2 - (left + right) / 2 * scale));
  g.OY = static_cast<float>(std::round((kAreaTop + kAreaBottom) / 2 + (bottom + top) / 2 * scale));
  return true;
}

bool ApplyEdit(const console::Edit& edit) {
  if (edit.kind == EditKind::kUndo) return Step(G.undo, G.redo);
  if (edit.kind == EditKind::kRedo) return Step(G.redo, G.undo);
  const Sketch before = SketchNow();
  if (!Change(edit)) return false;
  KeepLastQTypeable();
  G.redo.clear();
  // A joined edit (a drag's later moves) belongs to the step its first
  // edit began, so undo goes back to where the drag started.
  if (edit.joined && !G.undo.empty()) return true;
  if (G.undo.size() == kMaxUndo) G.undo.erase(G.undo.begin());
  G.undo.push_back(before);
  return true;
}

void CommandEdit(const console::Edit& edit) {
  if (con->Revision() < 2 || (G.state != State::kDrawing && G.state != State::kKeyHelp)) return;
  CheckEvents(); if (!ApplyEdit(edit)) return;
  CheckEvents(); con->ClearScreen(console::kClearGraphics);
  ReprintMapRows();
  CheckEvents(); DrawFrame();
  CheckEvents(); DrawTransformOutlines();
  CheckEvents(); G.X = G.startX;
  CheckEvents(); G.Y = G.startY;
  throw GoTo{State::kKeyHelp};
}
