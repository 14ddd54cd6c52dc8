// From revision 4 on, an edit by hand whose drawing would run away is
// refused: the maps, the view, the drawing and undo stay as they were, no
// overflow message comes, and the faces learn which map it was. Revision 3
// recordings still overflow as they did.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "program/states.h"
#include "support/program_fixture.h"

namespace {

std::string Gasket(int revision) {
  return "<revision " + std::to_string(revision) + ">" + DemoKeys(16) + "<points 2000>";
}

struct Case {
  std::string edits;
  int refusedMap;  // the map of the last edit refused (0: the view)
};

const Case kRunaway[] = {
    {"<set 1 A 4>", 1},
    {"<ac 2 6 0.5>", 2},
    {"<bd 3 0 -8>", 3},
    {"<move 1 0.1 0.1><move+ 1 0.2 0.2><ac+ 1 4 0>", 1},  // a drag that ends running away
    {Repeated("<zoom-in 320 200>", 140), 0},              // the pixels pass what a float holds
};

TEST(RunawayEdits, AreRefusedAndTheWorkStays) {
  const ProgramRun before(Gasket(4), 1);
  for (const Case& c : kRunaway) {
    SCOPED_TRACE(c.edits.substr(0, 40));
    const ProgramRun run(Gasket(4) + "<set 2 P 0.3>" + c.edits + "<points 3000>", 3000);
    EXPECT_EQ(run.G().state, State::kDrawing);
    EXPECT_GE(run.G().editsRefused, 1);
    EXPECT_EQ(run.G().refusedMap, c.refusedMap);
    EXPECT_TRUE(std::isfinite(run.G().RX));
    // The typed edit before stays, and undo takes it back (the view's
    // zooms are more steps than undo keeps).
    EXPECT_FLOAT_EQ(run.G().P[2], 0.3f);
    if (c.refusedMap == 0) continue;
    const ProgramRun undone(Gasket(4) + "<set 2 P 0.3>" + c.edits + "<points 10>" +
                                Repeated("<undo>", static_cast<int>(run.G().undo.size())) + "<points 10>",
                            10);
    EXPECT_EQ(undone.G().A, before.G().A);
    EXPECT_EQ(undone.G().P, before.G().P);
    EXPECT_EQ(undone.G().RX, before.G().RX);
  }
}

// A drag's moves up to the last that stays finite are kept.
TEST(RunawayEdits, ADragStopsAtItsLastFiniteValue) {
  const ProgramRun run(Gasket(4) + "<ac 1 0.6 0><ac+ 1 0.8 0><ac+ 1 5 0><ac+ 1 6 0><points 100>", 100);
  EXPECT_FLOAT_EQ(run.G().A[1], 0.8f);
  EXPECT_EQ(run.G().editsRefused, 2);
  EXPECT_EQ(run.G().undo.size(), 1u);  // the drag is one step
}

TEST(RunawayEdits, OverflowAsTheyDidInRevisionThree) {
  const ProgramRun run(Gasket(3) + "<set 1 A 4><points 100000>", 100000);
  EXPECT_EQ(run.G().state, State::kOverflowRecovery);
  EXPECT_EQ(run.G().editsRefused, 0);
}

// What the seed's own keys cause still overflows: the typed form.
TEST(RunawayEdits, ATypedSetStillOverflows) {
  const ProgramRun run("<revision 4>" + OwnEntry({"2 0 0 0 2 0"}, "1,1") + "<points 100000>", 100000);
  EXPECT_EQ(run.G().state, State::kOverflowRecovery);
}

}  // namespace
