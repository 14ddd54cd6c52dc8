// How long re-running every step of a recording takes, and how long the
// program lets it take when nobody asked for it: a moment whose short run
// parts from its recording is re-run in full only when that is quick, so a
// forged moment that claims years of drawing is refused at once.
#pragma once

#include <cstdint>
#include <string>

#include "app/moment.h"

// Steps a second that re-running a recording takes, on the low side. The
// release build re-runs a drawing at 3 to 5 * 10^9 steps a second on a
// 2-core machine under load (an exact link of 1.6 * 10^10 steps opens in
// 3 to 6 s; a drawing of 10^14 steps would take about 13 hours); the
// figure is below both, so an estimate errs towards refusing.
inline constexpr double kRerunStepsPerSecond = 2e9;

// The longest re-run the program starts by itself. Exact links re-run by
// design (up to kExactLinkSteps) keep opening as they always have.
inline constexpr double kMostRerunSeconds = 8;
inline constexpr int64_t kMostRerunSteps = static_cast<int64_t>(kRerunStepsPerSecond * kMostRerunSeconds);
static_assert(kExactLinkSteps <= kMostRerunSteps);

inline bool RerunIsQuick(int64_t steps) { return steps <= kMostRerunSteps; }

// The refusal of a moment whose short run parted from its recording and
// whose full re-run would be long: how long, and how to ask for it.
console::Reason RerunTooLong(int64_t steps);
