/*
 * Plans the runs that may take a program back to a moment, cheapest first. The whole plan is
 * bounded by kMostRerunSteps. Shared then gives each run its place in the total steps, so that
 * ShareOf can turn one run's progress into the progress of the whole plan.
 */
#include "app/ways_back.h"

#include <algorithm>
#include <utility>

#include "app/rerun_bound.h"

namespace {

struct Planned {
  console::Prelude prelude;
  Return way;
  int64_t steps;
};

// Runs of 100 and 300 steps make a total of 400, so the first gets before 0 and share 0.25, and
// the second gets before 0.25 and share 0.75.
WaysBack Shared(std::vector<Planned> planned, console::Reason failed) {
  int64_t total = 0;
  for (const Planned& p : planned) total += p.steps;
  WaysBack ways{{}, std::move(failed)};
  int64_t before = 0;
  for (Planned& p : planned) {
    // Taking at least 1 keeps a plan of zero steps from dividing by zero; every share is then 0.
    const double whole = static_cast<double>(std::max<int64_t>(total, 1));
    ways.ways.push_back(
        {std::move(p.prelude), p.way, static_cast<double>(before) / whole, static_cast<double>(p.steps) / whole});
    before += p.steps;
  }
  return ways;
}

}  // namespace

console::Expected<WaysBack> WaysBackTo(const picture::Moment& moment, Return how) {
  const console::Reason elsewhere = console::Refusal(console::ReasonCode::kRerunsElsewhere);
  // A rerun is planned alone and is never checked against the bound.
  if (how == Return::kRerun) {
    console::Prelude every = PreludeTo(moment, Return::kRerun);
    const int64_t steps = console::StepsOfRun(every);
    return Shared({{std::move(every), Return::kRerun, steps}}, elsewhere);
  }
  console::Prelude quick = PreludeTo(moment, how);
  quick.exactStretch = console::kQuickExactStretch;
  const int64_t quickSteps = console::StepsOfRun(quick);
  // When even the quick run is over the bound, the moment is refused outright.
  if (quickSteps > kMostRerunSteps) return CheckTooLong(moment.endStep);
  std::vector<Planned> planned{{std::move(quick), how, quickSteps}};
  int64_t spent = quickSteps;
  console::Prelude longer = PreludeTo(moment, how);
  const int64_t longerSteps = console::StepsOfRun(longer);
  // The same run when no stretch is longer than the quick exact part.
  if (longerSteps != quickSteps && spent + longerSteps <= kMostRerunSteps) {
    planned.push_back({std::move(longer), how, longerSteps});
    spent += longerSteps;
  }
  // A moment found by re-running every step is gone back to by a short
  // run again (see open_moment.cpp): that run is counted too.
  const int64_t everySteps = moment.endStep + quickSteps;
  // The ways planned so far are still returned, with RerunTooLong as the reason given should they
  // all fail.
  if (spent + everySteps > kMostRerunSteps) return Shared(std::move(planned), RerunTooLong(moment.endStep));
  planned.push_back({PreludeTo(moment, Return::kRerun), Return::kRerun, everySteps});
  return Shared(std::move(planned), elsewhere);
}

console::Expected<console::Prelude> KeysRerun(console::Prelude prelude, bool asked) {
  // A run that was asked for passes whatever its length.
  if (!asked && !RerunIsQuick(prelude.endStep)) return CheckTooLong(prelude.endStep);
  return prelude;
}

std::function<void(double)> ShareOf(const WayBack& way, std::function<void(double)> progress) {
  // An empty progress function gives an empty one back.
  if (!progress) return {};
  return [progress = std::move(progress), before = way.before, share = way.share](double done) {
    // With before 0.25 and share 0.75, half of this way done reports 0.625.
    progress(before + share * done);
  };
}
