// How long re-running every step of a recording takes, and how long the
// program lets it take when nobody asked for it: a moment whose short run
// parts from its recording is re-run in full only when that is quick, so a
// forged moment that claims years of drawing is refused at once.
#pragma once

#include <cstdint>
#include <string>

#include "console/expected.h"

// Steps a second that re-running a recording takes, on the low side.
// Measured with `ifsdraw-bench` (its rerun_steps_per_second lines: a
// recording of 4 * 10^9 steps of entries 1, 16 and 9 re-run step by step,
// processor time) on a 2-core machine under load: 3.6 to 3.8 * 10^9 in the
// release build. The page's wasm code re-runs about 1.2 * 10^9 a second
// (the Emscripten headless runner under node, --replay of a link of 10^9
// steps with --rerun-keys). The figure must stay below the slowest
// supported machine's speed, the page's included, so that a re-run the
// program starts by itself does take a few seconds at most; an estimate
// then errs towards refusing.
inline constexpr double kRerunStepsPerSecond = 1e9;

// The most steps the program runs by itself to check a recording it opens:
// every way back to the moment it tries, added up (see app/ways_back.h),
// known before the first starts. 10^9 steps: about a second natively at
// the slowest, a recording whose every stretch ends in an edit (each edit
// draws the screen again and follows its maps for a while), and some 2 s
// in the page. Exact links (up to kExactLinkSteps) are re-run
// by design, not as a check, and keep opening as they always have, with
// progress and a cancel in the window and the page.
inline constexpr double kMostRerunSeconds = 1;
inline constexpr int64_t kMostRerunSteps = static_cast<int64_t>(kRerunStepsPerSecond * kMostRerunSeconds);

inline bool RerunIsQuick(int64_t steps) { return steps <= kMostRerunSteps; }

console::Reason RerunTooLong(int64_t steps);
// The refusal of a moment whose short run parted from its recording and
// whose full re-run would be long: how long, and how to ask for it.

console::Reason CheckTooLong(int64_t steps);
// The refusal, before anything runs, of a recording whose check alone
// would be long: how long re-running all its `steps` takes, and how to ask.
