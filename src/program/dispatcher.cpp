// The one dispatch loop: runs a state, then the state it names. A
// function-key command (GoTo) or an arithmetic error abandons the running
// state wherever it is; only the globals carry over.
#include "console/console.h"
#include "program/arithmetic.h"
#include "program/globals.h"
#include "program/states.h"
#include "program/words.h"

namespace {

State Run(State state) {
  switch (state) {
    case State::kStartUp: return StartUp();
    case State::kMainMenu: return MainMenu();
    case State::kDemoSelection: return RunDemoSelection();
    case State::kCatalogueLoading: return LoadCatalogueEntry();
    case State::kCountPrompt: return CountPrompt();
    case State::kDrawingSetUp: return DrawingSetUp();
    case State::kDrawingSetUpOutlines: return DrawingSetUpOutlines();
    case State::kCoefficientEntry: return CoefficientEntry();
    case State::kCoefficientTable: return CoefficientTable();
    case State::kStartPoint: return StartPoint();
    case State::kKeyHelp: return KeyHelp();
    case State::kDrawing: return Drawing();
    case State::kOverflowRecovery: return OverflowRecovery();
    case State::kFileSelection: return RunFileSelection();
    case State::kFileLoading: return LoadFileEntry();
  }
  return State::kMainMenu;
}

}  // namespace

void RunProgram() {
  State state = State::kStartUp;
  for (;;) {
    try {
      G.state = state;
      G.stateStep = con->StepsTaken();
      state = Run(state);
    } catch (const GoTo& command) {
      state = command.next;
    } catch (const ArithmeticError&) {
      // Also before the renderer has armed the trap for the first time: the
      // recovery is the only sensible answer, ending the program is not.
      state = State::kOverflowRecovery;
    }
  }
}

void RunProgramOn(console::Console& console) {
  struct Unset {
    ~Unset() { con = nullptr; }
  } unset;
  // A back end that opens a moment ends the run and has it start again.
  do {
    G = Globals{};
    con = &console;
    console.SetPhrasebook(&FindWords);
    try {
      RunProgram();
    } catch (const console::RunEnded&) {
    }
  } while (console.BeginRequestedRestart());
}
