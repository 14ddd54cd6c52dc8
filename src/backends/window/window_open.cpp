// A picture or a link dropped on the window: taken at the program's next
// step, where ending the session unwinds it as closing the window does.
// What the drop holds is read and checked by the openDropped hook first;
// only a moment found valid replaces the session, and a refusal leaves the
// screen and the drawing as they were, with the reason in the title.
#include <string>
#include <utility>

#include "backends/window/window_console.h"

namespace console {
namespace {

// A title cut to what a title bar can show: a long link, or a text dropped
// by mistake, ends at a character's start.
std::string Shortened(std::string title) {
  constexpr size_t kMostBytes = 400;
  if (title.size() <= kMostBytes) return title;
  size_t cut = kMostBytes;
  while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
  return title.substr(0, cut) + "…";
}

}  // namespace

void WindowConsole::OpenDropped() {
  const std::string dropped = std::move(*dropped_);
  dropped_.reset();
  if (!openDropped_) return;
  // Reading and checking a long drawing takes a moment, with the window
  // still; the title says why.
  window_.SetTitle(Shortened(std::string(kWindowTitle) + " — 開いています: " + dropped));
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
  shownTitle_ = Shortened(title);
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
