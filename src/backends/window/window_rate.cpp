// The wait of `ifsdraw --rate N`: once the program has plotted a slice of
// points (see ../paced_console.h), the window waits until the next slice
// is due, showing frames and taking events meanwhile.
#include <algorithm>
#include <cmath>

#include "backends/window/window_console.h"

namespace backends {
namespace {

constexpr int kLongestWaitMs = 10;  // events are taken at least this often

}  // namespace

// A function key (or Ctrl+S) cuts the wait short, so that it is taken at
// once.
void WindowConsole::WaitForSlice(double due) {
  // The point is plotted and its step is over: a picture saved during the
  // wait shows it.
  SetStepFinished(true);
  struct Unfinished {
    WindowConsole& console;
    ~Unfinished() { console.SetStepFinished(false); }
  } unfinished{*this};
  for (;;) {
    const Clock::time_point now = Clock::now();
    RestoreTitleWhenDue(now);
    if (PresentIfDue(now)) stats_.BusyFrameShown();
    if (quit_) {
      stats_.AddBusyTime(now - lastServiceStart_);  // the drawing went on until the window closed
      throw console::RunEnded{};
    }
    if (dropped_ || rerunWanted_) OpenDropped();
    const double left = due - Seconds(now);
    if (left <= 0 || FunctionKeyPending()) break;
    const double leftMs = std::floor(left * 1000) + 1;
    WaitThenPump(static_cast<int>(std::clamp(std::min<double>(leftMs, MsUntilFrame(now)), 1.0, 1.0 * kLongestWaitMs)));
  }
  lastServiceEnd_ = Clock::now();  // waiting is not work: the check interval leaves it out
}

}  // namespace backends
