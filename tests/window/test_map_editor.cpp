// The window's editing by hand without a window: what a press lands on,
// what a drag and the keys send, and that a drag's moves never pile up.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

TEST(MapEditor, OnASmallMapAHandleTakesAtMostAThirdOfItsInsideAndTheInsideWins) {
  for (const float size : {.02f, .04f, .06f, .1f, .3f}) {  // 2 to 30 pixels a side
    MapsShown m = Gasket();
    m.count = 1;
    m.a[0] = m.d[0] = size, m.b[0] = .3f * size;  // a leaning parallelogram
    int inside = 0, handles = 0;
    for (double x = 380; x < 440; x += .25)
      for (double y = 180; y < 240; y += .25) {
        const double u = (x - 395) / (100 * size), v = (225 - y) / (100 * size);
        const double column = u - .3 * v;  // w(column, v) = (x, y)
        if (!(column >= 0 && column <= 1 && v >= 0 && v <= 1)) continue;
        ++inside;
        handles += backends::PartAt(m, 1, {x, y}).kind != MapPart::kInside;
      }
    ASSERT_GT(inside, 0) << size;
    EXPECT_LE(handles * 3, inside) << "a map of " << size * 100 << " pixels a side";
    // Just outside its corner w(1,0) the handle still takes a press.
    EXPECT_EQ(backends::PartAt(m, 1, {395 + 100 * size + .5, 225.5}).kind, MapPart::kFirstColumn) << size;
  }
}

TEST(MapEditor, NothingThatIsNotFiniteIsEverSent) {
  MapsShown m = Gasket();
  MapEditor editor;
  editor.Read(m, false);
  // Zooming out a hundred and fifty times stops where Fit would.
  int zooms = 0;
  for (int n = 0; n < 150; ++n) zooms += editor.Checked({.kind = EditKind::kZoomOut, .x = 400, .y = 200}).has_value();
  EXPECT_EQ(zooms, 16);  // 100 / 2^16 is the last scale above a thousandth
  // A view zoomed out further than that (from a picture made elsewhere): a
  // drag of 21 pixels still moves the map by a finite amount.
  m.rx = m.ry = 1e-30f;
  m.a[0] = m.d[0] = 2e31f;  // 20 pixels a side
  editor.Read(m, false);
  editor.Pressed({405, 215}, false, 1);
  editor.Moved({426, 215}, true);
  editor.Released();
  const std::vector<Edit> dragged = editor.TakeEdits();
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_EQ(dragged[0].kind, EditKind::kMove);
  EXPECT_EQ(dragged[0].x, 1e6f);
  EXPECT_EQ(dragged[0].y, 0);
  // Values out of reach are clamped, and what is not a number is dropped.
  const struct {
    Edit edit;
    std::optional<float> x;
  } cases[] = {
      {{.kind = EditKind::kSet, .item = 1, .x = INFINITY}, 1e6f},
      {{.kind = EditKind::kMove, .item = 1, .x = -INFINITY, .y = 0}, -1e6f},
      {{.kind = EditKind::kColumnX, .item = 1, .x = NAN, .y = 0}, std::nullopt},
      {{.kind = EditKind::kWeight, .item = 1, .x = 7}, 1.0f},
      {{.kind = EditKind::kWeight, .item = 1, .x = -1}, 0.0f},
      {{.kind = EditKind::kPan, .x = NAN, .y = 1}, std::nullopt},
      {{.kind = EditKind::kPan, .x = 3, .y = 1}, 3.0f},
  };
  for (const auto& c : cases) {
    const auto checked = editor.Checked(c.edit);
    ASSERT_EQ(checked.has_value(), c.x.has_value()) << static_cast<int>(c.edit.kind);
    if (checked) {
      EXPECT_EQ(checked->x, *c.x) << static_cast<int>(c.edit.kind);
    }
  }
}

TEST(MapEditor, AValueBoxStartsWithTheTablesOwnTextAndTheFirstKeyReplacesIt) {
  MapsShown m = Gasket();
  m.q[1] = .1f, m.a[2] = 123456.7f;
  m.weighted = true, m.weight[0] = .3f;
  MapEditor editor;
  editor.Read(m, false);
  const struct {
    backends::ValueBox box;
    const char* shown;
  } cases[] = {
      {{1, 0, ""}, ".5"}, {{1, 4, ""}, "0"}, {{2, 5, ""}, ".1"}, {{3, 0, ""}, "123457"}, {{1, -1, ""}, ".3"},
  };
  for (const auto& c : cases) {
    editor.OpenBox(c.box);
    EXPECT_EQ(editor.Box()->typed, c.shown) << c.box.map << " " << c.box.field;
  }
  editor.OpenBox({2, 5, ""});
  editor.SendBox();
  EXPECT_TRUE(editor.TakeEdits().empty()) << "the value as it was: nothing to send";
  editor.OpenBox({2, 5, ""});
  editor.TypeInBox("x.25");
  EXPECT_EQ(editor.Box()->typed, ".25");
  editor.OpenBox({2, 5, ""});
  editor.EraseInBox();
  EXPECT_EQ(editor.Box()->typed, ".");
}

}  // namespace
