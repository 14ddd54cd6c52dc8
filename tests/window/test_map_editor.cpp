// The window's editing by hand without a window: what a press lands on,
// what a drag and the keys send, and that a drag's moves never pile up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/window/map_editor.h"

namespace {

using backends::MapEditor;
using backends::MapKey;
using backends::MapPart;
using backends::MapsShown;
using backends::ScreenPoint;
using console::Edit;
using console::EditKind;

// The gasket at the start view: map i is x/2 + (P, Q), the origin at pixel
// (395, 225), 100 pixels to 1.
MapsShown Gasket() {
  MapsShown m;
  m.editable = true;
  m.count = 3;
  const float p[] = {0, .25f, .5f}, q[] = {0, .433f, 0};
  for (int i = 0; i < 3; ++i) m.a[i] = m.d[i] = .5f, m.p[i] = p[i], m.q[i] = q[i];
  m.ox = 395, m.oy = 225, m.rx = m.ry = 100;
  return m;
}

TEST(MapEditor, APressLandsOnAHandleBeforeTheInsideAndOnTheChosenMapFirst) {
  const MapsShown m = Gasket();
  const struct {
    const char* what;
    int chosen;
    ScreenPoint at;
    MapPart::Kind kind;
    int map;
  } cases[] = {
      {"inside map 1", 1, {405, 215}, MapPart::kInside, 1},
      {"map 1's w(1,0)", 1, {445, 225}, MapPart::kFirstColumn, 1},
      {"map 1's w(0,1)", 1, {396, 176}, MapPart::kSecondColumn, 1},
      {"inside map 2", 1, {430, 170}, MapPart::kInside, 2},
      // Map 1's w(1,0) is where map 3 begins: a handle goes before an inside.
      {"map 1's w(1,0) on map 3, map 3 chosen", 3, {445, 225}, MapPart::kFirstColumn, 1},
      {"the empty plane", 1, {300, 300}, MapPart::kNone, 0},
  };
  for (const auto& c : cases) {
    const MapPart part = backends::PartAt(m, c.chosen, c.at);
    EXPECT_EQ(part.kind, c.kind) << c.what;
    EXPECT_EQ(part.map, c.map) << c.what;
  }
  MapsShown drawn = m;
  drawn.editable = false;
  EXPECT_EQ(backends::PartAt(drawn, 1, {405, 215}).kind, MapPart::kNone) << "a drawing that takes no edits";
}

// Drags a map from `from` to each of `to`, the program taking every edit
// at once, and returns every edit sent.
std::vector<Edit> Drag(ScreenPoint from, const std::vector<ScreenPoint>& to, bool shift = false) {
  MapEditor editor;
  editor.Read(Gasket(), false);
  editor.Pressed(from, shift, 1);
  std::vector<Edit> sent;
  for (const ScreenPoint& at : to) {
    editor.Moved(at, true);
    for (const Edit& edit : editor.TakeEdits()) sent.push_back(edit);
    editor.Read(Gasket(), false);
  }
  editor.Released();
  for (const Edit& edit : editor.TakeEdits()) sent.push_back(edit);
  return sent;
}

TEST(MapEditor, ADragMovesTheMapOrSetsAColumnAndItsLaterMovesJoinTheFirst) {
  const struct {
    const char* what;
    ScreenPoint from, to;
    EditKind kind;
    float x, y;
  } cases[] = {
      {"inside", {405, 215}, {435, 197}, EditKind::kMove, .3f, .18f},
      {"w(1,0)", {445, 225}, {455, 215}, EditKind::kColumnX, .6f, .1f},
      {"w(0,1)", {395, 175}, {375, 175}, EditKind::kColumnY, -.2f, .5f},
      // Mirror images: w(1,0) dragged past w(0,0).
      {"w(1,0) across w(0,0)", {445, 225}, {345, 225}, EditKind::kColumnX, -.5f, 0},
  };
  for (const auto& c : cases) {
    const ScreenPoint half{(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2};
    const std::vector<Edit> sent = Drag(c.from, {half, c.to});
    ASSERT_EQ(sent.size(), 2u) << c.what;
    EXPECT_FALSE(sent[0].joined) << c.what;
    EXPECT_TRUE(sent[1].joined) << c.what;
    EXPECT_EQ(sent[1].kind, c.kind) << c.what;
    EXPECT_EQ(sent[1].item, 1) << c.what;
    EXPECT_NEAR(sent[1].x, c.x, 1e-4) << c.what;
    EXPECT_NEAR(sent[1].y, c.y, 1e-4) << c.what;
  }
}

TEST(MapEditor, ShiftDragTurnsAndScalesAboutTheMapsCorner) {
  // From w(1,0) a quarter turn counter-clockwise, twice as far out.
  const std::vector<Edit> sent = Drag({445, 225}, {{395, 125}}, true);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, EditKind::kColumnX);
  EXPECT_FALSE(sent[0].joined);
  EXPECT_NEAR(sent[0].x, 0, 1e-5);
  EXPECT_NEAR(sent[0].y, 1, 1e-5);
  EXPECT_EQ(sent[1].kind, EditKind::kColumnY);
  EXPECT_TRUE(sent[1].joined);
  EXPECT_NEAR(sent[1].x, -1, 1e-5);
  EXPECT_NEAR(sent[1].y, 0, 1e-5);
}

TEST(MapEditor, MovesThatComeWhileTheProgramIsBusyGoAsOneAndTheLastIsNeverLost) {
  MapEditor editor;
  editor.Read(Gasket(), false);
  editor.Pressed({405, 215}, false, 1);
  editor.Moved({410, 215}, true);
  ASSERT_EQ(editor.TakeEdits().size(), 1u);
  // The program has not taken that edit yet: the moves wait, the latest kept.
  for (int x = 411; x <= 420; ++x) {
    editor.Read(Gasket(), true);
    editor.Moved({static_cast<double>(x), 215}, true);
    EXPECT_TRUE(editor.TakeEdits().empty());
  }
  editor.Released();
  const std::vector<Edit> last = editor.TakeEdits();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_TRUE(last[0].joined);
  EXPECT_NEAR(last[0].x, .15f, 1e-4);
}

TEST(MapEditor, TheWheelAndADoubleClickZoomAtThePointer) {
  MapEditor editor;
  editor.Read(Gasket(), false);
  editor.Wheel({500, 250}, -1);
  editor.Pressed({400, 100}, false, 2);
  const std::vector<Edit> view = editor.TakeEdits();
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0], (Edit{.kind = EditKind::kZoomOut, .x = 500, .y = 250}));
  EXPECT_EQ(view[1], (Edit{.kind = EditKind::kZoomIn, .x = 400, .y = 100}));
  // Nothing outside the drawing area, nor while nothing is drawn.
  editor.Wheel({100, 100}, 1);
  MapsShown ended = Gasket();
  ended.editable = false;
  editor.Read(ended, false);
  editor.Wheel({500, 250}, 1);
  EXPECT_TRUE(editor.TakeEdits().empty());
}

