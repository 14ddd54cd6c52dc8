// A picture or a link dropped on the window, or named on the command line:
// taken at the program's next step, where ending the session unwinds it as
// closing the window does. What it holds is read and checked by its task
// first, which may run for a while: the title shows how far it has come,
// the window keeps answering, and Escape cancels it. Only a moment found
// valid replaces the session; a refusal or a cancel leaves the screen and
// the drawing as they were, with the reason in the title. A file of sets
// opens the same way, on its sets.
#include <string>
#include <utility>

#include "backends/window/window_console.h"
#include "backends/window/window_words.h"

namespace backends {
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

// Whether `reason`, or the reason beneath it, refuses a recording as too
// long to check: re-running every step would open it.
bool TooLongToCheck(const console::Reason& reason) {
  if (reason.code == console::ReasonCode::kCheckTooLong || reason.code == console::ReasonCode::kRerunTooLong)
    return true;
  return reason.cause && TooLongToCheck(*reason.cause);
}

// How often the window is served while an opening is checked: often enough
// that keys and the title answer at once.
constexpr std::chrono::milliseconds kServeOpeningEvery(40);

}  // namespace

// A drop that comes while another is being checked replaces it: the user
// wants the last thing dropped, and nothing waits behind a long check.
void WindowConsole::OpenDropped() {
  if (startOpen_) {
    const Opening opening = std::move(*startOpen_);
    startOpen_.reset();
    Open(opening, true);
  }
  while (dropped_) {
    const std::string dropped = std::move(*dropped_);
    dropped_.reset();
    if (!openDropped_) return;
    DropOpening opening = openDropped_(dropped);
    Open(Opening{dropped, std::move(opening.task), std::move(opening.leftOut), std::move(opening.rerun)}, false);
  }
  if (rerunWanted_ && rerunnable_ && !dropped_) {
    Opening rerun = std::move(*rerunnable_);
    rerunnable_.reset();
    rerun.task = std::move(rerun.rerun);
    Open(rerun, false);
  }
  rerunWanted_ = false;
}

void WindowConsole::Open(const Opening& opening, bool atStart) {
  const console::Language language = screen().language;
  const TitleWords& words = TitleWordsIn(language);
  const std::string title = std::string(kWindowTitle) + std::string(words.opening) + opening.name;
  window_.SetTitle(Shortened(title));
  shownTitle_.clear();
  opening_ = OpeningNow{opening.name, Clock::now()};
  rerunnable_.reset();
  console::Expected<console::Prelude> prelude = console::Refusal(console::ReasonCode::kSystem);
  try {
    prelude = opening.task([this](double done) { OpeningProgress(done); });
  } catch (const OpenAbandoned&) {
    opening_.reset();
    screenMayHaveChanged_ = true;
    if (quit_) throw console::RunEnded{};
    if (!dropped_) ShowNotice(std::string(kWindowTitle) + std::string(words.stopped) + opening.name);
    return;
  }
  opening_.reset();
  // The progress box goes at the next frame.
  screenMayHaveChanged_ = true;
  if (quit_) throw console::RunEnded{};
  if (!prelude) {
    const std::string error = console::English(prelude.reason());
    if (atStart) {
      startRefused_ = error;
      throw console::RunEnded{};
    }
    const bool offered = opening.rerun && TooLongToCheck(prelude.reason());
    if (offered) rerunnable_ = opening;
    ShowNotice(std::string(kWindowTitle) + std::string(words.notOpened) + WordedIn(prelude.reason(), language) +
               (offered ? std::string(words.rerunOffer) : ""));
    return;
  }
  std::string leftOut;
  for (const console::Reason& reason : opening.leftOut)
    leftOut += (leftOut.empty() ? std::string(words.leftOut) : "; ") + WordedIn(reason, language);
  ShowNotice(std::string(kWindowTitle) + std::string(words.opened) + opening.name + leftOut);
  RequestRestart(std::move(*prelude));
}

// Between steps of the run that checks the opening: the window is served,
// the title shows how far it has come, and a cancel, a quit or a new drop
// abandons it.
void WindowConsole::OpeningProgress(double done) {
  const Clock::time_point now = Clock::now();
  if (now - opening_->lastServed < kServeOpeningEvery) return;
  opening_->lastServed = now;
  const int percent = static_cast<int>(done * 100);
  const TitleWords& words = TitleWordsIn(screen().language);
  window_.SetTitle(Shortened(std::string(kWindowTitle) + std::string(words.openingShare) + std::to_string(percent) +
                             std::string(words.openingWhat) + opening_->name));
  Pump(now);
  // Over the screen too, where the eyes are: a box with a bar in the
  // middle of the screen.
  window_.SetOverlay(
      Overlay{{OverlayBox{console::Rect{0, 0, console::kScreenWidth, console::kScreenHeight},
                          OverlayBox::kCentred,
                          {std::string(words.progress) + std::to_string(percent) + "%", std::string(words.cancel)},
                          done}}});
  if (mustRedraw_)
    mustRedraw_ = !window_.Redraw(screen());
  else if (!window_.Update(screen(), [] {}))
    mustRedraw_ = true;
  if (quit_ || opening_->cancelled || dropped_) throw OpenAbandoned{};
}

// While an opening is checked the program is not running: keys are not
// typed to it, and Ctrl+S and Ctrl+P wait for it to run again.
void WindowConsole::HandleWhileOpening(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::kClosed: quit_ = true; break;
    case WindowEvent::kNeedsRedraw: mustRedraw_ = true; break;
    case WindowEvent::kDropped: dropped_ = event.text; break;
    case WindowEvent::kKey: {
      const KeyAction action = keyMap_.Map(event.press);
      if (action.what == KeyAction::kQuit) quit_ = true;
      if (action.what == KeyAction::kCancel) opening_->cancelled = true;
      break;
    }
    case WindowEvent::kText:
    case WindowEvent::kPointerMoved:
    case WindowEvent::kPointerPressed:
    case WindowEvent::kPointerReleased:
    case WindowEvent::kPointerLeft:
    case WindowEvent::kWheel:
    case WindowEvent::kOther: break;
  }
}

void WindowConsole::ShowNotice(const std::string& title) {
  note_.clear();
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
  PacedConsole::PreludeDone();
}

}  // namespace backends
