// Drawing a poster: the chains are split into groups that the threads take
// in turn; each thread counts its points into a histogram of its own, and
// the histograms are added up once all are done.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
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

}  // namespace

Grid GridOf(const Plan& plan, const Layout& layout) {
  Grid grid{};
  // The histogram has supersample cells per pixel along each side, so the grid's cell counts are
  // the picture's size times it, and the scales below turn plane units into cells.
  const double cellsX = static_cast<double>(plan.width) * plan.supersample;
  const double cellsY = static_cast<double>(plan.height) * plan.supersample;
  const double sx = cellsX / (plan.view.right - plan.view.left);
  const double sy = cellsY / (plan.view.top - plan.view.bottom);
  // x maps to a cell as (x − left)·sx; for example, left −1, right 1 and 7680 cells give sx 3840
  // and offset 3840, so x = 0 lands on cell 3840, the middle.
  grid.scaleX = static_cast<float>(sx), grid.offsetX = static_cast<float>(-plan.view.left * sx);
  // The y scale is negative because the picture's rows run top to bottom while y grows upwards: y
  // = top gives cell 0 and y = bottom gives cellsY.
  grid.scaleY = static_cast<float>(-sy), grid.offsetY = static_cast<float>(plan.view.top * sy);
  grid.cellsX = static_cast<uint32_t>(cellsX), grid.cellsY = static_cast<uint32_t>(cellsY);
  grid.pixelsX = static_cast<uint32_t>(plan.width);
  // The shift is 1 for a supersample of 2 and 0 for any other value.
  grid.supersampleShift = plan.supersample == 2 ? 1u : 0u;
  grid.stride = static_cast<uint32_t>(layout.stride);
  grid.mapsAt = static_cast<uint32_t>(layout.cells);
  // The outside index is the extra pixel after the last one, where points outside the view are
  // counted.
  grid.outside = static_cast<uint32_t>(layout.pixels);
  return grid;
}

// Each group is seeded from its first chain's index, so its points do not depend on which thread
// takes it. A point that overflows makes the result false but does not stop the chains at once;
// drawing stops after that batch.
bool DrawChainGroups(const KernelMaps& maps, const Grid& grid, int64_t stepsPerChain,
                     const std::function<int()>& nextGroup, ThreadCounts& threadCounts,
                     const std::function<bool(int64_t points)>& batchDone) {
  const Counts counts{threadCounts.counters.get(), threadCounts.blocks.data()};
  bool finite = true, going = true;
  for (int group; going && (group = nextGroup()) < kGroups;) {
    ChainGroup chains = SeedChains(group * kLanes);
    // Warm-up steps pass no counts, so they are stepped but never counted. An overflow here still
    // marks the draw as failed.
    if (!StepChains(maps, grid, chains, kWarmUpPoints, nullptr)) finite = false;
    for (int64_t done = 0; done < stepsPerChain && going;) {
      // The last batch is cut short: 40000 steps per chain run as 16384, 16384 and 7232.
      const int64_t steps = std::min(kBatchSteps, stepsPerChain - done);
      if (!StepChains(maps, grid, chains, steps, &counts)) finite = false;
      done += steps;
      // Every lane of the group steps, so a batch draws steps·kLanes points. A false `going` also
      // ends the loop over groups.
      going = batchDone(steps * kLanes) && finite;
    }
  }
  return finite;
}

uint64_t BlockCounters(const Layout& layout) {
  // A block is 2^kBlockShift pixels, each holding stride counters.
  return (uint64_t{1} << kBlockShift) * static_cast<uint64_t>(layout.stride);
}

void AddBlock(ThreadCounts& total, const Layout& layout, uint64_t block, const uint32_t* from) {
  total.blocks[block] = 1;
  // The block's end is clipped to the histogram's counters, because the last block, which holds
  // the outside pixel, may be partial.
  const uint64_t begin = block * BlockCounters(layout), stop = std::min(begin + BlockCounters(layout), layout.counters);
  uint32_t* to = total.counters.get();
  for (uint64_t i = begin; i < stop; ++i) to[i] += from[i - begin];
}

