// ifsdraw-bench: the program's own drawing loop, run headless exactly as a
// user's drawing runs, side by side with the bare arithmetic, for three
// catalogue entries of two, three and five maps, and a recording of each
// re-run step by step.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/headless_run.h"
#include "backends/headless/headless_console.h"
#include "bench/bare_loop.h"
#include "bench/poster_bench.h"
#include "bench/rerun_bench.h"
#include "catalogue/catalogue.h"
#include "program/opened_file.h"
#include "tests/support/key_scripts.h"

namespace {

constexpr int kEntries[] = {1, 16, 9};

struct Options {
  int64_t points = 50'000'000;
  int reps = 5;
  int64_t rerunSteps = 4'000'000'000;
};

// A poster draws this many times the points of the screen's run: enough to
// fill its histogram's working set as a real poster does.
constexpr int64_t kPosterPointsPerScreenPoint = 5;

// Processor time of this process, in seconds: unlike the wall clock it does
// not count the time other programs on a busy machine take from this one.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Peak resident memory of this process in kB, or -1 where unknown.
long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Every pixel the bare loop set must show the same colour on the program's
// screen: the points come last there, over the frame and the outlines.
bool SamePoints(const console::Screen& program, const std::vector<uint8_t>& bare) {
  for (size_t i = 0; i < bare.size(); ++i)
    if (bare[i] != 0 && program.plane[i] != bare[i]) return false;
  return true;
}

bool ParseCount(const char* text, int64_t* out) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value <= 0) return false;
  *out = value;
  return true;
}

// Barnsley's fern with its usual weights, opened as from a .ifs file: the
// program's drawing by weights against the bare weighted loop. Its
// translations are a fifth of the usual ones, so that the fern (two units
// tall instead of ten) stands wholly on the screen, as the catalogue's sets
// do: points off the screen take the program's rare path, which is not
// what this measures.
int TimeWeightedFern(const Options& options, std::vector<uint8_t>& barePlane) {
  OpenedSet fern{"Barnsley fern",
                 {{0, 0, 0, 0.16f, 0, 0, 0.01f},
                  {0.85f, 0.04f, -0.04f, 0.85f, 0, 0.32f, 0.85f},
                  {0.2f, -0.26f, 0.23f, 0.22f, 0, 0.32f, 0.07f},
                  {-0.15f, 0.28f, 0.26f, 0.24f, 0, 0.088f, 0.07f}},
                 true};
  std::vector<double> programTimes, bareTimes;
  for (int rep = 0; rep < options.reps; ++rep) {
    OpenedFileScope opened(OpenedFile{{fern}, 1});
    const double start = CpuSeconds();
    const auto run = RunHeadless("0,0<Return>", options.points);
    programTimes.push_back(CpuSeconds() - start);

    std::fill(barePlane.begin(), barePlane.end(), uint8_t{0});
    const double bareStart = CpuSeconds();
    BareWeightedLoop(fern, options.points, barePlane.data());
    bareTimes.push_back(CpuSeconds() - bareStart);

    if (run->PointsPlotted() != options.points || !SamePoints(run->screen(), barePlane)) {
      std::fprintf(stderr, "ifsdraw-bench: weighted fern: the program and the bare loop drew different points\n");
      return 1;
    }
  }
  const double program = static_cast<double>(options.points) / Median(programTimes) / 1e6;
  const double bare = static_cast<double>(options.points) / Median(bareTimes) / 1e6;
  std::printf("entry=weighted-fern program_mpts=%.1f bare_mpts=%.1f ratio=%.2f\n", program, bare, program / bare);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ifsdraw-bench [--points N] [--reps N] [--rerun-steps N]\n"
               "Times N points (default 50000000) of the program's drawing and of the\n"
               "bare loop for catalogue entries 1, 16 and 9; prints the medians of\n"
               "the repetitions (default 5) in millions of points per second; then\n"
               "5 N points of a 3840-wide density poster of the same moment, on one\n"
               "thread and on every core, against the program's drawing; then a\n"
               "recording of N steps of it (default 4000000000) re-run step by step,\n"
               "in steps a second, and the least of the entries' figures; last, the\n"
               "drawing of Barnsley's fern by its weights against a bare weighted loop.\n");
  return 2;
}

}  // namespace

