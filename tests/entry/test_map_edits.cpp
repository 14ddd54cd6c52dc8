// Edits by hand while drawing, driven through the headless console: what
// the table shows after each, undo and redo, the view, what scripts of
// revision 2 edit, and scripts of the earlier behaviour that name edits but
// never act on them.
#include <cmath>

#include "console/answer_parser.h"

#include "console/key_script.h"
#include "support/program_fixture.h"

namespace {

const std::string kGasket = "<revision 3>" + DemoKeys(16) + "<points 2000>";
const std::string kFern =
    "<revision 3>" +
    OwnEntry({"0 0 0 0 .16 0", ".85 .04 0 -.04 .85 1.6", ".2 -.26 0 .23 .22 1.6", "-.15 .28 0 .26 .24 .44"}, "0,0");

// The table's rows of the gasket before any edit.
const std::vector<std::string> kGasketTable = {"  .5     0      0",   "  0      .5     0",    "", "",
                                               "  .5     0      .25", "  0      .5     .433", "", "",
                                               "  .5     0      .5",  "  0      .5     0"};

std::vector<std::string> Table(const ProgramRun& run) {
  std::vector<std::string> rows;
  for (int row = 3; row <= 20; ++row) rows.push_back(run.Row(row).substr(0, 22));
  while (!rows.empty() && rows.back().find_first_not_of(' ') == std::string::npos) rows.pop_back();
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

TEST(MapEdits, TheTableShowsEachEditInTheNumberFormat) {
  struct Case {
    std::string edit;
    std::vector<std::pair<int, std::string>> rows;  // (index into the table, row)
    float K;
  };
  const Case cases[] = {
      {"<move 1 0.2 0.1>", {{0, "  .5     0      .2"}, {1, "  0      .5     .1"}}, 3},
      {"<ac 2 0.6 -0.25>", {{4, "  .6     0      .25"}, {5, " -.25    .5     .433"}}, 3},
      {"<bd 3 0.12345 -1.5>", {{8, "  .5     .123   .5"}, {9, "  0     -1.5    0"}}, 3},
      {"<set 1 P 0.6666>", {{0, "  .5     0      .667"}}, 3},
      {"<set 3 Q 150>", {{9, "  0      .5     99.99"}}, 3},      // the last Q stays typeable
      {"<set 2 A 123456789>", {{4, "  999999 0      .25"}}, 3},  // the widest the field shows
      {"<add 3>", {{8, "  .5     0      .5"}, {12, "  .5     0      .6"}, {13, "  0      .5     .1"}}, 4},
      {"<remove 1>", {{0, "  .5     0      .25"}, {4, "  .5     0      .5"}}, 2},
      {"<set 4 A 1>", {{0, "  .5     0      0"}}, 3},  // no map 4: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    const ProgramRun run(kGasket + c.edit, 1);
    const std::vector<std::string> table = Table(run);
    for (const auto& [index, row] : c.rows) {
      ASSERT_LT(static_cast<size_t>(index), table.size());
      EXPECT_EQ(table[static_cast<size_t>(index)], row);
    }
    EXPECT_EQ(run.G().K, c.K);
    if (c.K == 2) {
      EXPECT_EQ(table.size(), 6u);  // map 3's rows are blank
    }
  }
}

// Every value an edit leaves shows in its field as it is and reads back
// as typed: at most three decimals, fewer where the field is too narrow for
// them, and no more whole digits than the field holds beside a sign.
TEST(MapEdits, ValuesAreKeptToWhatTheFieldShowsInFullAndCanBeTyped) {
  struct Case {
    std::string edit;
    int map, field;  // field: 0..5 for A B C D P Q
    float value;
  };
  const Case cases[] = {
      {"<set 1 A -99.999>", 1, 0, -99.999f},  // seven cells
      {"<set 1 B -9.999>", 1, 1, -9.999f},    // six
      {"<set 1 B -12.345>", 1, 1, -12.35f},
      {"<set 1 D 123.4567>", 1, 3, 123.5f},
      {"<set 1 A 12345.678>", 1, 0, 12346},
      {"<set 1 A 123456789>", 1, 0, 999999},
      {"<set 1 C -1234567>", 1, 2, -999999},
      {"<set 1 P 123456>", 1, 4, 99999},
      {"<set 1 D -0.0004>", 1, 3, 0},
      {"<set 1 D 0.0005>", 1, 3, 0.001f},
      {"<set 1 Q 150>", 1, 5, 150},        // not the last map's Q
      {"<set 3 Q 99.995>", 3, 5, 99.99f},  // the last map's stays below 100
      {"<set 3 Q -150.25>", 3, 5, -150.3f},
      {"<move 2 1E+30 -1E+30>", 2, 4, 99999},
      {"<move 2 1E+30 -1E+30>", 2, 5, -99999},
      {"<ac 2 12345.678 1.23456>", 2, 2, 1.235f},
      {"<bd 2 99999.4 -0.5>", 2, 1, 99999},
      {"<move 1 99999 99999><add 1>", 4, 4, 99999},  // the copy is moved no further
  };
  const int widths[] = {7, 6, 7, 6, 6, 6};
  const int columns[] = {1, 8, 1, 8, 15, 15};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit + " field " + std::to_string(c.field));
    const ProgramRun run(kGasket + c.edit, 1);
    const auto at = static_cast<size_t>(c.map);
    const float values[] = {run.G().A[at], run.G().B[at], run.G().C[at], run.G().D[at], run.G().P[at], run.G().Q[at]};
    const float value = values[c.field];
    EXPECT_EQ(value, c.value);
    const int row = 4 * c.map - (c.field == 0 || c.field == 1 || c.field == 4 ? 1 : 0);
    const std::string shown =
        run.Row(row).substr(static_cast<size_t>(columns[c.field]), static_cast<size_t>(widths[c.field]));
    const auto typed = console::ParseAnswer(shown, 1);
    ASSERT_TRUE(typed) << shown;
    EXPECT_EQ(typed->front(), value) << shown;
  }
}

