// A back end that asks the renderer back to its boundary at every service
// (as the browser's does once a frame) sees the same run as one that never
// does: the rounds go on from where they stopped, step for step. And one
// that serves events at every check, so that the renderer tests every
// check of every pass, sees the same run as one that serves them rarely,
// where most passes only count their checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/state_dump.h"
#include "console/key_script.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

class BoundaryAskingConsole : public backends::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  int boundaries = 0;

 protected:
  int Service() override {
    const int interval = HeadlessConsole::Service();
    if (InFastLoop()) WantLoopBoundary();
    return std::min(interval, 997);  // often, and at odd places in a round
  }
  void LoopBoundary() override { ++boundaries; }
};

class EveryCheckConsole : public backends::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;

 protected:
  int Service() override { return std::min(HeadlessConsole::Service(), 1); }
};

struct Outcome {
  std::string text, colours, state;
  console::Screen screen;
  int64_t points, steps;
};

template <class Console>
Outcome RunOn(const std::string& keys, int64_t finalPoints, int* boundaries = nullptr) {
  auto script = console::ParseKeyScript(keys);
  EXPECT_TRUE(script) << Why(script);
  const ProgramRun run(std::make_unique<Console>(std::move(*script), finalPoints));
  if (boundaries != nullptr) *boundaries = static_cast<const BoundaryAskingConsole&>(run.console()).boundaries;
  return {picture::TextDump(run.screen()), picture::ColourDump(run.screen()), StateDump(run.G()), run.screen(),
          run.console().PointsPlotted(),   run.console().StepsTaken()};
}

TEST(LoopBoundary, ARendererAskedBackToItsBoundaryDrawsExactlyAsOneThatIsNot) {
  const std::string gasket = DemoKeys(16);
  const std::string cases[] = {
      gasket,
      gasket + "<points 12345><F2><points 777><F2>",
      gasket + "<points 5000><F1>",
      gasket + "<points 3001><F3>" + kDemo,
      OwnEntry({"2 0 0 0 2 0"}, "1,1"),  // overflow
  };
  for (const std::string& keys : cases) {
    int boundaries = 0;
    const Outcome asked = RunOn<BoundaryAskingConsole>(keys, 300000, &boundaries);
    const Outcome plain = RunOn<backends::HeadlessConsole>(keys, 300000);
    EXPECT_GT(boundaries, 0) << keys;
    EXPECT_EQ(asked.text, plain.text) << keys;
    EXPECT_EQ(asked.colours, plain.colours) << keys;
    EXPECT_EQ(asked.state, plain.state) << keys;
    EXPECT_EQ(asked.points, plain.points) << keys;
    EXPECT_EQ(asked.steps, plain.steps) << keys;
    EXPECT_TRUE(asked.screen.plane == plain.screen.plane) << keys;
  }
}

TEST(ClearPasses, ARendererServedAtEveryCheckDrawsExactlyAsOneServedRarely) {
  const std::string gasket = DemoKeys(16);
  const std::string cases[] = {
      gasket, gasket + "<points 1234><F2><points 77><F2>", DemoKeys(9) + "<points 999><F1>",
      OwnEntry({".5 0 0 0 .5 0", "1.5 0 1 0 1.5 1", "1.9 0 0 0 1.9 0", "2 0 0 0 2 0"},
               "1,1"),  // overflow under one of four maps
  };
  for (const std::string& keys : cases) {
    const Outcome everyCheck = RunOn<EveryCheckConsole>(keys, 20000);
    const Outcome plain = RunOn<backends::HeadlessConsole>(keys, 20000);
    EXPECT_EQ(everyCheck.text, plain.text) << keys;
    EXPECT_EQ(everyCheck.state, plain.state) << keys;
    EXPECT_EQ(everyCheck.points, plain.points) << keys;
    EXPECT_EQ(everyCheck.steps, plain.steps) << keys;
    EXPECT_TRUE(everyCheck.screen.plane == plain.screen.plane) << keys;
  }
}

}  // namespace