// A drag on the gasket: map 1 moved again and again, the drawing started
// anew each time, as a pointer's edits come one a frame. The edit's own
// cost (the plane cleared, the table, frame and outlines drawn again) is
// what the drag adds to drawing the same points without it; what is left
// of a 60 Hz frame after it is filled with points.
void TimeDrag(const Options& options) {
  constexpr int kEdits = 200;
  const int64_t pointsPerEdit = std::max<int64_t>(options.points / 200, 1000);
  const std::string gasket = "<revision 2>" + DemoKeys(16);
  std::string drag = gasket;
  for (int i = 0; i < kEdits; ++i)
    drag += "<move 1 " + std::to_string(0.001 * (i % 100)) + " 0><points " + std::to_string(pointsPerEdit) + ">";
  std::vector<double> dragTimes, plainTimes;
  for (int rep = 0; rep < options.reps; ++rep) {
    double start = CpuSeconds();
    RunHeadless(drag, 1);
    dragTimes.push_back(CpuSeconds() - start);
    start = CpuSeconds();
    RunHeadless(gasket, pointsPerEdit * kEdits + 1);
    plainTimes.push_back(CpuSeconds() - start);
  }
  const double drawing = Median(plainTimes);
  const double editSeconds = std::max(Median(dragTimes) - drawing, 0.0) / kEdits;
  const double pointsPerSecond = static_cast<double>(pointsPerEdit * kEdits) / drawing;
  const double frame = 1.0 / 60;
  std::printf("drag edit_us=%.1f first_frame_points=%.0f (in a %.1f ms frame)\n", editSeconds * 1e6,
              std::max(frame - editSeconds, 0.0) * pointsPerSecond, frame * 1e3);
  std::fflush(stdout);
}

// The points drawn in the first frame after an edit: the program drawing
// the gasket (evenly, then by weights), an edit handed to it, and its
// points counted until 16.7 ms of this thread's processor time have passed
// since the edit was handed over. The clock is read between holds of
// kPointsAHold points, a fraction of a frame's.
double FirstFramePoints(const std::string& keys, const std::string& edit) {
  constexpr int64_t kPointsAHold = 20000;
  constexpr double kFrameSeconds = 1.0 / 60;
  const auto threadSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  };
  const std::string hold = "<points " + std::to_string(kPointsAHold) + ">";
  backends::HeadlessConsole* console = nullptr;
  double editAt = -1;
  int64_t pointsAtEdit = 0, pointsInFrame = 0;
  auto refill = [&](bool) -> std::vector<console::ScriptItem> {
    if (editAt < 0) {
      editAt = threadSeconds();
      pointsAtEdit = console->PointsPlotted();
      return *console::ParseKeyScript(edit + hold);
    }
    if (threadSeconds() - editAt < kFrameSeconds) return *console::ParseKeyScript(hold);
    pointsInFrame = console->PointsPlotted() - pointsAtEdit;
    return {};
  };
  auto headless = std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript(keys), 0, refill);
  console = headless.get();
  RunHeadless(std::move(headless));
  return static_cast<double>(pointsInFrame);
}

