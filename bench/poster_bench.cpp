/*
 * Times the poster's histogram drawing for the moment a key script ends on. A headless run reaches
 * the moment, PosterOfMoment turns it into the poster's input, and MakePlan must give a plan with
 * the thread count asked for. Only DrawHistogram is timed, on both the process's processor clock
 * and the steady wall clock, with the peak resident memory reset just before it.
 */
#include "bench/poster_bench.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "app/headless_run.h"
#include "app/poster_run.h"
#include "poster/plan_internal.h"

namespace {

double CpuNow() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Starts the peak resident memory afresh from what the process holds now.
void ResetPeakResident() {
  // Writing 5 to clear_refs resets the VmHWM peak, so the figure PeakResidentKb reads afterwards
  // covers only the drawing.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

PosterTiming TimePoster(const std::string& keys, int64_t points, int threads, int width) {
  RunHeadless(keys, 0);
  poster::Settings settings;
  settings.width = width;
  settings.points = points;
  settings.threads = threads;
  const auto input = PosterOfMoment(settings);
  if (!input) std::abort();
  std::string error;
  const auto plan = poster::MakePlan(*input, &error);
  // A plan on other threads than asked would time a different figure, so the run aborts instead of
  // reporting it.
  if (!plan || plan->threads != threads) std::abort();
  ResetPeakResident();
  PosterTiming timing;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuNow();
  const poster::DrawnHistogram drawn = poster::DrawHistogram(*input, *plan);
  timing.cpuSeconds = CpuNow() - cpuStart;
  timing.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  timing.peakResidentKb = PeakResidentKb();
  timing.points = plan->points;
  if (!drawn.counters) std::abort();
  return timing;
}