TEST(MapEdits, AnEditStartsTheDrawingAgainFromTheStartPoint) {
  const ProgramRun run(kGasket + "<points 3000><move 1 0.2 0.1>", 1);
  int points = 0;  // the earlier points are gone: one point so far
  for (int y = 51; y < 399; ++y)
    for (int x = 181; x < 639; ++x) points += run.Pixel(x, y) > 1;
  EXPECT_LE(points, 1);
  EXPECT_EQ(run.Pixel(180, 50), 1);  // the frame
  EXPECT_EQ(run.Pixel(0, 50), 12);   // map 1's outline
  EXPECT_EQ(run.Row(22), "［ｆ．２］２倍拡大");
  EXPECT_EQ(run.G().P[1], 0.2f);
  EXPECT_EQ(run.G().Q[1], 0.1f);
}

TEST(MapEdits, UndoRestoresExactlyAndRedoGoesForwardAgain) {
  const std::string edits =
      "<move 1 0.2 0.1><ac 2 0.6 -0.25><bd 3 0.1 0.9><set 1 A 0.7><add 2><remove 1><zoom-in 300 300>"
      "<pan 12 -7><zoom-out 200 100><fit>";
  const ProgramRun before(kGasket, 1);
  const ProgramRun edited(kGasket + edits, 1);
  std::string undos, redos;
  for (int i = 0; i < 10; ++i) undos += "<undo>", redos += "<redo>";
  const ProgramRun undone(kGasket + edits + undos + "<undo>", 1);  // one more than there is: ignored
  const ProgramRun redone(kGasket + edits + undos + redos, 1);
  for (const auto* run : {&undone, &redone}) {
    const Globals& want = run == &undone ? before.G() : edited.G();
    const Globals& got = run->G();
    EXPECT_EQ(got.K, want.K);
    for (auto array : {&Globals::A, &Globals::B, &Globals::C, &Globals::D, &Globals::P, &Globals::Q})
      EXPECT_EQ(got.*array, want.*array);
    EXPECT_EQ(got.OX, want.OX);
    EXPECT_EQ(got.OY, want.OY);
    EXPECT_EQ(got.RX, want.RX);
    EXPECT_EQ(got.RY, want.RY);
  }
  EXPECT_EQ(Table(undone), kGasketTable);
  EXPECT_EQ(Table(redone), Table(edited));
  // A new edit after undo forgets what could have been redone.
  const ProgramRun forked(kGasket + "<move 1 0.2 0.1><undo><set 1 A 0.3><redo>", 1);
  EXPECT_EQ(forked.G().A[1], 0.3f);
  EXPECT_EQ(forked.G().P[1], 0.0f);
}