namespace {

// All drawing threads share one Work. The atomic nextGroup hands each group to exactly one thread,
// and any thread's overflow stops the others through Stopped().
struct Work {
  KernelMaps maps;
  Grid grid;
  int64_t stepsPerChain;
  std::atomic<int> nextGroup{0};
  std::atomic<int64_t> pointsDone{0};
  std::atomic<bool> overflowed{false};
  const std::atomic<bool>* cancel;
  // Threads that have no more groups to take, for the thread that reports.
  std::mutex mutex;
  std::condition_variable finished;
  int threadsDone = 0;

  bool Stopped() const {
    // These are relaxed loads because they are only flags checked between batches; no counts are
    // passed through them.
    return overflowed.load(std::memory_order_relaxed) || (cancel != nullptr && cancel->load(std::memory_order_relaxed));
  }
};

// Takes groups of chains until none is left, counting into `counts`.
// `report` runs after every batch.
void DrawGroups(Work& work, ThreadCounts& threadCounts, const std::function<void()>& report) {
  const auto next = [&work] { return work.nextGroup.fetch_add(1); };
  const auto batchDone = [&work, &report](int64_t points) {
    work.pointsDone.fetch_add(points, std::memory_order_relaxed);
    if (report) report();
    return !work.Stopped();
  };
  if (!DrawChainGroups(work.maps, work.grid, work.stepsPerChain, next, threadCounts, batchDone)) work.overflowed = true;
}

// Adds the counts of threads 1.. into thread 0's, the threads each taking
// a fixed share of the blocks; only the blocks a thread's points reached.
void AddUp(std::vector<ThreadCounts>& threads, const Layout& layout) {
  const size_t parts = threads.size();
  const uint64_t blockCounters = BlockCounters(layout);
  const auto addPart = [&](size_t part) {
    // The blocks are split into contiguous ranges, one per thread, so no two threads write the
    // same block of thread 0. For example, 10 blocks over 4 parts give 0–2, 2–5, 5–7 and 7–10.
    const uint64_t first = layout.blocks * part / parts, end = layout.blocks * (part + 1) / parts;
    for (size_t t = 1; t < parts; ++t) {
      for (uint64_t block = first; block < end; ++block) {
        // Blocks that a thread never reached hold only zeros, so skipping them leaves the sum
        // unchanged.
        if (threads[t].blocks[block] == 0) continue;
        AddBlock(threads[0], layout, block, threads[t].counters.get() + block * blockCounters);
      }
    }
  };
  std::vector<std::thread> helpers;
  // The helpers take parts 1 onwards while this thread adds part 0. With one thread there is
  // nothing to add.
  for (size_t part = 1; part < parts; ++part) helpers.emplace_back(addPart, part);
  addPart(0);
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
  std::vector<ThreadCounts> histograms(static_cast<size_t>(plan.threads));
  for (ThreadCounts& counts : histograms) {
    // The calloc'd pages are zeroed as they are first touched. If the memory runs out, the
    // histograms already allocated are freed by their unique_ptr when `histograms` goes.
    counts.counters.reset(static_cast<uint32_t*>(std::calloc(drawn.layout.counters, sizeof(uint32_t))));
    counts.blocks.assign(drawn.layout.blocks, 0);
    if (!counts.counters) {
      drawn.error = "not enough memory for the poster's histogram";
      return drawn;
    }
  }

  Work work;
  work.maps = MakeKernelMaps(input.maps, input.weights);
  work.grid = GridOf(plan, drawn.layout);
  // The plan's points are a multiple of kChains, so every chain draws the same whole number of
  // steps.
  work.stepsPerChain = plan.points / kChains;
  work.cancel = input.cancel;
  const auto report = [&] {
    if (input.progress) input.progress(static_cast<double>(work.pointsDone.load()) / static_cast<double>(plan.points));
  };
  if (plan.threads == 1) {
    // With a single thread, the drawing runs on the calling thread and the progress is reported
    // after every batch.
    DrawGroups(work, histograms[0], report);
  } else {
    std::vector<std::thread> threads;
    for (int t = 0; t < plan.threads; ++t)
      threads.emplace_back([&work, &histograms, t] {
        // Workers report nothing themselves; the calling thread reports every 50 ms instead.
        DrawGroups(work, histograms[static_cast<size_t>(t)], {});
        const std::lock_guard lock(work.mutex);
        ++work.threadsDone;
        work.finished.notify_one();
      });
    // This thread reports the progress while the others draw.
    {
      std::unique_lock lock(work.mutex);
      // wait_for returns false on each timeout until every thread is done. The lock is dropped
      // around report so that finishing workers can take it.
      while (!work.finished.wait_for(lock, std::chrono::milliseconds(50),
                                     [&] { return work.threadsDone == plan.threads; })) {
        lock.unlock();
        report();
        lock.lock();
      }
    }
    for (std::thread& thread : threads) thread.join();
  }
  // Overflow is checked before cancellation, so an overflowing set is refused even when it was
  // also cancelled.
  if (work.overflowed) {
    drawn.error = std::string(kOverflowWhileDrawing);
    return drawn;
  }
  if (input.cancel != nullptr && input.cancel->load()) {
    drawn.cancelled = true;
    return drawn;
  }
  // The counts are added up only for a draw that finished uncancelled and without overflow.
  AddUp(histograms, drawn.layout);
  drawn.counters = std::move(histograms[0].counters);
  drawn.blocks = std::move(histograms[0].blocks);
  return drawn;
}

Outcome Render(const Input& input) {
  std::string error;
  const std::optional<Plan> plan = MakePlan(input, &error);
  if (!plan) return Refused(error);
  return FinishPoster(input, *plan, DrawHistogram(input, *plan));
}

Outcome FinishPoster(const Input& input, const Plan& plan, const DrawnHistogram& drawn) {
  if (!drawn.error.empty()) return Refused(drawn.error);
  Outcome outcome;
  outcome.plan = plan;
  if (drawn.cancelled) {
    outcome.status = Outcome::Status::kCancelled;
    return outcome;
  }
  const Layout& layout = drawn.layout;
  const int maps = static_cast<int>(input.maps.size());
  const uint32_t* counters = drawn.counters.get();
  Picture& picture = outcome.picture;
  picture.width = plan.width, picture.height = plan.height;
  picture.channels = input.settings.transparent ? 4 : 3;
  picture.pointsDrawn = plan.points;
  // The loop stops before layout.pixels, so the outside pixel's points are not counted as inside.
  for (uint64_t pixel = 0; pixel < layout.pixels; ++pixel) {
    if (drawn.blocks[pixel >> kBlockShift] == 0) {
      // Setting the low bits makes the loop's ++ land on the first pixel of the next block: with
      // 2^k pixels per block, pixel 0 jumps to pixel 2^k.
      pixel |= (uint64_t{1} << kBlockShift) - 1;  // on to the next block
      continue;
    }
    for (int m = 0; m < maps; ++m) picture.pointsInside += counters[pixel * layout.stride + layout.cells + m];
  }
  // A poster with no point inside the view is still done, only with this warning.
  if (picture.pointsInside == 0) outcome.warning = "no point of the transform set falls inside the poster's view";
  Histogram histogram{counters, drawn.blocks.data(), plan.width, plan.height, layout.cells, maps, {}};
  for (const Map& m : input.maps) histogram.colours.push_back(m.colour);
  picture.pixels = ToneMap(histogram, input.settings.style, input.settings.transparent);
  // Progress reaches 1.0 only here, after tone mapping, never for a refused or cancelled poster.
  if (input.progress) input.progress(1.0);
  outcome.status = Outcome::Status::kDone;
  return outcome;
}

}  // namespace poster
