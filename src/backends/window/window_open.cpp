// A picture or a link dropped on the window: taken at the program's next
// step, where ending the session unwinds it as closing the window does.
// What the drop holds is read and checked by the openDropped hook first;
// only a moment found valid replaces the session, and a refusal leaves the
// screen and the drawing as they were, with the reason in the title.
#include <utility>

#include "backends/window/window_console.h"

namespace console {

void WindowConsole::OpenDropped() {
  const std::string dropped = std::move(*dropped_);
  dropped_.reset();
  if (!openDropped_) return;
  // Reading and checking a long drawing takes a moment, with the window
  // still; the title says why.
  window_.SetTitle(std::string(kWindowTitle) + " — 開いています: " + dropped);
  shownTitle_.clear();
  std::string error;
  std::optional<Prelude> prelude = openDropped_(dropped, &error);
  if (!prelude) {
    ShowNotice(std::string(kWindowTitle) + " — 開けませんでした: " + error);
    return;
  }
  ShowNotice(std::string(kWindowTitle) + " — 開きました: " + dropped);
  RequestRestart(std::move(*prelude));
}

void WindowConsole::ShowNotice(const std::string& title) {
  shownTitle_ = title;
  window_.SetTitle(shownTitle_);
  titleNotice_.Shown(Clock::now());
}

// The run went through a prelude (a picture opened) without showing or
// pacing anything: the new screen is shown whole, the time it took is not
// taken for drawing, and --rate's pace starts again.
void WindowConsole::PreludeDone() {
  mustRedraw_ = true;
  screenMayHaveChanged_ = true;
  waitedSinceService_ = true;
  lastServiceEnd_ = Clock::now();
  if (pointPace_) SetPlotBudget(pointPace_->Slice());
}

}  // namespace console