TEST(MapEdits, ADragsJoinedMovesAreOneStepToUndo) {
  const std::string drag = "<move 1 0.1 0><move+ 1 0.2 0.05><ac+ 1 0.4 0.1><bd+ 1 -0.1 0.45>";
  const ProgramRun dragged(kGasket + "<set 2 A 0.4>" + drag, 1);
  EXPECT_EQ(dragged.G().P[1], 0.2f);
  EXPECT_EQ(dragged.G().D[1], 0.45f);
  EXPECT_EQ(dragged.G().undo.size(), 2u);
  const ProgramRun undone(kGasket + "<set 2 A 0.4>" + drag + "<undo>", 1);
  EXPECT_EQ(undone.G().A[2], 0.4f);  // the edit before the drag stays
  EXPECT_EQ(undone.G().P[1], 0.0f);
  EXPECT_EQ(undone.G().A[1], 0.5f);
  EXPECT_EQ(undone.G().D[1], 0.5f);
  const ProgramRun redone(kGasket + "<set 2 A 0.4>" + drag + "<undo><redo>", 1);
  EXPECT_EQ(redone.G().B[1], dragged.G().B[1]);
  EXPECT_EQ(redone.G().P[1], 0.2f);
}

std::string Tabs(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "<Tab>";
  return keys;
}

TEST(MapEdits, AFinishedFormIsOneStepToUndo) {
  // F1 with map 1's A typed anew and every other value kept.
  const std::string retyped = kGasket + "<F1>.3<Return>" + Tabs(17) + ".1,.1<Return><points 100>";
  const ProgramRun typed(retyped, 1);
  EXPECT_EQ(typed.G().A[1], 0.3f);
  EXPECT_EQ(typed.G().undo.size(), 1u);
  const ProgramRun undone(retyped + "<undo>", 1);
  EXPECT_EQ(undone.G().A[1], 0.5f);
  EXPECT_EQ(Table(undone), kGasketTable);
  EXPECT_EQ(undone.G().startX, 0.1f);  // the drawing goes on from the new start point
  const ProgramRun redone(retyped + "<undo><redo>", 1);
  EXPECT_EQ(redone.G().A[1], 0.3f);
  // A new count and its values: undo brings the gasket's three maps back.
  const std::string counted = kGasket + "<F3>2" + OwnEntry({"1 0 0 0 1 0"}, "0,0").substr(1) + "<points 100>";
  const ProgramRun one(counted, 1);
  EXPECT_EQ(one.G().K, 1);
  const ProgramRun three(counted + "<undo>", 1);
  EXPECT_EQ(three.G().K, 3);
  EXPECT_EQ(Table(three), kGasketTable);
  // No step: a form left by F2 before it was finished, and the first set
  // of a run, with no set before it.
  const ProgramRun left(kGasket + "<F1>.3<Return><F2><points 100><undo>", 1);
  EXPECT_EQ(left.G().A[1], 0.3f);
  EXPECT_TRUE(left.G().undo.empty());
  const ProgramRun first("<revision 3>" + OwnEntry({"1 0 0 0 1 0"}, "0,0"), 1);
  EXPECT_TRUE(first.G().undo.empty());
}

// A drag that makes a map run away: the overflow message as any overflow
// shows it, and undo while it waits goes back to drawing the maps before
// the drag.
TEST(MapEdits, UndoAtTheOverflowMessageTakesTheOverflowingEditBack) {
  const std::string drag = kGasket + "<set 2 P 0.3><ac 1 0.6 0><ac+ 1 999999 0><points 100>";
  const ProgramRun overflowed(drag, 1);
  EXPECT_EQ(overflowed.G().state, State::kOverflowRecovery);
  EXPECT_EQ(overflowed.Row(12).substr(30), "det Ａ 1 = 499999.5");
  const ProgramRun undone(drag + "<undo>", 1000);
  EXPECT_EQ(undone.G().state, State::kDrawing);
  EXPECT_EQ(undone.G().A[1], 0.5f);  // the whole drag is taken back
  EXPECT_EQ(undone.G().P[2], 0.3f);  // the edit before it stays
  EXPECT_EQ(undone.Row(0), "初期値を入力して下さい  (X,Y)=0,0" + std::string(7, ' ') + "Ｓ．ギャスケット");
  EXPECT_EQ(undone.Row(10), "");
  EXPECT_EQ(undone.Row(12), "  0      .5     0");  // where the determinants were
  EXPECT_EQ(undone.Row(22), "［ｆ．２］２倍拡大");
  EXPECT_EQ(undone.Pixel(180, 50), 1);  // the frame
  EXPECT_GT(undone.CountPixels(12), 0);
  // Redo goes to the overflow again; any other key leaves for the menu as
  // it always did.
  const ProgramRun again(drag + "<undo><points 100><redo><points 100>", 1);
  EXPECT_EQ(again.G().state, State::kOverflowRecovery);
  const ProgramRun menu(drag + "<redo><move 1 0 0>x", 1);
  EXPECT_EQ(menu.Row(10), kMenuRow);
  // With nothing to undo the message stays.
  const ProgramRun typed("<revision 3>" + OwnEntry({"2 0 0 0 2 0"}, "1,1") + "<points 1000><undo>", 1);
  EXPECT_EQ(typed.G().state, State::kOverflowRecovery);
}

