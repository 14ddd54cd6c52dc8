// Ctrl+S in the window: the screen, with its recipe, goes into a new file
// of the save folder, and the window's title tells for a few seconds where
// it went or why it could not. Nothing stops the program.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "backends/picture_saver.h"
#include "backends/window/sdl_window.h"
#include "console/console.h"

namespace backends {

std::string SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder,
                            console::Language language);
// Saves the screen of `console` into `folder` (empty: the user's pictures
// folder) and returns the title that tells what became of it, in
// `language`.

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
