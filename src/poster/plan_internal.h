// What the planner and the renderer share inside the poster library.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "poster/chain_kernel.h"
#include "poster/poster.h"

namespace poster {

// How the histogram lies in memory: per pixel, its cell counters (density
// style) and then one counter per map; one pixel more at the end counts
// the points outside the view.
struct Layout {
  int cells = 0;
  int stride = 0;
  uint64_t pixels = 0;
  uint64_t counters = 0;
  uint64_t blocks = 0;  // blocks of pixels, the outside pixel's included
};

struct FreeDeleter {
  void operator()(uint32_t* p) const { std::free(p); }
};
// Zeroed by the system page by page as it is first touched, so a histogram
// costs only the memory its points reach.
using Counters = std::unique_ptr<uint32_t[], FreeDeleter>;

// One thread's counts.
struct ThreadCounts {
  Counters counters;
  std::vector<uint8_t> blocks;  // see kBlockShift
};

struct DrawnHistogram {
  Layout layout;
  Counters counters;            // all threads' counts added up, when drawn
  std::vector<uint8_t> blocks;  // the blocks of pixels any point reached
  bool cancelled = false;
  std::string error;
};

// Why a poster whose points overflowed while drawn is refused.
inline constexpr std::string_view kOverflowWhileDrawing =
    "the transform set's points run away (an arithmetic overflow) while the poster is drawn";

// Groups of kLanes chains, each drawn by one thread from start to end.
inline constexpr int kGroups = kChains / kLanes;

// Draws every group of chains that `nextGroup` hands out, until it gives
// kGroups or more, counting their points into `counts`. `batchDone` is told
// the points of each batch as it is drawn; drawing stops when it gives
// false. False when a point overflowed.
bool DrawChainGroups(const KernelMaps& maps, const Grid& grid, int64_t stepsPerChain,
                     const std::function<int()>& nextGroup, ThreadCounts& counts,
                     const std::function<bool(int64_t points)>& batchDone);

// Counters a block of pixels holds.
uint64_t BlockCounters(const Layout& layout);

// Adds the counters of one block of pixels, `from`, into `total` (the
// block's counters of another histogram laid out the same), and marks the
// block reached. Sums of whole counts: the order of the additions does not
// change the total.
void AddBlock(ThreadCounts& total, const Layout& layout, uint64_t block, const uint32_t* from);

// The points of `plan` counted into one histogram.
DrawnHistogram DrawHistogram(const Input& input, const Plan& plan);

// The poster of the counts `drawn`, drawn for `plan`: its pixels and
// figures, or why there is none.
Outcome FinishPoster(const Input& input, const Plan& plan, const DrawnHistogram& drawn);

// Where the points of `plan` land in a histogram laid out as `layout`.
Grid GridOf(const Plan& plan, const Layout& layout);

// `weights`, when not empty, are the maps' shares (see Input::weights).
KernelMaps MakeKernelMaps(const std::vector<Map>& maps, const std::vector<float>& weights = {});
Layout LayoutOf(const Plan& plan, int maps, Style style);

}  // namespace poster
