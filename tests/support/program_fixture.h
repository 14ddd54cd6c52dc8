// Runs the real program on the headless console and reads what a user
// would see: the text grid, cell colours, pixels and the globals. Each run
// keeps its own copy of the globals as they were when it ended, so a test
// may start another run before it reads them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "picture/screen_dump.h"
#include "program/globals.h"
#include "support/dump_line.h"
#include "support/key_scripts.h"

// Rows that several screens leave in place.
inline const std::string kMenuRow = std::string(15, ' ') + "１．デモ　　　　　　　　　　２．自分で作る";
inline const std::string kFormHeading = "行列の成分を入力して下さい　　　　　　";

class ProgramRun {
 public:
  // Without `points` the run goes on until the program waits for a key the
  // script does not give; a run that ends in drawing must name its points.
  explicit ProgramRun(std::string_view keys, int64_t points = INT64_MAX)
      : console_(RunHeadless(keys, points)), globals_(::G) {}
  // The run on a console the test made, e.g. one with a refill.
  explicit ProgramRun(std::unique_ptr<backends::HeadlessConsole> headless)
      : console_(RunHeadless(std::move(headless))), globals_(::G) {}

  const console::Screen& screen() const { return console_->screen(); }
  const backends::HeadlessConsole& console() const { return *console_; }
  // The globals as the run left them.
  const Globals& G() const { return globals_; }

  // Row `row` of the text dump.
  std::string Row(int row) const { return DumpLine(picture::TextDump(screen()), row); }
  // Row `row` of the colour dump.
  std::string Colours(int row) const { return DumpLine(picture::ColourDump(screen()), row); }
  int Pixel(int x, int y) const { return screen().plane[static_cast<size_t>(y * console::kPlaneWidth + x)]; }
  int CountPixels(int colour) const {
    int count = 0;
    for (uint8_t p : screen().plane) count += p == colour;
    return count;
  }

 private:
  std::unique_ptr<backends::HeadlessConsole> console_;
  Globals globals_;
};
