// The program's states and the ways control leaves a running state.
#pragma once

// Saved pictures and links record the running state by its number, so each
// keeps its value for ever: a new state takes the next number and becomes
// kLastState, the highest a moment may hold.
enum class State {
  kStartUp = 0,
  kMainMenu = 1,
  kDemoSelection = 2,
  kCatalogueLoading = 3,
  kCountPrompt = 4,
  kDrawingSetUp = 5,
  kDrawingSetUpOutlines = 6,  // the set-up from its outlines on, where F1 re-enters
  kCoefficientEntry = 7,
  kCoefficientTable = 8,
  kStartPoint = 9,
  kKeyHelp = 10,
  kDrawing = 11,
  kOverflowRecovery = 12,
  kFileSelection = 13,  // the sets of an opened .ifs file, in the demo's grid
  kFileLoading = 14,    // the set taken from it
  kLastState = kFileLoading,
};

// Thrown by a function-key command: abandons the running state and
// continues at `next`. Only the globals survive.
struct GoTo {
  State next;
};

namespace console {
class Console;
}

// Runs the program on `con` until the console ends the run.
void RunProgram();

// Runs the program from a fresh start (globals as at program start) on
// `console` until it ends the run (RunEnded), then leaves `con` unset; a
// run ended to open a moment (Console::RequestRestart) starts again. Every
// back end's program starts this way.
void RunProgramOn(console::Console& console);

// One function per state: each runs its steps and names its successor.
State StartUp();
State MainMenu();
State RunDemoSelection();
State LoadCatalogueEntry();
State CountPrompt();
State DrawingSetUp();
State DrawingSetUpOutlines();
State CoefficientEntry();
State CoefficientTable();
State StartPoint();
State KeyHelp();
State Drawing();
State OverflowRecovery();
State RunFileSelection();
State LoadFileEntry();
