// Drawing a poster: the chains are split into groups that the threads take
// in turn; each thread counts its points into a histogram of its own, and
// the histograms are added up once all are done.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "poster/chain_kernel.h"
#include "poster/plan_internal.h"
#include "poster/poster.h"
#include "poster/tone_map.h"

namespace poster {
namespace {

// Steps a chain takes between looks at the cancel flag and the progress:
// a few milliseconds of work.
constexpr int64_t kBatchSteps = 1 << 14;
constexpr int kGroups = kChains / kLanes;

}  // namespace

Grid GridOf(const Plan& plan, const Layout& layout) {
  Grid grid{};
  const double cellsX = static_cast<double>(plan.width) * plan.supersample;
  const double cellsY = static_cast<double>(plan.height) * plan.supersample;
  const double sx = cellsX / (plan.view.right - plan.view.left);
  const double sy = cellsY / (plan.view.top - plan.view.bottom);
  grid.scaleX = static_cast<float>(sx), grid.offsetX = static_cast<float>(-plan.view.left * sx);
  grid.scaleY = static_cast<float>(-sy), grid.offsetY = static_cast<float>(plan.view.top * sy);
  grid.cellsX = static_cast<uint32_t>(cellsX), grid.cellsY = static_cast<uint32_t>(cellsY);
  grid.pixelsX = static_cast<uint32_t>(plan.width);
  grid.supersampleShift = plan.supersample == 2 ? 1u : 0u;
  grid.stride = static_cast<uint32_t>(layout.stride);
  grid.mapsAt = static_cast<uint32_t>(layout.cells);
  grid.outside = static_cast<uint32_t>(layout.pixels);
  return grid;
}

namespace {

struct Work {
  KernelMaps maps;
  Grid grid;
  int64_t stepsPerChain;
  std::atomic<int> nextGroup{0};
  std::atomic<int64_t> pointsDone{0};
  std::atomic<bool> overflowed{false};
  const std::atomic<bool>* cancel;

  bool Stopped() const {
    return overflowed.load(std::memory_order_relaxed) || (cancel != nullptr && cancel->load(std::memory_order_relaxed));
  }
};

// Takes groups of chains until none is left, counting into `histogram`.
// `report` runs after every batch.
void DrawGroups(Work& work, uint32_t* histogram, const std::function<void()>& report) {
  for (int group; (group = work.nextGroup.fetch_add(1)) < kGroups;) {
    ChainGroup chains = SeedChains(group * kLanes);
    if (!StepChains(work.maps, work.grid, chains, kWarmUpPoints, nullptr)) work.overflowed = true;
    for (int64_t done = 0; done < work.stepsPerChain && !work.Stopped();) {
      const int64_t steps = std::min(kBatchSteps, work.stepsPerChain - done);
      if (!StepChains(work.maps, work.grid, chains, steps, histogram)) work.overflowed = true;
      done += steps;
      work.pointsDone.fetch_add(steps * kLanes, std::memory_order_relaxed);
      if (report) report();
    }
  }
}

// Adds histograms 1.. into histogram 0, the threads each taking a fixed
// share of the counters.
void AddUp(std::vector<Counters>& histograms, uint64_t counters) {
  const size_t threads = histograms.size();
  const auto addRange = [&](size_t part) {
    const uint64_t begin = counters * part / threads, end = counters * (part + 1) / threads;
    uint32_t* total = histograms[0].get();
    for (size_t h = 1; h < threads; ++h)
      for (uint64_t i = begin; i < end; ++i) total[i] += histograms[h][i];
  };
  std::vector<std::thread> helpers;
  for (size_t part = 1; part < threads; ++part) helpers.emplace_back(addRange, part);
  addRange(0);
  for (std::thread& helper : helpers) helper.join();
}

Outcome Refused(std::string error) {
  Outcome outcome;
  outcome.status = Outcome::Status::kRefused;
  outcome.error = std::move(error);
  return outcome;
}

}  // namespace

DrawnHistogram DrawHistogram(const Input& input, const Plan& plan) {
  DrawnHistogram drawn;
  drawn.layout = LayoutOf(plan, static_cast<int>(input.maps.size()), input.settings.style);
  std::vector<Counters> histograms;
  for (int t = 0; t < plan.threads; ++t) {
    histograms.emplace_back(static_cast<uint32_t*>(std::calloc(drawn.layout.counters, sizeof(uint32_t))));
    if (!histograms.back()) {
      drawn.error = "not enough memory for the poster's histogram";
      return drawn;
    }
  }

  Work work;
  work.maps = MakeKernelMaps(input.maps);
  work.grid = GridOf(plan, drawn.layout);
  work.stepsPerChain = plan.points / kChains;
  work.cancel = input.cancel;
  const auto report = [&] {
    if (input.progress) input.progress(static_cast<double>(work.pointsDone.load()) / static_cast<double>(plan.points));
  };
  if (plan.threads == 1) {
    DrawGroups(work, histograms[0].get(), report);
  } else {
    std::vector<std::thread> threads;
    for (int t = 0; t < plan.threads; ++t)
      threads.emplace_back([&work, &histograms, t] { DrawGroups(work, histograms[static_cast<size_t>(t)].get(), {}); });
    // This thread reports the progress while the others draw.
    while (work.nextGroup.load() < kGroups + plan.threads && !work.Stopped()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      report();
    }
    for (std::thread& thread : threads) thread.join();
  }
  if (work.overflowed) {
    drawn.error = "the transform set's points run away (an arithmetic overflow) while the poster is drawn";
    return drawn;
  }
  if (input.cancel != nullptr && input.cancel->load()) {
    drawn.cancelled = true;
    return drawn;
  }
  AddUp(histograms, drawn.layout.counters);
  drawn.counters = std::move(histograms[0]);
  return drawn;
}

Outcome Render(const Input& input) {
  std::string error;
  const std::optional<Plan> plan = MakePlan(input, &error);
  if (!plan) return Refused(error);
  DrawnHistogram drawn = DrawHistogram(input, *plan);
  if (!drawn.error.empty()) return Refused(drawn.error);
  Outcome outcome;
  outcome.plan = *plan;
  if (drawn.cancelled) {
    outcome.status = Outcome::Status::kCancelled;
    return outcome;
  }
  const Layout& layout = drawn.layout;
  const int maps = static_cast<int>(input.maps.size());
  const uint32_t* counters = drawn.counters.get();
  Picture& picture = outcome.picture;
  picture.width = plan->width, picture.height = plan->height;
  picture.channels = input.settings.transparent ? 4 : 3;
  picture.pointsDrawn = plan->points;
  for (uint64_t pixel = 0; pixel < layout.pixels; ++pixel)
    for (int m = 0; m < maps; ++m) picture.pointsInside += counters[pixel * layout.stride + layout.cells + m];
  if (picture.pointsInside == 0) outcome.warning = "no point of the transform set falls inside the poster's view";
  Histogram histogram{counters, plan->width, plan->height, layout.cells, maps, {}};
  for (const Map& m : input.maps) histogram.colours.push_back(m.colour);
  picture.pixels = ToneMap(histogram, input.settings.style, input.settings.transparent);
  if (input.progress) input.progress(1.0);
  outcome.status = Outcome::Status::kDone;
  return outcome;
}

}  // namespace poster
