// The headless console's refill (keys chosen one step at a time) and the
// order in which function keys in a row act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_script.h"
#include "support/program_fixture.h"

namespace {

std::vector<console::ScriptItem> Items(const std::string& keys) { return *console::ParseKeyScript(keys); }

struct Fed {
  std::vector<std::string> steps;  // given one per refill, in order
  std::vector<bool> waiting;       // what each refill was told
};

// Runs the program with the steps fed one per refill, after the first hold.
ProgramRun RunFed(Fed& fed) {
  size_t next = 0;
  auto refill = [&fed, next](bool waitingForKey) mutable {
    fed.waiting.push_back(waitingForKey);
    return next < fed.steps.size() ? Items(fed.steps[next++]) : std::vector<console::ScriptItem>{};
  };
  return ProgramRun(std::make_unique<backends::HeadlessConsole>(Items("<points 1>"), 0, refill));
}

TEST(HeadlessRefill, StepsEndingInAHoldRunAsTheWholeScriptWould) {
  // Each step ends in a hold, so the program has taken the step before the
  // next is asked for; that makes the run equal to the concatenated script.
  const std::vector<std::string> cases[] = {
      {"1<points 3>", "<Down><points 2>", "<Return><points 5>", "1<points 1>", ",<points 1>", "2<points 1>",
       "<Return><points 40>", "<F2><points 30>", "<points 7>", "<F3><points 9>", "2<points 1>"},
      {"2<points 1>", "1<points 1>", "<Return><points 1>", "0.5<points 1>", "<Return><points 1>", "<Return><points 1>",
       "<Return><points 1>", "<Return><points 1>", "<Return><points 1>", ".25,1<points 1>", "<Return><points 1>",
       "0<points 1>", "<Return><points 1>", "0,0<points 1>", "<Return><points 100>", "<F1><points 2>", "x<points 1>"},
  };
  for (const auto& steps : cases) {
    Fed fed{steps, {}};
    const ProgramRun stepped = RunFed(fed);

    std::string whole = "<points 1>";
    for (const auto& step : steps) whole += step;
    const ProgramRun scripted(whole, 0);
    EXPECT_EQ(picture::TextDump(stepped.screen()), picture::TextDump(scripted.screen())) << whole;
    EXPECT_EQ(stepped.screen().plane, scripted.screen().plane) << whole;
    EXPECT_EQ(stepped.console().PointsPlotted(), scripted.console().PointsPlotted()) << whole;
    EXPECT_EQ(stepped.G().RX, scripted.G().RX) << whole;
    EXPECT_EQ(stepped.G().X, scripted.G().X) << whole;
    EXPECT_EQ(fed.waiting.size(), steps.size() + 1) << whole;  // one more: the empty answer
  }
}

TEST(HeadlessRefill, TellsWhetherTheProgramWaitsForAKeyOrDraws) {
  Fed fed{{"1<points 1>", "<Return><points 1>", "0,0<points 1>", "<Return><points 20>", "<points 5>", "<F3><points 1>"},
          {}};
  const ProgramRun run = RunFed(fed);
  // Menu, selection, prompt, prompt (typing), drawing, drawing, menu.
  const std::vector<bool> expected = {true, true, true, true, false, false, true};
  EXPECT_EQ(fed.waiting, expected);
  EXPECT_EQ(run.console().PointsPlotted(), 25);
}

TEST(HeadlessScript, FunctionKeysInARowAllActOneAfterTheOther) {
  // They are pressed at once, as typed in the window, and each acts in
  // turn, well before the final points are drawn. More than the console
  // queues wait for room instead of being lost.
  for (const int presses : {3, console::kMaxPendingFunctionKeys + 4}) {
    std::string keys = kDemo + "<points 10>";
    for (int i = 0; i < presses; ++i) keys += "<F2>";
    const ProgramRun run(keys, 10);
    EXPECT_EQ(run.G().RX, 100.0f * static_cast<float>(1 << presses)) << presses;
    EXPECT_EQ(run.G().RY, run.G().RX) << presses;
    EXPECT_LT(run.console().PointsPlotted(), 100) << presses;
  }
}

TEST(HeadlessScript, AHoldAfterAFunctionKeyCountsThePointsDrawnOnceItActs) {
  // F2 pressed while the main menu waits: the hold is not ended by that
  // wait but by the points the drawing plots afterwards.
  const ProgramRun run(kDemo + "<points 10><F3><points 1><F2><points 30>", 0);
  EXPECT_EQ(run.G().RX, 200);
  EXPECT_EQ(run.console().PointsPlotted(), 40);
}

TEST(HeadlessScript, AKeyTypedWhileDrawingEndsTheRunAfterTheFinalPoints) {
  // The drawing never asks for the "a": the run still ends, after the
  // final points, instead of drawing for ever.
  const ProgramRun run(kDemo + "a<F3>", 1000);
  EXPECT_EQ(run.console().PointsPlotted(), 1000);
  EXPECT_EQ(run.G().RX, 100);
}

TEST(HeadlessScript, WithNoFinalPointsTheRunEndsOnceTheScreenHasSettled) {
  // It runs on after the last key until the program waits for a key or is
  // about to plot a point; a function key pressed last acts to its end.
  struct Case {
    std::string keys;
    int row;
    std::string shows;  // found in that row
    int64_t points;     // plotted in the whole run
    float scale;        // RX as the run ends
  };
  const Case cases[] = {
      {"1", 7, "奇妙な蛾", 0, 0},
      {"1<Return>", 0, "(X,Y)=", 0, 100},
      {kDemo, 22, "［ｆ．２］２倍拡大", 0, 100},
      {kDemo + "5", 23, "［ｆ．３］終了", 0, 100},
      {kDemo + "<points 10><F2>", 22, "［ｆ．２］２倍拡大", 10, 200},
      {kDemo + "<points 10><F3>", 10, "２．自分で作る", 10, 100},
  };
  for (const Case& c : cases) {
    const ProgramRun run(c.keys, 0);
    const std::string row = run.Row(c.row);
    EXPECT_NE(row.find(c.shows), std::string::npos) << c.keys << ": " << row;
    EXPECT_EQ(run.console().PointsPlotted(), c.points) << c.keys;
    EXPECT_EQ(run.G().RX, c.scale) << c.keys;
  }
}

}  // namespace

namespace {

// How often the console serves its events over a run: the progress hook
// is called at every service.
int64_t ServicesOver(const std::string& keys) {
  auto headless = std::make_unique<backends::HeadlessConsole>(Items(keys), 0);
  int64_t services = 0;
  headless->SetProgress([&services](int64_t) { ++services; });
  const ProgramRun run(std::move(headless));
  return services;
}

TEST(HeadlessScript, AFunctionKeyBehindAHoldIsNotServedAtEveryStep) {
  // A key behind a hold waits for the hold to end, not for room in the
  // queue: serving every step of the hold made such replays many times
  // slower than the same hold without the key.
  for (const char* after : {"<steps 5000000><F2>", "<points 300000><F2>"}) {
    const int64_t services = ServicesOver(kDemo + after + std::string("<steps 10>"));
    EXPECT_LT(services, 100) << after;
  }
}

}  // namespace