void TimeFirstFrames(const Options& options) {
  const std::string gasket = "<revision 2>" + DemoKeys(16) + "<points 100000>";
  const std::string weighted = gasket + "<weight 1 0.8><weight 2 0.1><weight 3 0.1><points 100000>";
  const std::pair<const char*, std::string> cases[] = {
      {"gasket", gasket},
      {"weighted-gasket", weighted},
  };
  for (const auto& [name, keys] : cases) {
    std::vector<double> points;
    for (int rep = 0; rep < options.reps; ++rep) points.push_back(FirstFramePoints(keys, "<move 1 0.01 0>"));
    std::printf("first_frame_after_edit set=%s points=%.0f (least %.0f, in 16.7 ms of processor time)\n", name,
                Median(points), *std::min_element(points.begin(), points.end()));
    std::fflush(stdout);
  }
}

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    int64_t value = 0;
    if (i + 1 >= argc || !ParseCount(argv[i + 1], &value)) return Usage();
    if (std::strcmp(argv[i], "--points") == 0) {
      options.points = value;
    } else if (std::strcmp(argv[i], "--rerun-steps") == 0) {
      options.rerunSteps = value;
    } else if (std::strcmp(argv[i], "--reps") == 0 && value <= 1000) {
      options.reps = static_cast<int>(value);
    } else {
      return Usage();
    }
  }

  std::vector<uint8_t> barePlane(console::kPlaneWidth * console::kPlaneHeight);
  double slowestRerun = 0;
  for (const int entry : kEntries) {
    const std::string keys = DemoKeys(entry);
    std::vector<double> programTimes, bareTimes;
    for (int rep = 0; rep < options.reps; ++rep) {
      const double start = CpuSeconds();
      const auto run = RunHeadless(keys, options.points);
      programTimes.push_back(CpuSeconds() - start);

      std::fill(barePlane.begin(), barePlane.end(), uint8_t{0});
      const double bareStart = CpuSeconds();
      BareLoop(kCatalogue[static_cast<size_t>(entry - 1)], options.points, barePlane.data());
      bareTimes.push_back(CpuSeconds() - bareStart);

      if (run->PointsPlotted() != options.points || !SamePoints(run->screen(), barePlane)) {
        std::fprintf(stderr, "ifsdraw-bench: entry %d: the program and the bare loop drew different points\n", entry);
        return 1;
      }
    }
    const double program = static_cast<double>(options.points) / Median(programTimes) / 1e6;
    const double bare = static_cast<double>(options.points) / Median(bareTimes) / 1e6;
    std::printf("entry=%d program_mpts=%.1f bare_mpts=%.1f ratio=%.2f\n", entry, program, bare, program / bare);
    std::fflush(stdout);

    // The poster of the same moment, on one thread and on all, in the same
    // run. Its figures are wall-clock ones, as a second thread's time
    // counts only there.
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<double> oneWall, oneCpu, allWall;
    long oneKb = 0, allKb = 0;
    int64_t posterPoints = 0;
    for (int rep = 0; rep < options.reps; ++rep) {
      const PosterTiming one = TimePoster(keys, options.points * kPosterPointsPerScreenPoint, 1);
      const PosterTiming all = TimePoster(keys, options.points * kPosterPointsPerScreenPoint, cores);
      oneWall.push_back(one.wallSeconds), oneCpu.push_back(one.cpuSeconds), allWall.push_back(all.wallSeconds);
      oneKb = std::max(oneKb, one.peakResidentKb), allKb = std::max(allKb, all.peakResidentKb);
      posterPoints = one.points;
    }
    const double posterOne = static_cast<double>(posterPoints) / Median(oneCpu) / 1e6;
    const double posterOneWall = static_cast<double>(posterPoints) / Median(oneWall) / 1e6;
    const double posterAll = static_cast<double>(posterPoints) / Median(allWall) / 1e6;
    std::printf(
        "entry=%d poster_1t_mpts=%.1f (wall %.1f) ratio_to_program=%.2f poster_%dt_mpts=%.1f scaling=%.2f "
        "peak_rss_kb_1t=%ld peak_rss_kb_%dt=%ld\n",
        entry, posterOne, posterOneWall, posterOne / program, cores, posterAll, posterAll / (posterOneWall * cores),
        oneKb, cores, allKb);
    std::fflush(stdout);

    // A recording of the drawing re-run with every step run again: how
    // long checking a moment that way, or opening an exact link, takes.
    std::vector<double> rerunRates;
    for (int rep = 0; rep < options.reps; ++rep) {
      const RerunTiming rerun = TimeRerun(keys, options.rerunSteps);
      rerunRates.push_back(static_cast<double>(rerun.steps) / rerun.cpuSeconds);
    }
    const double rerun = Median(rerunRates);
    slowestRerun = slowestRerun == 0 ? rerun : std::min(slowestRerun, rerun);
    std::printf("entry=%d rerun_steps_per_second=%.3g (least %.3g)\n", entry, rerun,
                *std::min_element(rerunRates.begin(), rerunRates.end()));
    std::fflush(stdout);
  }
  std::printf("rerun_steps_per_second_slowest_entry=%.3g\n", slowestRerun);
  if (TimeWeightedFern(options, barePlane) != 0) return 1;
  TimeDrag(options);
  TimeFirstFrames(options);
  std::printf("peak_rss_kb=%ld\n", PeakResidentKb());
  return 0;
}
