// The headless runner's poster: its options, and the poster of the moment
// the run ends on, written with a progress bar on a terminal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/expected.h"

struct PosterRequest {
  std::string output;         // --poster FILE; empty: no poster
  std::string settingsWords;  // the settings the options give, as a poster's text says them
  int threads = 0;
  uint64_t memoryCap = 0;
  bool quiet = false;
};

console::Expected<bool> TakePosterOption(const std::string& arg, int argc, char** argv, int& i, PosterRequest& request);
// Takes the option `arg` (and its value, argv[i + 1], moving i on) when it
// is one of the poster's: whether it was, or the reason it is refused.

int WritePoster(const console::Console& run, const PosterRequest& request,
                const std::optional<std::string>& pictureSettings);
// Writes the poster of the moment `run` ended on. `pictureSettings` are
// those of the replayed picture, if it was a poster: the options go over
// them. The exit status: 0, 1 when the file cannot be written, 2 when the
// poster is refused.

// The options' lines of the usage text.
extern const char* const kPosterUsage;