TEST(MapEditor, APanSendsWholePixelsThatAddUpToTheDrag) {
  MapEditor editor;
  editor.Read(Gasket(), false);
  editor.Pressed({300, 300}, false, 1);
  int x = 0, y = 0;
  for (const ScreenPoint at : {ScreenPoint{310.4, 295}, ScreenPoint{320.2, 290.5}, ScreenPoint{331, 280}}) {
    editor.Moved(at, true);
    for (const Edit& edit : editor.TakeEdits()) x += static_cast<int>(edit.x), y += static_cast<int>(edit.y);
    editor.Read(Gasket(), false);
  }
  EXPECT_EQ(x, 31);
  EXPECT_EQ(y, -20);
}

TEST(MapEditor, KeysActOnTheChosenMap) {
  const MapsShown m = Gasket();
  const auto one = [&](MapKey key) {
    const std::vector<Edit> edits = backends::MapKeyEdits(key, m, 2);
    return edits.empty() ? Edit{} : edits.front();
  };
  EXPECT_EQ(one(MapKey::kMoveRight).kind, EditKind::kMove);
  EXPECT_NEAR(one(MapKey::kMoveRight).x, .26, 1e-6);
  EXPECT_NEAR(one(MapKey::kMoveDown).y, .423, 1e-6);
  EXPECT_EQ(one(MapKey::kAddCopy), (Edit{.kind = EditKind::kAdd, .item = 2}));
  EXPECT_EQ(one(MapKey::kRemove), (Edit{.kind = EditKind::kRemove, .item = 2}));
  // Unweighted maps share evenly: a third each.
  EXPECT_NEAR(one(MapKey::kWeightUp).x, 1.0f / 3 + .05f, 1e-6);
  const std::vector<Edit> turned = backends::MapKeyEdits(MapKey::kTurnClockwise, m, 2);
  ASSERT_EQ(turned.size(), 2u);
  const double angle = 5 * M_PI / 180;
  EXPECT_NEAR(turned[0].x, .5 * std::cos(angle), 1e-6);
  EXPECT_NEAR(turned[0].y, -.5 * std::sin(angle), 1e-6);
  EXPECT_TRUE(turned[1].joined);
  const std::vector<Edit> grown = backends::MapKeyEdits(MapKey::kGrow, m, 2);
  EXPECT_NEAR(grown[1].y, .55, 1e-6);
}

TEST(MapEditor, AClickOnTheTableOpensItsValueAndReturnSendsIt) {
  const MapsShown m = Gasket();
  const struct {
    int column, row;
    int map, field;  // field -1: no value there
  } cases[] = {
      {1, 3, 1, 0},   {9, 3, 1, 1},  {16, 3, 1, 4}, {3, 4, 1, 2},
      {12, 4, 1, 3},  {20, 8, 2, 5}, {1, 5, 0, -1},  // between two maps
      {3, 15, 0, -1},                                // a fourth map the set does not have
      {30, 3, 0, -1},                                // beyond the table
  };
  for (const auto& c : cases) {
    const auto box = backends::TableValueAt(m, c.column, c.row);
    ASSERT_EQ(box.has_value(), c.field >= 0) << c.column << "," << c.row;
    if (!box) continue;
    EXPECT_EQ(box->map, c.map);
    EXPECT_EQ(box->field, c.field);
  }
  MapEditor editor;
  editor.Read(m, false);
  editor.OpenBox(*backends::TableValueAt(m, 16, 7));
  editor.TypeInBox("-.2x5");
  editor.EraseInBox();
  editor.SendBox();
  EXPECT_EQ(editor.TakeEdits(), (std::vector<Edit>{{.kind = EditKind::kSet, .item = 2, .field = 4, .x = -.2f}}));
  editor.OpenBox({1, -1, ""});
  editor.TypeInBox("oops");
  editor.SendBox();
  EXPECT_TRUE(editor.TakeEdits().empty()) << "nothing typed that reads as a number";
}

}  // namespace
