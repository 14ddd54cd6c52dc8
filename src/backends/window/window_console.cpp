#include "backends/window/window_console.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "backends/window/help_layer.h"

namespace backends {
namespace {

constexpr int kWaitTimeoutMs = 10;  // longest sleep of a program waiting for a key

}  // namespace

WindowConsole::WindowConsole(const WindowOptions& options, PictureText pictureText)
    : PacedConsole(options.rate),
      window_(options.scale, options.fullscreen, options.wholeZoom),
      servicePace_(window_.RefreshInterval()),
      saveDir_(options.saveDir),
      pictureText_(std::move(pictureText)),
      ctrlP_(options.ctrlP),
      titleStatus_(options.titleStatus),
      exportSet_(options.exportSet),
      openDropped_(options.openDropped),
      asks_(options.asks),
      helpShown_(options.helpLayer),
      mapsReader_(options.maps) {
  ShowIn(options.language);
  // The first picture costs the most (the server sets up the window's
  // pixels); it is the blank screen, shown before the program starts.
  mustRedraw_ = !window_.Redraw(screen());
  lastServiceEnd_ = Clock::now();
}

// --- The program waits for a key ---

int WindowConsole::NextKey() {
  // The program ran since the last frame if it was served events or given
  // a key since the last wait.
  if (Busy() || lastCallGaveKey_) screenMayHaveChanged_ = true;
  waitedSinceService_ = true;
  RestoreTitleWhenDue(Clock::now());
  Pump(Clock::now());
  if (quit_) throw console::RunEnded{};
  if (!KeyWaiting()) {
    // Nothing to do but show what changed and sleep until something happens.
    const Clock::time_point now = Clock::now();
    int timeoutMs = kWaitTimeoutMs;
    if ((screenMayHaveChanged_ || mustRedraw_) && !PresentIfDue(now))
      timeoutMs = std::clamp(MsUntilFrame(now), 1, kWaitTimeoutMs);
    // A large picture goes out with pumps between its bands, which may
    // have brought something already.
    if (!KeyWaiting() && !quit_) WaitThenPump(timeoutMs);
    if (quit_) throw console::RunEnded{};
  }
  if (startOpen_ || dropped_ || rerunWanted_) OpenDropped();
  const int key = TakeTypedKey();
  lastCallGaveKey_ = key != console::kNoKey;
  return key;
}

// --- The program draws ---

int WindowConsole::Service() {
  const Clock::time_point now = Clock::now();
  if (Busy()) {
    stats_.AddBusyTime(now - lastServiceStart_);
    servicePace_.Calibrate(std::chrono::duration<double>(now - lastServiceEnd_).count());
  }
  const bool busy = Busy();
  lastServiceStart_ = now;
  RestoreTitleWhenDue(now);
  Pump(now);
  if (PresentIfDue(now)) {
    if (busy) stats_.BusyFrameShown();
    Pump(Clock::now());  // a key that came while presenting is not kept waiting
  }
  if (quit_) throw console::RunEnded{};
  if (startOpen_ || dropped_ || rerunWanted_) OpenDropped();
  waitedSinceService_ = false;
  lastServiceEnd_ = Clock::now();
  return servicePace_.Checks();
}

// --- Events ---

// Sleeps until an event comes, at most `timeoutMs`, then takes it and
// every other that has arrived.
void WindowConsole::WaitThenPump(int timeoutMs) {
  WindowEvent event;
  stats_.PumpStarts(Clock::now(), Busy());
  const bool got = window_.WaitEvent(timeoutMs, event);
  stats_.PumpEnds();
  if (got) {
    Handle(event);
    Pump(Clock::now());
  }
}

// Takes every event that has arrived.
void WindowConsole::Pump(Clock::time_point now) {
  stats_.PumpStarts(now, Busy());
  window_.PumpEvents();
  if (mapsReader_) editor_.Read(mapsReader_(*this), FunctionKeyPending());
  WindowEvent event;
  while (window_.TakeEvent(event)) Handle(event);
  // A drag gives its latest move once the program has taken the one before.
  for (const console::Edit& edit : editor_.TakeEdits()) {
    PressEdit(edit);
    screenMayHaveChanged_ = true;
  }
  stats_.PumpEnds();
}

void WindowConsole::Handle(const WindowEvent& event) {
  if (opening_) {
    HandleWhileOpening(event);
    return;
  }
  switch (event.kind) {
    case WindowEvent::kClosed: quit_ = true; break;
    case WindowEvent::kNeedsRedraw: mustRedraw_ = true; break;
    case WindowEvent::kText:
      if (editor_.Box()) {
        editor_.TypeInBox(event.text);
        screenMayHaveChanged_ = true;
      } else {
        TypeText(event.text, [this](int key) { TypeKey(key); });
      }
      break;
    case WindowEvent::kPointerMoved:
    case WindowEvent::kPointerPressed:
    case WindowEvent::kPointerReleased:
    case WindowEvent::kPointerLeft:
    case WindowEvent::kWheel: HandlePointer(event); break;
    case WindowEvent::kDropped: dropped_ = event.text; break;
    case WindowEvent::kKey: {
      if (HandleBoxKey(event.press)) break;
      const KeyAction action = keyMap_.Map(event.press);
      switch (action.what) {
        case KeyAction::kQuit: quit_ = true; break;
        case KeyAction::kSave: PressSaveKey(); break;
        case KeyAction::kPoster:
          if (ctrlP_) ctrlP_(*this);
          break;
        case KeyAction::kRerun:
          // Taken at the program's next step, as a drop is.
          rerunWanted_ = rerunnable_.has_value();
          break;
        case KeyAction::kExport:
          // Not a key of the program: nothing is recorded, nothing drawn.
          if (exportSet_) ShowNotice(ExportSetFile(exportSet_(), saveDir_, screen().language));
          break;
        case KeyAction::kToggleFullScreen:
          window_.ToggleFullscreen();
          mustRedraw_ = true;
          break;
        case KeyAction::kSwitchLanguage:
          // The viewer's choice: the screen shows its words in the other
          // language, and the program, its drawing and its keys go on as
          // they were (the press is no key of the program's).
          ShowIn(screen().language == console::Language::kJapanese ? console::Language::kEnglish
                                                                   : console::Language::kJapanese);
          screenMayHaveChanged_ = true;
          shownTitle_.clear();  // the title too, at the next chance
          break;
        case KeyAction::kToggleHelp:
          helpShown_ = !helpShown_;
          screenMayHaveChanged_ = true;
          break;
        case KeyAction::kType:
          TypeKey(action.key);
          if (console::IsFunctionKey(action.key)) screenMayHaveChanged_ = true;
          break;
        case KeyAction::kEdit:
          // The edit keys belong to the drawing: elsewhere they do nothing.
          if (!editor_.Editable()) break;
          if (const auto edit = editor_.Checked(action.edit)) PressEdit(*edit);
          screenMayHaveChanged_ = true;
          break;
        case KeyAction::kMapKey:
          editor_.Key(action.mapKey);
          screenMayHaveChanged_ = true;
          break;
        case KeyAction::kCancel:
        case KeyAction::kNothing: break;
      }
      break;
    }
    case WindowEvent::kOther: break;
  }
}

// --- Frames ---

// Shows a frame if one is due at `now`; whether it did.
bool WindowConsole::PresentIfDue(Clock::time_point now) {
  if (!servicePace_.FrameDue(Seconds(now))) return false;
  Present();
  servicePace_.FrameShown(Seconds(now));
  return true;
}

void WindowConsole::Present() {
  const bool redraw = mustRedraw_;
  mustRedraw_ = false;  // a pump between bands may ask for it again
  window_.SetOverlay(OverlayNow());
  const bool ok = redraw ? window_.Redraw(screen()) : window_.Update(screen(), [this] { Pump(Clock::now()); });
  if (!ok) mustRedraw_ = true;  // a window without a surface gets another try at the next frame
  screenMayHaveChanged_ = false;
  stats_.FrameShown(Clock::now(), editor_.Dragging());
}

// What the screen asks is known only while the program waits for a key;
// while it runs the layer stays as it was until it waits again.
Overlay WindowConsole::OverlayNow() {
  if (!Busy() && asks_) lastAsks_ = asks_(*this);
  Overlay overlay = helpShown_ ? HelpOverlay(lastAsks_, screen().language) : Overlay{};
  AddEditingLayer(editor_, helpShown_, screen().language, overlay);
  if (titleNotice_.Showing() && !note_.empty()) AddNote(note_, overlay);
  shownOverlay_ = overlay;
  return overlay;
}

// --- The pointer ---

ScreenPoint WindowConsole::OnScreen(const WindowEvent& event) const {
  const console::Rect& fitted = window_.Fitted();
  if (fitted.w <= 0 || fitted.h <= 0) return {-1, -1};
  return {(event.x - fitted.x + 0.5) * console::kScreenWidth / fitted.w,
          (event.y - fitted.y + 0.5) * console::kScreenHeight / fitted.h};
}

void WindowConsole::HandlePointer(const WindowEvent& event) {
  const ScreenPoint at = OnScreen(event);
  screenMayHaveChanged_ = true;  // the maps may show or move
  switch (event.kind) {
    case WindowEvent::kPointerMoved: editor_.Moved(at, event.held); break;
    case WindowEvent::kPointerPressed:
      if (!PressOnLabel(at, event.x, event.y)) editor_.Pressed(at, event.shift, event.clicks);
      break;
    case WindowEvent::kPointerReleased: editor_.Released(); break;
    case WindowEvent::kPointerLeft: editor_.Left(); break;
    case WindowEvent::kWheel:
      // Zooms keep whole plane pixels in place, as the keys' do.
      editor_.Wheel({std::floor(at.x), std::floor(at.y)}, event.clicks);
      break;
    default: break;
  }
}

// A press on a value of the table or on a weight label opens the box it
// is typed in.
bool WindowConsole::PressOnLabel(ScreenPoint at, int windowX, int windowY) {
  if (!editor_.Editable() || at.x < 0 || at.y < 0) return false;
  const MapsShown& maps = editor_.Maps();
  if (maps.weighted && editor_.MapsShownNow()) {
    const std::vector<console::Rect> bounds = OverlayBounds(shownOverlay_, window_.Fitted());
    const size_t boxes = shownOverlay_.boxes.size(), labels = static_cast<size_t>(maps.count);
    for (size_t n = 0; n < labels && boxes >= labels; ++n) {
      const console::Rect& r = bounds[boxes - labels + n];
      if (windowX >= r.x && windowX < r.x + r.w && windowY >= r.y && windowY < r.y + r.h) {
        editor_.OpenBox({static_cast<int>(n) + 1, -1, ""});
        return true;
      }
    }
  }
  const auto value =
      TableValueAt(maps, static_cast<int>(at.x) / console::kCellWidth, static_cast<int>(at.y) / console::kCellHeight);
  if (!value) return false;
  editor_.OpenBox(*value);
  return true;
}

// While a value is typed in its box, Return sends it, Escape leaves it and
// Backspace takes back a character.
bool WindowConsole::HandleBoxKey(const KeyPress& press) {
  if (!editor_.Box()) return false;
  switch (press.key) {
    case WindowKey::kReturn: editor_.SendBox(); break;
    case WindowKey::kEscape: editor_.CloseBox(); break;
    case WindowKey::kBackspace: editor_.EraseInBox(); break;
    default: return false;
  }
  screenMayHaveChanged_ = true;
  return true;
}

int WindowConsole::MsUntilFrame(Clock::time_point now) const {
  const double left = std::ceil((servicePace_.NextFrame() - Seconds(now)) * 1000);
  return static_cast<int>(std::clamp(left, -1.0, 1e6));
}

// --- Ctrl+S ---

void WindowConsole::SaveScreen() {
  const SaveOutcome outcome = SavePictureFile(*this, pictureText_, saveDir_, screen().language);
  ShowNotice(outcome.title);
  // Over the screen too, where a full screen shows no title.
  note_ = outcome.note;
  screenMayHaveChanged_ = true;
}

void WindowConsole::RestoreTitleWhenDue(Clock::time_point now) {
  if (titleNotice_.Over(now)) screenMayHaveChanged_ = true;  // the note goes
  if (titleNotice_.Showing()) return;
  // After a save's notice, the title the program asks for, or the plain
  // one; set only when it changes.
  const std::string status = titleStatus_ ? titleStatus_(screen().language) : "";
  const std::string title = status.empty() ? kWindowTitle : std::string(kWindowTitle) + " — " + status;
  if (title == shownTitle_) return;
  window_.SetTitle(title);
  shownTitle_ = title;
}

}  // namespace backends
