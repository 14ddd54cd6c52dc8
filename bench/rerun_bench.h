// Re-running a recording with every step run again, timed: what a moment
// whose short run parts from its recording costs to check, and an exact
// link to open (the figure of app/rerun_bound.h).
#pragma once

#include <cstdint>
#include <string>

struct RerunTiming {
  int64_t steps = 0;  // the steps re-run: the moment's
  double cpuSeconds = 0;
};

// A moment `steps` steps into the drawing `keys` start, then a fresh run
// that re-runs every one of them to it and checks it there; nothing is
// timed but that run.
RerunTiming TimeRerun(const std::string& keys, int64_t steps);