// Recordings of revision 2 are users' data: each edit whose meaning
// changed in revision 3 still draws there what it drew when revision 2 was
// current. The edits revision 2 never recorded (weights, joined moves) act
// in both alike.
TEST(MapEdits, Revision2ScriptsEditAsTheyDidThen) {
  struct Case {
    std::string edits;
    float (*value)(const Globals&);
    float revision2, revision3;
  };
  const std::string retyped = "<F1>.3<Return>" + Tabs(17) + ".1,.1<Return><points 100>";
  const std::string overflowingDrag = "<ac 1 0.6 0><ac+ 1 999999 0><points 100>";
  const std::string overflowingPan = "<pan 0 3E+38><pan 10 3E+38>";
  const Case cases[] = {
      // A value beyond its field: revision 2 only rounded it.
      {"<set 2 A 123456789>", [](const Globals& g) { return g.A[2]; }, 123456792.0f, 999999},
      // A finished form: no undo step in revision 2.
      {retyped + "<undo>", [](const Globals& g) { return g.A[1]; }, 0.3f, 0.5f},
      // A pan that overflows: revision 2 had moved the origin across and
      // kept no step for it.
      {overflowingPan, [](const Globals& g) { return g.OX; }, 405, 395},
      {overflowingPan, [](const Globals& g) { return static_cast<float>(g.undo.size()); }, 1, 2},
      // Undo at the overflow message: revision 2 ignored it.
      {overflowingDrag + "<undo>", [](const Globals& g) { return g.A[1]; }, 999999, 0.5f},
      {overflowingDrag + "<undo>", [](const Globals& g) { return static_cast<float>(g.state); },
       static_cast<float>(State::kOverflowRecovery), static_cast<float>(State::kDrawing)},
      // Shares after a removal: unrounded in revision 2, and a set left
      // with no weight stayed weighted.
      {"<weight 1 0.8><remove 3>", [](const Globals& g) { return g.W[1]; }, 0.8f / (0.8f + 0.3f), 0.727f},
      {"<weight 2 0><weight 3 0><remove 1>", [](const Globals& g) { return g.weighted ? 1.0f : 0.0f; }, 1, 0},
      // Alike in both.
      {"<weight 1 0.8>", [](const Globals& g) { return g.W[1]; }, 0.8f, 0.8f},
      {"<move 1 0.1 0><move+ 1 0.2 0.05><undo>", [](const Globals& g) { return g.P[1]; }, 0, 0},
  };
  const std::string gasket = DemoKeys(16) + "<points 2000>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edits);
    EXPECT_EQ(c.value(ProgramRun("<revision 2>" + gasket + c.edits, 1).G()), c.revision2);
    EXPECT_EQ(c.value(ProgramRun("<revision 3>" + gasket + c.edits, 1).G()), c.revision3);
  }
}

TEST(MapEdits, ZoomKeepsThePointUnderThePointerAndPanMovesTheAxes) {
  const ProgramRun in(kGasket + "<zoom-in 300 300>", 1);
  EXPECT_EQ(in.G().RX, 200);
  EXPECT_EQ(in.G().RY, 200);
  EXPECT_EQ(in.G().OX, 490);  // 300 + (395 - 300)·2
  EXPECT_EQ(in.G().OY, 150);  // 300 + (225 - 300)·2
  const ProgramRun out(kGasket + "<zoom-in 300 300><zoom-out 300 300>", 1);
  EXPECT_EQ(out.G().OX, 395);
  EXPECT_EQ(out.G().RX, 100);
  // The axes go through the origin, and leave the frame with it.
  const ProgramRun panned(kGasket + "<pan 100 -30>", 1);
  EXPECT_EQ(panned.Pixel(495, 60), 1);
  EXPECT_EQ(panned.Pixel(620, 195), 1);
  EXPECT_EQ(panned.Pixel(395, 60), 0);
  const ProgramRun away(kGasket + "<pan 400 300>", 1);
  EXPECT_EQ(away.Pixel(639, 300), 1);  // the frame only
  EXPECT_EQ(away.Pixel(600, 399), 1);
  EXPECT_EQ(away.Pixel(600, 300), 0);
}

