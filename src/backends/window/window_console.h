// The window back end: an SDL2 window that presents the screen model and
// turns the keyboard into the console's key codes. It holds no program
// logic; the program runs on it exactly as on the headless console.
//
// Where each concern lives:
// - window_console.cpp: waiting for keys, serving events while the program
//   draws, presenting frames (this class);
// - window_rate.cpp: the pace of --rate;
// - window_keys.cpp: what each key does;
// - window_save.cpp: Ctrl+S and Ctrl+E, and the title that tells of them;
// - window_open.cpp: a picture or a link dropped on the window;
// - window_stats.h: the figures of --stats;
// - sdl_window.cpp: the window itself (opening, events, title, full
//   screen, pixels), the one file that speaks SDL;
// - window_picture.cpp: the picture zoomed into the window's pixels;
// - x11_workarounds.cpp: what X11 needs beyond SDL;
// - ../service_pace.h: how often events are served and frames shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backends/paced_console.h"
#include "backends/picture_saver.h"
#include "backends/screen_asks.h"
#include "backends/service_pace.h"
#include "backends/window/map_editor.h"
#include "backends/window/sdl_window.h"
#include "backends/window/window_keys.h"
#include "backends/window/window_save.h"
#include "backends/window/window_stats.h"
#include "console/console.h"
#include "console/expected.h"

namespace backends {

// Thrown out of an opening's progress hook (see OpenTask) when the user
// cancels it (Escape), quits, or drops something else to open instead.
struct OpenAbandoned {};

// A picture or link being checked before the window goes there: the
// prelude that goes to its moment, or the reason it was refused. It calls
// `progress` now and then with how far it has come (0 to 1), which keeps
// the window answering and may throw OpenAbandoned.
using OpenTask = std::function<console::Expected<console::Prelude>(const std::function<void(double)>& progress)>;

// What a drop opens: the task, and the parts of it that were left out
// (entries of a file of sets that cannot be drawn), which the title names
// once it has opened.
struct DropOpening {
  OpenTask task;
  std::vector<console::Reason> leftOut = {};
  // The same check re-running every step, however long it takes: what
  // Ctrl+R asks for after the task was refused as too long to check.
  OpenTask rerun = {};
};

struct WindowOptions {
  int scale = 2;  // whole-number zoom of the 640 x 432 screen at first
  // `scale` was asked for (--scale N): the screen keeps whole-number zooms.
  // Otherwise it takes the largest size the window has, sharply.
  bool wholeZoom = false;
  bool fullscreen = false;
  int64_t rate = 0;     // most points plotted a second; 0: no limit
  std::string saveDir;  // where Ctrl+S saves; empty: the user's pictures folder
  // The language of the screen's words and the title's messages at first;
  // Ctrl+L switches it.
  console::Language language = console::Language::kJapanese;
  // Ctrl+P: what the program makes of it (a poster), called between two of
  // its steps; and the words the title shows meanwhile, asked for at every
  // frame in the window's language ("" for none).
  std::function<void(const console::Console&)> ctrlP;
  std::function<std::string(console::Language)> titleStatus;
  // Ctrl+E: the text of a .ifs file holding the set on screen, or why there
  // is none; called between two of the program's steps. The window saves
  // it beside the pictures of Ctrl+S.
  std::function<console::Expected<std::string>()> exportSet;
  // A file or a text dropped on the window: the task that opens it (see
  // OpenTask). Called between two of the program's steps; the session is
  // replaced only when the task gives a prelude.
  std::function<DropOpening(const std::string& dropped)> openDropped;
  // What the screen asks, read while the program waits, for the help
  // layer over the screen (field names, the formula); Ctrl+H hides and
  // shows the layer, shown at first unless `helpLayer` is false.
  AskReader asks;
  bool helpLayer = true;
  // The maps and the view while the drawing runs, for editing them by hand
  // (map_editor.h); none: the pointer edits nothing.
  MapsReader maps;
};

class WindowConsole : public PacedConsole {
 public:
  WindowConsole(const WindowOptions& options, PictureText pictureText);
  // `pictureText` gives the text chunks (the recipe) of a picture saved
  // with Ctrl+S. Throws NoDisplay when there is no display to open the
  // window on.

