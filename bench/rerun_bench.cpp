/*
 * Records a drawing of the key script run for the given steps and takes its moment. It then times
 * only RunToMoment re-running every step back to that moment, on the process's processor clock. A
 * missing moment or a failed re-run aborts.
 */
#include "bench/rerun_bench.h"

#include <cstdlib>
#include <ctime>

#include "app/headless_run.h"
#include "app/moment.h"
#include "app/replay.h"

namespace {

double CpuNow() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

RerunTiming TimeRerun(const std::string& keys, int64_t steps) {
  const auto recorded = RunHeadless(keys + "<steps " + std::to_string(steps) + ">", 0);
  const auto moment = MomentNow(*recorded, false);
  if (!moment) std::abort();
  const double start = CpuNow();
  const auto rerun = RunToMoment(*moment, Return::kRerun, 0);
  RerunTiming timing{moment->endStep, CpuNow() - start};
  if (!rerun) std::abort();  // a recording that does not re-run to itself times nothing
  return timing;
}
