// The poster's drawing timed on the moment a key script ends on.
#pragma once

#include <cstdint>
#include <string>

struct PosterTiming {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  long peakResidentKb = -1;  // while drawing and adding up, from a reset
  int64_t points = 0;
};

// Draws `points` points of the poster (3840 wide, density style) of the
// moment `keys` end on, into its histogram, on `threads` threads.
PosterTiming TimePoster(const std::string& keys, int64_t points, int threads, int width = 3840);
