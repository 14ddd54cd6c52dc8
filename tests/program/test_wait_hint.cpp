// What the program tells a back end it waits for, at each screen that waits
// for a key: the bar of keys on the web page offers keys from it.
#include "support/program_fixture.h"

namespace {

using console::Awaited;

// One map x' = 2x, y' = 2y from (1, 1): the points run away at once.
constexpr const char* kRunaway = "21<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>";

struct Wait {
  const char* keys;
  Awaited awaited;
};

TEST(WaitHint, EachWaitingScreenSaysWhatItTakes) {
  const Wait waits[] = {
      {"", Awaited::kChoice},          {"3", Awaited::kChoice}, {"1", Awaited::kGridMove},
      {"1<Return>", Awaited::kAnswer}, {"2", Awaited::kAnswer}, {kRunaway, Awaited::kAnyKey},
  };
  for (const Wait& wait : waits) {
    ProgramRun run(wait.keys);
    EXPECT_EQ(run.console().awaited(), wait.awaited) << wait.keys;
  }
}

// The selection grid's highlight is the text written last, wherever the
// arrows took it.
TEST(WaitHint, TheLastTextIsTheHighlightedItem) {
  const struct {
    const char* keys;
    std::pair<int, int> cell;
  } moves[] = {
      {"1", {5, 7}},
      {"1<Right><Down>", {30, 9}},
      {"1<Right><Right><Right><Down><Down><Down><Down><Down><Down><Down><Down>", {55, 21}},
      {"1<Down><Up><Up>", {5, 7}},
  };
  for (const auto& move : moves) EXPECT_EQ(ProgramRun(move.keys).console().LastTextAt(), move.cell) << move.keys;
}

TEST(WaitHint, TheFunctionKeysAreArmedOnlyOnceTheDrawingStarts) {
  ProgramRun menu("");
  ProgramRun drawing("1<Return>0,0<Return>", 1000);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(menu.console().FunctionKeyArmed(n)) << n;
    EXPECT_TRUE(drawing.console().FunctionKeyArmed(n)) << n;
  }
}

}  // namespace