  WindowStats Stats() const { return stats_.Figures(PointsPlotted()); }

  void OpenAtStart(std::string name, OpenTask task) { startOpen_ = Opening{std::move(name), std::move(task), {}, {}}; }
  const std::optional<std::string>& StartRefused() const { return startRefused_; }
  // Before the run starts: the picture or link named `name` (from the
  // command line) is opened as the run begins, with the window showing how
  // far it has come. A refusal ends the run; StartRefused() then says why.

 protected:
  int NextKey() override;
  int Service() override;
  void SaveScreen() override;
  void PreludeDone() override;
  double Now() const override { return Seconds(Clock::now()); }
  void WaitForSlice(double due) override;

 private:
  using Clock = std::chrono::steady_clock;

  void WaitThenPump(int timeoutMs);
  void Pump(Clock::time_point now);
  void Handle(const WindowEvent& event);
  void Present();
  Overlay OverlayNow();
  bool PresentIfDue(Clock::time_point now);
  int MsUntilFrame(Clock::time_point now) const;
  void RestoreTitleWhenDue(Clock::time_point now);
  void ShowNotice(const std::string& title);
  struct Opening {
    std::string name;
    OpenTask task;
    std::vector<console::Reason> leftOut;
    OpenTask rerun;
  };
  void OpenDropped();
  void Open(const Opening& opening, bool atStart);
  void OpeningProgress(double done);
  void HandleWhileOpening(const WindowEvent& event);
  void HandlePointer(const WindowEvent& event);
  bool HandleBoxKey(const KeyPress& press);
  ScreenPoint OnScreen(const WindowEvent& event) const;
  bool PressOnLabel(ScreenPoint at, int windowX, int windowY);
  bool Busy() const { return !waitedSinceService_; }

  SdlWindow window_;
  KeyMap keyMap_;
  ServicePace servicePace_;
  StatsRecorder stats_;

  // Ctrl+S, and the title that tells for a while what became of it
  std::string saveDir_;
  PictureText pictureText_;
  TitleNotice titleNotice_;
  std::string note_;  // the same over the screen, while the title tells it
  // Ctrl+P, and the title the program asks for
  std::function<void(const console::Console&)> ctrlP_;
  std::function<std::string(console::Language)> titleStatus_;
  // Ctrl+E
  std::function<console::Expected<std::string>()> exportSet_;
  std::string shownTitle_ = kWindowTitle;
  // A drop waits here for the program's next step, where the session may
  // end; a later drop replaces one not yet taken.
  std::function<DropOpening(const std::string&)> openDropped_;
  std::optional<std::string> dropped_;
  // The last opening refused as too long to check, while Ctrl+R can re-run
  // it, and whether Ctrl+R asked for that.
  std::optional<Opening> rerunnable_;
  bool rerunWanted_ = false;
  // The picture or link of the command line, until the run begins, and why
  // it was refused.
  std::optional<Opening> startOpen_;
  std::optional<std::string> startRefused_;
  // While one is being checked: what the title shows, when the window was
  // last served, and whether the user cancelled it.
  struct OpeningNow {
    std::string name;
    Clock::time_point lastServed;
    bool cancelled = false;
  };
  std::optional<OpeningNow> opening_;

  // The help layer: shown or not, and what the screen asked when the
  // program last waited (kept while it runs).
  AskReader asks_;
  bool helpShown_ = true;
  ScreenAsks lastAsks_;
  // Editing by hand: what the program shows of its maps, read at each pump,
  // and the overlay last shown, whose weight labels take clicks.
  MapsReader mapsReader_;
  MapEditor editor_;
  Overlay shownOverlay_;

  bool quit_ = false;
  bool mustRedraw_ = true;  // the window needs the whole picture, not just what changed
  // Whether the program may have changed the screen since the last frame.
  // A program that only waits for keys changes nothing, so the waiting
  // window composes nothing either.
  bool screenMayHaveChanged_ = true;
  bool lastCallGaveKey_ = false;    // the last NextKey returned a key
  bool waitedSinceService_ = true;  // NextKey ran since the last Service
  Clock::time_point lastServiceStart_{};
  Clock::time_point lastServiceEnd_{};
};

}  // namespace backends
