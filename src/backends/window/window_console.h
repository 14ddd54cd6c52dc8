// The window back end: an SDL2 window that presents the screen model and
// turns the keyboard into the console's key codes. It holds no program
// logic; the program runs on it exactly as on the headless console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "picture/png_text.h"

namespace console {

struct WindowOptions {
  int scale = 2;  // whole-number zoom of the 640 x 432 screen
  bool fullscreen = false;
  int64_t rate = 0;     // most points plotted a second; 0: no limit
  std::string saveDir;  // where Ctrl+S saves; empty: the user's pictures folder
  // The text chunks of a picture saved from the run on this console: the
  // program knows what it draws, the console does not.
  std::function<std::vector<TextChunk>(const Console&)> pictureChunks;
  // Ctrl+P: what the program makes of it (a poster), called between two of
  // its steps; and the words the title shows meanwhile, asked for at every
  // frame ("" for none).
  std::function<void(const Console&)> ctrlP;
  std::function<std::string()> titleStatus;
};

// Thrown by the constructor when no window can be opened because there is
// no display to open it on.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How the window kept up, for `ifsdraw --stats`. "Busy" is the time the
// program ran without waiting for a key, which is the drawing.
struct WindowStats {
  double busySeconds = 0;
  int64_t busyFrames = 0;       // frames presented while busy
  double longestPumpGapMs = 0;  // longest time between two event pumps while busy
  int64_t points = 0;           // points plotted in the whole run
};

class WindowConsole : public Console {
 public:
  explicit WindowConsole(const WindowOptions& options);
  ~WindowConsole() override;
  WindowConsole(const WindowConsole&) = delete;
  WindowConsole& operator=(const WindowConsole&) = delete;

  WindowStats Stats() const;

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace console
