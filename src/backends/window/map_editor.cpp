#include "backends/window/map_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "console/number_format.h"
#include "entry/coefficient_grid.h"

namespace backends {
namespace {

using console::Edit;
using console::EditKind;

// How near a handle a press must land, in screen pixels, on a map large
// enough; on a small one the reach shrinks so that a handle's pick area
// covers at most a third of the map's inside, the rest left to moving it.
constexpr double kHandleReach = 4;
// The largest zoom out and in the window asks for (pixels per unit of the
// plane), as Fit keeps to: beyond them a drag's plane distances run away.
constexpr float kLeastScale = 1e-3f, kMostScale = 1e7f;
// The largest size of a value the window sends: far beyond what a field
// of the table shows (the program keeps a value to its field).
constexpr float kLargestValue = 1e6f;
// What one press of the keys does to the chosen map.
constexpr float kMoveStep = 0.01f;
constexpr double kTurnStep = 5 * 3.14159265358979323846 / 180;
constexpr double kScaleStep = 1.1;
constexpr float kWeightStep = 0.05f;

size_t At(int map) { return static_cast<size_t>(map - 1); }

struct Plane {
  double x, y;
};

// The plane point under screen pixel `at`, and back.
Plane ToPlane(const MapsShown& m, ScreenPoint at) { return {(at.x - m.ox) / m.rx, (m.oy - at.y) / m.ry}; }
ScreenPoint ToScreen(const MapsShown& m, Plane p) { return {m.ox + p.x * m.rx, m.oy - p.y * m.ry}; }

double Distance(ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The columns of map `map` multiplied by the complex number (re, im): a
// turn by its angle and a scale by its length, about w(0,0).
std::vector<Edit> Turned(const MapsShown& m, int map, double re, double im) {
  const size_t i = At(map);
  const auto turn = [&](float x, float y, float& outX, float& outY) {
    outX = static_cast<float>(re * x - im * y);
    outY = static_cast<float>(im * x + re * y);
  };
  Edit first{.kind = EditKind::kColumnX, .item = static_cast<uint8_t>(map)};
  Edit second{.kind = EditKind::kColumnY, .item = static_cast<uint8_t>(map), .joined = true};
  turn(m.a[i], m.c[i], first.x, first.y);
  turn(m.b[i], m.d[i], second.x, second.y);
  return {first, second};
}

// The value a field of a map shows, kSet's order (A B C D P Q).
float FieldOf(const MapsShown& m, int map, int field) {
  const size_t i = At(map);
  const float values[] = {m.a[i], m.b[i], m.c[i], m.d[i], m.p[i], m.q[i]};
  return values[field];
}

// The value the program keeps of `sent` when it takes it as it is: three decimals.
float Snapped(float sent) {
  if (!std::isfinite(sent) || std::fabs(sent) >= 8388608.0f) return sent;
  return static_cast<float>(std::round(static_cast<double>(sent) * 1000.0) / 1000.0);
}

}  // namespace

bool InDrawingArea(ScreenPoint at) {
  return at.x >= kAreaLeft && at.x < kAreaRight + 1 && at.y >= kAreaTop && at.y < kAreaBottom + 1;
}

namespace {

// Where a press lands on map `map`, at `at`: its (u, v) with at = w(u, v),
// and the map's area in screen pixels; nothing for a flat map.
struct OnMap {
  double u, v, area;
  bool Inside() const { return u >= 0 && u <= 1 && v >= 0 && v <= 1; }
};
std::optional<OnMap> Locate(const MapsShown& m, int map, ScreenPoint at) {
  const size_t i = At(map);
  const ScreenPoint origin = ToScreen(m, {m.p[i], m.q[i]});
  const double e1x = m.a[i] * m.rx, e1y = -m.c[i] * m.ry, e2x = m.b[i] * m.rx, e2y = -m.d[i] * m.ry;
  const double det = e1x * e2y - e1y * e2x;
  if (!(std::fabs(det) >= 1)) return std::nullopt;  // a flat map: only its handles take it
  const double dx = at.x - origin.x, dy = at.y - origin.y;
  return OnMap{(dx * e2y - dy * e2x) / det, (e1x * dy - e1y * dx) / det, std::fabs(det)};
}

// A handle's reach on a map of `area` pixels: a disc of radius r about a
// corner covers at most pi r^2 / 2 of the inside, kept to a third of it.
double HandleReach(const std::optional<OnMap>& on) {
  if (!on) return kHandleReach;
  return std::min(kHandleReach, std::sqrt(2 * on->area / (3 * 3.14159265358979323846)));
}

}  // namespace

MapPart PartAt(const MapsShown& m, int chosen, ScreenPoint at) {
  if (!m.editable || m.count < 1) return {};
  std::vector<int> order{chosen};
  for (int map = m.count; map >= 1; --map)
    if (map != chosen) order.push_back(map);
  for (int map : order) {
    const size_t i = At(map);
    const std::optional<OnMap> on = Locate(m, map, at);
    // On a small map the inside wins where a handle would reach over it.
    if (on && on->Inside() && HandleReach(on) < kHandleReach) continue;
    const double reach = HandleReach(on);
    const Plane o{m.p[i], m.q[i]};
    if (Distance(at, ToScreen(m, {o.x + m.a[i], o.y + m.c[i]})) <= reach) return {MapPart::kFirstColumn, map};
    if (Distance(at, ToScreen(m, {o.x + m.b[i], o.y + m.d[i]})) <= reach) return {MapPart::kSecondColumn, map};
  }
  for (int map : order) {
    const std::optional<OnMap> on = Locate(m, map, at);
    if (on && on->Inside()) return {MapPart::kInside, map};
  }
  return {};
}

std::vector<Edit> MapKeyEdits(MapKey key, const MapsShown& m, int chosen) {
  if (!m.editable || chosen < 1 || chosen > m.count) return {};
  const size_t i = At(chosen);
  const auto item = static_cast<uint8_t>(chosen);
  const auto move = [&](float dx, float dy) {
    return std::vector<Edit>{{.kind = EditKind::kMove, .item = item, .x = m.p[i] + dx, .y = m.q[i] + dy}};
  };
  const float weight = m.weighted ? m.weight[i] : 1.0f / static_cast<float>(m.count);
  switch (key) {
    case MapKey::kMoveRight: return move(kMoveStep, 0);
    case MapKey::kMoveLeft: return move(-kMoveStep, 0);
    case MapKey::kMoveUp: return move(0, kMoveStep);
    case MapKey::kMoveDown: return move(0, -kMoveStep);
    case MapKey::kTurnClockwise: return Turned(m, chosen, std::cos(kTurnStep), -std::sin(kTurnStep));
    case MapKey::kTurnCounterClockwise: return Turned(m, chosen, std::cos(kTurnStep), std::sin(kTurnStep));
    case MapKey::kGrow: return Turned(m, chosen, kScaleStep, 0);
    case MapKey::kShrink: return Turned(m, chosen, 1 / kScaleStep, 0);
    case MapKey::kAddCopy: return {{.kind = EditKind::kAdd, .item = item}};
    case MapKey::kRemove: return {{.kind = EditKind::kRemove, .item = item}};
    case MapKey::kWeightUp: return {{.kind = EditKind::kWeight, .item = item, .x = weight + kWeightStep}};
    case MapKey::kWeightDown:
      return {{.kind = EditKind::kWeight, .item = item, .x = std::max(0.0f, weight - kWeightStep)}};
    default: return {};
  }
}

std::optional<ValueBox> TableValueAt(const MapsShown& m, int column, int row) {
  if (!m.editable || row < 3) return std::nullopt;
  const int map = (row + 1) / 4;
  const bool upper = row == 4 * map - 1, lower = row == 4 * map;
  if (map < 1 || map > m.count || !(upper || lower)) return std::nullopt;
  // Columns 1 to 7 hold A and C, 8 to 14 B and D, 15 to 21 P and Q.
  if (column < 1 || column > 21) return std::nullopt;
  const int place = (column - 1) / 7;
  static constexpr int kUpper[] = {0, 1, 4}, kLower[] = {2, 3, 5};
  return ValueBox{map, upper ? kUpper[place] : kLower[place], ""};
}

std::optional<Edit> MapEditor::Checked(Edit edit) {
  const bool numbers = std::isfinite(edit.x) && std::isfinite(edit.y);
  const auto clamp = [](float& value, float least, float most) { value = std::clamp(value, least, most); };
  switch (edit.kind) {
    case EditKind::kSet:
    case EditKind::kMove:
    case EditKind::kColumnX:
    case EditKind::kColumnY:
      if (std::isnan(edit.x) || std::isnan(edit.y)) return std::nullopt;
      clamp(edit.x, -kLargestValue, kLargestValue), clamp(edit.y, -kLargestValue, kLargestValue);
      return edit;
    case EditKind::kWeight:
      if (std::isnan(edit.x)) return std::nullopt;
      clamp(edit.x, 0, 1);
      return edit;
    case EditKind::kPan: return numbers ? std::optional<Edit>(edit) : std::nullopt;
    case EditKind::kZoomIn:
    case EditKind::kZoomOut: {
      if (!numbers) return std::nullopt;
      // Counted from the scale the program showed, with the zooms sent since.
      const float scale = scale_ * (edit.kind == EditKind::kZoomIn ? 2.0f : 0.5f);
      if (!(scale >= kLeastScale && scale <= kMostScale)) return std::nullopt;
      scale_ = scale;
      return edit;
    }
    case EditKind::kFit:
    case EditKind::kUndo:
    case EditKind::kRedo:
      scale_ = std::clamp(scale_, kLeastScale, kMostScale);  // unknown until the program shows it
      return edit;
    default: return edit;
  }
}

void MapEditor::Send(const Edit& edit) {
  if (const std::optional<Edit> checked = Checked(edit)) ready_.push_back(*checked);
}

void MapEditor::Read(const MapsShown& maps, bool editsWaiting) {
  // An edit the program refused because its drawing would run away: the
  // maps stay as they were, and the help layer says which.
  if (maps.editsRefused > maps_.editsRefused) {
    clamped_ = kRunawayMark + std::to_string(maps.refusedMap);
    awaitingCheck_.clear();
  }
  maps_ = maps;
  editsWaiting_ = editsWaiting;
  if (!editsWaiting_ && ready_.empty()) scale_ = maps_.rx;
  if (!maps_.editable) {
    drag_.reset(), dragPending_.clear(), box_.reset(), shownByClick_ = false;
    return;
  }
  chosen_ = std::clamp(chosen_, 1, std::max(1, maps_.count));
  if (!editsWaiting_ && ready_.empty() && dragPending_.empty()) CheckKept();
}

// Says which value the program kept other than it was sent: one clamped to
// what the form takes.
void MapEditor::CheckKept() {
  for (const Edit& edit : awaitingCheck_) {
    if (edit.item < 1 || edit.item > maps_.count) continue;
    const auto check = [&](int field, float sent) {
      const float kept = FieldOf(maps_, edit.item, field);
      if (std::fabs(kept - Snapped(sent)) > 1e-4f * std::max(1.0f, std::fabs(kept)))
        clamped_ = std::string(1, console::kEditFieldLetters[field]) + std::to_string(edit.item);
    };
    switch (edit.kind) {
      case EditKind::kSet: check(edit.field, edit.x); break;
      case EditKind::kMove: check(4, edit.x), check(5, edit.y); break;
      case EditKind::kColumnX: check(0, edit.x), check(2, edit.y); break;
      case EditKind::kColumnY: check(1, edit.x), check(3, edit.y); break;
      default: break;
    }
  }
  awaitingCheck_.clear();
}

bool MapEditor::MapsShownNow() const { return maps_.editable && (shownByKey_ || hovering_ || shownByClick_ || drag_); }

void MapEditor::Moved(ScreenPoint at, bool buttonHeld) {
  // A window that opens under a still pointer hears of it once; only a
  // pointer that moves over the drawing shows the maps.
  if (lastPointer_ && Distance(*lastPointer_, at) > 0) hovering_ = InDrawingArea(at);
  lastPointer_ = at;
  if (!drag_ || !buttonHeld || !maps_.editable) return;
  dragPending_ = DragEdits(at);
}

void MapEditor::Pressed(ScreenPoint at, bool shift, int clicks) {
  lastPointer_ = at;
  box_.reset();
  if (!maps_.editable || !InDrawingArea(at)) return;
  shownByClick_ = true;
  if (clicks >= 2) {
    drag_.reset();
    Send({.kind = EditKind::kZoomIn, .x = static_cast<float>(at.x), .y = static_cast<float>(at.y)});
    return;
  }
  const MapPart part = PartAt(maps_, chosen_, at);
  Drag drag{.from = at, .start = maps_};
  if (part.kind != MapPart::kNone) {
    chosen_ = part.map;
    drag.map = part.map;
    drag.kind = shift                                ? Drag::kTurn
                : part.kind == MapPart::kInside      ? Drag::kMove
                : part.kind == MapPart::kFirstColumn ? Drag::kFirstColumn
                                                     : Drag::kSecondColumn;
  }
  drag_ = drag;
}

// The drag's last move goes to the program even when the one before it
// still waits.
void MapEditor::Released() {
  if (drag_) FlushDrag();
  drag_.reset();
}

void MapEditor::Left() {
  hovering_ = false;
  lastPointer_.reset();
}

void MapEditor::Wheel(ScreenPoint at, int notches) {
  if (!maps_.editable || !InDrawingArea(at) || notches == 0) return;
  const EditKind kind = notches > 0 ? EditKind::kZoomIn : EditKind::kZoomOut;
  for (int n = 0; n < std::abs(notches); ++n)
    Send({.kind = kind, .x = static_cast<float>(at.x), .y = static_cast<float>(at.y)});
}

void MapEditor::Key(MapKey key) {
  if (!maps_.editable) return;
  switch (key) {
    case MapKey::kToggleMaps:
      shownByKey_ = !MapsShownNow();
      if (!shownByKey_) hovering_ = shownByClick_ = false;
      return;
    case MapKey::kNextMap: chosen_ = chosen_ % maps_.count + 1; return;
    case MapKey::kPreviousMap: chosen_ = (chosen_ + maps_.count - 2) % maps_.count + 1; return;
    default: break;
  }
  for (const Edit& edit : MapKeyEdits(key, maps_, chosen_)) Send(edit);
  if (key == MapKey::kAddCopy && maps_.count < 5) chosen_ = maps_.count + 1;
}

void MapEditor::OpenBox(const ValueBox& box) {
  box_ = box;
  if (box.map < 1 || box.map > maps_.count) return;
  // The table's own number format, in the field's width; a weight as its label shows it.
  static constexpr int kFieldWidth[] = {kFirstColumnWidth, kOtherColumnWidth, kFirstColumnWidth,
                                        kOtherColumnWidth, kOtherColumnWidth, kOtherColumnWidth};  // A B C D P Q
  const std::string shown =
      box.field < 0
          ? console::FormatSingle(maps_.weighted ? maps_.weight[At(box.map)] : 1.0f / static_cast<float>(maps_.count))
          : console::FormatSingleInField(FieldOf(maps_, box.map, box.field), kFieldWidth[box.field]);
  const size_t first = shown.find_first_not_of(' '), last = shown.find_last_not_of(' ');
  box_->typed = first == std::string::npos ? "" : shown.substr(first, last - first + 1);
  box_->asShown = true;
}

void MapEditor::TypeInBox(const std::string& text) {
  if (!box_) return;
  for (const char c : text) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      continue;
    if (box_->asShown) box_->typed.clear();  // the first character typed replaces the value shown
    box_->asShown = false;
    if (box_->typed.size() < 12) box_->typed += c;
  }
}

void MapEditor::EraseInBox() {
  if (!box_) return;
  box_->asShown = false;
  if (!box_->typed.empty()) box_->typed.pop_back();
}

void MapEditor::SendBox() {
  if (!box_) return;
  if (box_->asShown) {  // nothing typed: the value stays as it is
    box_.reset();
    return;
  }
  char* end = nullptr;
  const float value = std::strtof(box_->typed.c_str(), &end);
  const bool read = !box_->typed.empty() && end != nullptr && *end == '\0' && std::isfinite(value);
  if (read && maps_.editable) {
    if (box_->field < 0)
      Send({.kind = EditKind::kWeight, .item = static_cast<uint8_t>(box_->map), .x = value});
    else
      Send({.kind = EditKind::kSet,
            .item = static_cast<uint8_t>(box_->map),
            .field = static_cast<uint8_t>(box_->field),
            .x = value});
  }
  box_.reset();
}

std::vector<Edit> MapEditor::DragEdits(ScreenPoint at) {
  Drag& d = *drag_;
  const MapsShown& s = d.start;
  const auto item = static_cast<uint8_t>(d.map);
  if (d.kind == Drag::kPan) {
    // Whole plane pixels, however far the pointer has gone in all.
    const int x = static_cast<int>(std::lround(at.x - d.from.x)), y = static_cast<int>(std::lround(at.y - d.from.y));
    if (x == d.panSentX && y == d.panSentY) return dragPending_;
    return {{.kind = EditKind::kPan, .x = static_cast<float>(x), .y = static_cast<float>(y)}};
  }
  const size_t i = At(d.map);
  const Plane from = ToPlane(s, d.from), to = ToPlane(s, at);
  const auto dx = static_cast<float>(to.x - from.x), dy = static_cast<float>(to.y - from.y);
  switch (d.kind) {
    case Drag::kMove: return {{.kind = EditKind::kMove, .item = item, .x = s.p[i] + dx, .y = s.q[i] + dy}};
    case Drag::kFirstColumn: return {{.kind = EditKind::kColumnX, .item = item, .x = s.a[i] + dx, .y = s.c[i] + dy}};
    case Drag::kSecondColumn: return {{.kind = EditKind::kColumnY, .item = item, .x = s.b[i] + dx, .y = s.d[i] + dy}};
    default: break;
  }
  // A turn and scale: the pointer's way from w(0,0) now over where it set out.
  const double x0 = from.x - s.p[i], y0 = from.y - s.q[i], x1 = to.x - s.p[i], y1 = to.y - s.q[i];
  const double length = x0 * x0 + y0 * y0;
  if (length < 1e-12) return dragPending_;
  return Turned(s, d.map, (x1 * x0 + y1 * y0) / length, (y1 * x0 - x1 * y0) / length);
}

void MapEditor::FlushDrag() {
  if (dragPending_.empty()) return;
  // The first edit of a drag begins its step; every later one joins it.
  for (size_t n = 0; n < dragPending_.size(); ++n) dragPending_[n].joined = n > 0 || drag_->sentAny;
  if (dragPending_.front().kind == EditKind::kPan) {
    // A pan moves by what the drag has not moved yet.
    Edit pan = dragPending_.front();
    const int x = static_cast<int>(pan.x), y = static_cast<int>(pan.y);
    pan.x = static_cast<float>(x - drag_->panSentX), pan.y = static_cast<float>(y - drag_->panSentY);
    drag_->panSentX = x, drag_->panSentY = y;
    Send(pan);
  } else {
    for (const Edit& edit : dragPending_) Send(edit);
  }
  drag_->sentAny = true;
  dragPending_.clear();
}

std::vector<Edit> MapEditor::TakeEdits() {
  if (drag_ && !editsWaiting_) FlushDrag();
  std::vector<Edit> edits = std::move(ready_);
  ready_.clear();
  if (!edits.empty()) {
    clamped_.clear();
    awaitingCheck_.insert(awaitingCheck_.end(), edits.begin(), edits.end());
    editsWaiting_ = true;
  }
  return edits;
}

}  // namespace backends
