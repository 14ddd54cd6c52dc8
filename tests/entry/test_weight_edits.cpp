// Weights changed by hand while drawing: one map's share, even choosing
// again and weights by area, what undo does with them, what they draw and
// what a picture taken after them says and replays.
#include <unistd.h>

#include <array>
#include <string>

#include "app/recipe.h"
#include "picture/png_text.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"

namespace {

const std::string kGasket = "<revision 3>" + DemoKeys(16) + "<points 2000>";
const std::string kFern =
    "<revision 3>" +
    OwnEntry({"0 0 0 0 .16 0", ".85 .04 0 -.04 .85 1.6", ".2 -.26 0 .23 .22 1.6", "-.15 .28 0 .26 .24 .44"}, "0,0");

// Maps 1 to 5's weights; all 0 when the maps are chosen evenly.
using Weights = std::array<float, 5>;
Weights WeightsOf(const Globals& g) { return {g.W[1], g.W[2], g.W[3], g.W[4], g.W[5]}; }

TEST(WeightEdits, EachEditLeavesTheWeightsItSays) {
  struct Case {
    std::string start, edits;
    bool weighted;
    Weights weights;
    size_t steps;  // undo steps the edits made
  };
  const Case cases[] = {
      // The others keep the shares the random digit gave them.
      {kGasket, "<weight 1 0.8>", true, {.8f, .3f, .3f, 0, 0}, 1},
      {kGasket, "<weight 1 0.8><weight 2 0.1><weight 3 0.1>", true, {.8f, .1f, .1f, 0, 0}, 3},
      // Three decimals, and 0 to 1.
      {kGasket, "<weight 2 0.12345>", true, {.4f, .123f, .3f, 0, 0}, 1},
      {kGasket, "<weight 2 1.7><weight 3 -2>", true, {.4f, 1, 0, 0, 0}, 2},
      // No map left to choose: the last is refused.
      {kGasket, "<weight 1 0><weight 2 0><weight 3 0>", true, {0, 0, .3f, 0, 0}, 2},
      {kGasket, "<weight 4 0.5>", false, {}, 0},
      {kGasket, "<weight 1 0.5><even>", false, {}, 2},
      {kGasket, "<even>", false, {}, 0},  // even already: nothing to undo
      // Equal areas share equally; the fern's stem (|det| = 0) keeps its floor.
      {kGasket, "<by-area>", true, {.333f, .333f, .333f, 0, 0}, 1},
      {kFern, "<points 10><by-area>", true, {.01f, .765f, .11f, .115f, 0}, 1},
      // A copy shares its original's weight; the maps left after a removal
      // share out the weight of the one gone, or are chosen evenly once
      // none is left.
      {kGasket, "<weight 1 0.8><add 1>", true, {.4f, .3f, .3f, .4f, 0}, 2},
      {kGasket, "<weight 1 0.8><remove 3>", true, {.727f, .273f, 0, 0, 0}, 2},
      {kGasket, "<weight 2 0><weight 3 0><remove 1>", false, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edits);
    const ProgramRun run(c.start + c.edits, 1);
    EXPECT_EQ(run.G().weighted, c.weighted);
    EXPECT_EQ(WeightsOf(run.G()), c.weights);
    EXPECT_EQ(run.G().undo.size(), c.steps);
  }
}

TEST(WeightEdits, UndoAndRedoTakeWeightsBackAndForth) {
  const std::string edits = "<weight 1 0.8><weight 2 0.1><by-area><even><weight 3 0.5>";
  const ProgramRun before(kGasket, 1);
  const ProgramRun edited(kGasket + edits, 1);
  const ProgramRun undone(kGasket + edits + "<undo><undo><undo><undo><undo>", 1);
  const ProgramRun redone(kGasket + edits + "<undo><undo><undo><undo><undo><redo><redo><redo><redo><redo>", 1);
  EXPECT_FALSE(undone.G().weighted);
  EXPECT_EQ(WeightsOf(undone.G()), WeightsOf(before.G()));
  EXPECT_TRUE(redone.G().weighted);
  EXPECT_EQ(WeightsOf(redone.G()), WeightsOf(edited.G()));
  const ProgramRun twoBack(kGasket + edits + "<undo><undo>", 1);
  EXPECT_TRUE(twoBack.G().weighted);  // back to the weights by area
  EXPECT_EQ(WeightsOf(twoBack.G()), (Weights{.333f, .333f, .333f, 0, 0}));
  // The points start again each time: the undone set draws the even
  // gasket's points exactly.
  const ProgramRun evenAgain(kGasket + "<weight 1 0.8><undo>", 3000);
  const ProgramRun evenFresh(kGasket + "<move 1 0 0>", 3000);
  EXPECT_TRUE(evenAgain.screen().plane == evenFresh.screen().plane);
}

// A gasket weighted .8/.1/.1 gives most points to map 1: after a thousand
// points most lit pixels are its colour, where well under half of the even
// gasket's are.
TEST(WeightEdits, TheWeightedGasketLightsMostlyMapOnesColour) {
  const auto map1Share = [](const std::string& keys) {
    const ProgramRun run(keys, 1000);
    int lit = 0, map1 = 0;  // in the drawing area, right of the table's outlines
    for (int y = 51; y < 399; ++y)
      for (int x = 181; x < 639; ++x) {
        const int colour = run.Pixel(x, y);
        lit += colour == 12 || colour == 10 || colour == 8;
        map1 += colour == 12;
      }
    return static_cast<double>(map1) / lit;
  };
  EXPECT_GT(map1Share(kGasket + "<weight 1 0.8><weight 2 0.1><weight 3 0.1>"), 0.6);
  EXPECT_LT(map1Share(kGasket + "<move 1 0 0>"), 0.45);
  EXPECT_LT(map1Share(kGasket + "<weight 1 0.8><weight 2 0.1><weight 3 0.1><even>"), 0.45);
}

TEST(WeightEdits, APictureTakenAfterThemSaysTheSharesAndReplaysEqual) {
  const ProgramRun run(kGasket + "<weight 1 0.8><weight 2 0.1><weight 3 0.1>", 100);
  std::string description;
  for (const picture::TextChunk& chunk : PictureChunks(run.console()))
    if (chunk.keyword == "Description") description = chunk.text;
  EXPECT_NE(description.find("写像1: A=.5 B=0 P=0 C=0 D=.5 Q=0 p=.8\n"), std::string::npos) << description;
  EXPECT_NE(description.find("写像3: A=.5 B=0 P=.5 C=0 D=.5 Q=0 p=.1\n"), std::string::npos) << description;

  const std::string dir = ::testing::TempDir() + "weight-edits-" + std::to_string(getpid()) + "-";
  const std::string keys = "'" + kGasket + "<weight 1 0.8><by-area><undo><weight 3 0.05><points 4000>'";
  ASSERT_EQ(RunHeadlessCli("--keys " + keys + " --points 0 --png " + dir + "a.png --state " + dir + "a.state"), 0);
  ASSERT_NE(ReadFile(dir + "a.state").find("W(3)=0.05\n"), std::string::npos) << ReadFile(dir + "a.state");
  for (const char* how : {"", " --rerun-keys"}) {
    SCOPED_TRACE(how);
    ASSERT_EQ(RunHeadlessCli("--replay " + dir + "a.png" + how + " --png " + dir + "b.png --state " + dir + "b.state"),
              0);
    EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "b.png"));
    EXPECT_EQ(ReadFile(dir + "a.state"), ReadFile(dir + "b.state"));
  }
}

}  // namespace
