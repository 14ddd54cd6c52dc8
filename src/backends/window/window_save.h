// Ctrl+S in the window: the screen, with its recipe, goes into a new file
// of the save folder, and the window's title tells for a few seconds where
// it went or why it could not. Nothing stops the program. Ctrl+E does the
// same with the set on screen as a .ifs file.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "backends/picture_saver.h"
#include "backends/window/sdl_window.h"
#include "console/console.h"

namespace backends {

// What became of a save, in the window's language: for the title, and in
// fewer words for the help layer over the screen (where a full screen
// shows it too).
struct SaveOutcome {
  std::string title;
  std::string note;
};

SaveOutcome SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder,
                            console::Language language);
// Saves the screen of `console` into `folder` (empty: the user's pictures
// folder) and tells what became of it, in `language`. A picture that could
// not carry its recipe is not saved: it could not be opened again where it
// was taken.

std::string ExportSetFile(const console::Expected<std::string>& sets, const std::string& folder,
                          console::Language language);
// Saves the text of a .ifs file `sets` into `folder` (empty: the user's
// pictures folder), named as Ctrl+S names pictures but ending in .ifs, and
// returns the title that tells what became of it, or why there was nothing
// to save, in `language`.

// How long the title tells of a save.
class TitleNotice {
 public:
  using Clock = std::chrono::steady_clock;

  void Shown(Clock::time_point now) { until_ = now + kShowFor; }

  bool Showing() const { return until_.has_value(); }

  bool Over(Clock::time_point now) {
    if (!until_ || now < *until_) return false;
    until_.reset();
    return true;
  }
  // Whether the plain title is due again at `now`; true once per notice.

 private:
  static constexpr auto kShowFor = std::chrono::seconds(4);
  std::optional<Clock::time_point> until_;
};

}  // namespace backends
