// The runs that may take a fresh program back to a saved moment, cheapest
// first, chosen before any of them starts so that what checking a
// recording costs, all of it, is known and bounded at once: a recording of
// thousands of edits, each followed by a long hold, is refused as soon as
// it is read instead of after minutes of short runs.
#pragma once

#include <functional>
#include <vector>

#include "app/moment.h"
#include "console/prelude.h"

struct WayBack {
  console::Prelude prelude;
  Return way;
  // Its share of the steps of every way planned, and the share of those
  // before it: how far an opening has come while this way runs.
  double before = 0, share = 1;
};

struct WaysBack {
  std::vector<WayBack> ways;
  // Why the moment is refused when every way parts from the recording:
  // the re-run it would take, when that was left out as too long, or that
  // the recording re-runs elsewhere.
  console::Reason failed;
};

console::Expected<WaysBack> WaysBackTo(const picture::Moment& moment, Return how);
// The ways to `moment` when it is gone back to as `how` says, within
// kMostRerunSteps in all: stretches run short by kQuickExactStretch, then,
// should that part from the recording (an overflow that comes later in a
// stretch), by kExactStretch, then every step. kRerun plans every step
// only, whatever it costs: an exact link is re-run by design, and
// --rerun-keys is asked for. Refused with the re-run's length when even
// the first way would take too long. Throws MomentRefused as PreludeTo does.

console::Expected<console::Prelude> KeysRerun(console::Prelude prelude, bool asked);
// A picture of an earlier version, with keys only, is re-run step by
// step: refused with the re-run's length when that is long and was not
// asked for.

std::function<void(double)> ShareOf(const WayBack& way, std::function<void(double)> progress);
// `progress` over all the ways, told how far `way` has come.
