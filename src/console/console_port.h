// The port: what a back end implements so that the program runs on it. The
// console (console.h) calls these hooks from inside its operations; a back
// end derives from Console, which is a ConsolePort, and overrides them.
//
// Writing a back end (backends/template/ is the smallest one; copy it):
// - Implement NextKey, Service and PlotBudgetSpent. Each runs on the
//   program's thread, from inside a console operation; any of them may
//   throw RunEnded to end the run (the user closed the window, a script ran
//   out), which unwinds the program to RunProgramOn.
// - Present the screen from Service (while the program is busy) and from
//   NextKey (while it waits): ComposeScreen, or ComposedPicture, turns the
//   screen model into palette indices, palette.h gives their colours, and
//   ComposedPicture::Changed() the area that changed since the last frame.
//   Nothing else draws: the console's operations only change the model.
// - Hand every key to TypeKey as it arrives: function keys join the ordered
//   queue of commands, the others wait for NextKey, which gives them out
//   with TakeTypedKey. Console's protected part lists what else a back end
//   may use.
// - Start the program with RunProgramOn(console) (program/states.h).
#pragma once

namespace console {

// Thrown when the run is over: the window was closed, or a script ran out.
struct RunEnded {};

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;

 protected:
  virtual int NextKey() = 0;
  // The next key typed, or kNoKey when none came. Called only while the
  // program waits for a key (PollKey, InputValues, which call it again and
  // again, with CheckEvents between), so this is where a waiting program's
  // screen is presented and where a back end may block: briefly, or until
  // something comes when nothing else can happen meanwhile. A back end that
  // types its keys with TypeKey returns TakeTypedKey(), which keeps function
  // keys out and holds ordinary keys back while a function key is pending,
  // so that its command acts first. May throw RunEnded.

  virtual int Service() = 0;
  // Pumps the back end's events (handing keys to TypeKey) and presents the
  // screen when a frame is due. Called from CheckEvents, after as many calls
  // as the last Service returned, and at the next call after
  // PressFunctionKey or ServiceSoon; returns the number of CheckEvents calls
  // after which it wants to be called again (a window measures how many
  // make about a millisecond of drawing). May throw RunEnded.

  virtual void PlotBudgetSpent() = 0;
  // Called by PlotPoint once the points last given to SetPlotBudget have
  // been plotted; a back end that counts no points renews the budget. May
  // throw RunEnded.

  virtual void LoopBoundary() {}
  // Optional. At a fast loop's boundary, after the back end asked for it
  // (WantLoopBoundary). A back end that hands control to its host (the
  // browser's) does so here.

  virtual void PreludeDone() {}
  // Optional. The run has gone through its prelude and arrived: from the
  // next event check on, the back end's own keys follow.

  virtual void SaveScreen() {}
  // Optional. The turn of a PressSaveKey has come, at an event check: the
  // back end saves the screen as it is now (Snapshot::KeysToHere leads
  // there). Must not throw.
};

}  // namespace console