TEST(MapEdits, FitFramesTheWholeFern) {
  const ProgramRun plain(kFern, 30000);
  const ProgramRun fitted(kFern + "<fit>", 30000);
  // Outside the frame nothing is drawn; inside, the fern reaches across
  // most of the area's height.
  int top = 400, bottom = -1;
  int outside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 181; x < 640; ++x) {
      const int colour = fitted.Pixel(x, y);
      if (colour == 0 || colour == 1) continue;
      if (x > 638 || y < 51 || y > 398) ++outside;
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(bottom - top, 300);
  EXPECT_GT(fitted.G().RX, 0);
  EXPECT_EQ(fitted.G().RX, fitted.G().RY);
  // Unfitted, the fern runs off the top of the frame.
  EXPECT_LT(plain.G().OY - 9.9f * plain.G().RY, 50);
}

TEST(MapEdits, TheFormTakesTabAndShiftTabKeepingTheValueShown) {
  // One map: A typed, B kept by Tab, P typed, back to P and B by Shift+Tab,
  // B typed over, then Tab twice keeps P and C.
  const std::string keys =
      "<revision 2>21<Return>0.5<Return><Tab>0.25<Return><BackTab><BackTab>0.75<Return><Tab><Tab>0.5<Return>0<Return>";
  const ProgramRun run(keys);
  EXPECT_EQ(run.G().A[1], 0.5f);
  EXPECT_EQ(run.G().B[1], 0.75f);
  EXPECT_EQ(run.G().P[1], 0.25f);
  EXPECT_EQ(run.G().C[1], 0.0f);
  EXPECT_EQ(run.G().D[1], 0.5f);
  EXPECT_EQ(run.Row(0).rfind("初期値を入力して下さい", 0), 0u);  // the form is done
  EXPECT_EQ(Table(run)[0], "  .5     .75    .25");
  // Of the earlier behaviour, Tab is no key of the form.
  const ProgramRun old("21<Return>0.5<Return><Tab>0.25<Return>");
  EXPECT_EQ(old.G().B[1], 0.25f);
}

// Revision 1 never acts on edits: a script of it that holds one would end
// as if it had worked, so it is refused, saying which revision to name.
TEST(MapEdits, ScriptsOfTheEarlierBehaviourThatHoldEditsAreRefused) {
  const std::string gasket = DemoKeys(16) + "<points 2000>";
  for (const std::string edits : {"<move 1 0.2 0.1><zoom-in 300 300>", "<fit>", "<add 1>"}) {
    SCOPED_TRACE(edits);
    const auto parsed = console::ParseKeyScript(gasket + edits);
    ASSERT_TRUE(parsed);
    const auto ignored = console::EditsIgnored(*parsed);
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->code, console::ReasonCode::kEditNeedsRevision);
    EXPECT_NO_THROW(ProgramRun("<revision 4>" + gasket + edits, 10));
  }
}

TEST(MapEdits, EditItemsReadBackAsWritten) {
  const std::string tokens[] = {
      "<set 1 A .123>",   "<set 5 Q -99.999>", "<move 2 .1 -3>", "<ac 1 1E+20 -.5>", "<bd 3 0 0>",
      "<add 4>",          "<remove 2>",        "<undo>",         "<redo>",           "<zoom-in 320.5 200>",
      "<zoom-out 0 399>", "<pan -12 7>",       "<fit>"};
  for (const std::string& token : tokens) {
    SCOPED_TRACE(token);
    const auto items = console::ParseKeyScript("<revision 4>" + token);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ(console::EditToken(items->back().edit), token);
  }
  for (const std::string bad : {"<set 1 E 1>", "<set 0 A 1>", "<move 1 0.5>", "<pan 1 2 3>", "<fit 1>",
                                "<zoom-in 1 nan>", "<move 1 1e39 0>", "<set 1 A 0x10>", "<undo >"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(console::ParseKeyScript("<revision 4>" + bad));
  }
}

}  // namespace
