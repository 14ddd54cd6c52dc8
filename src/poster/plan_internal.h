// What the planner and the renderer share inside the poster library.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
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

// The points of `plan` counted into one histogram.
DrawnHistogram DrawHistogram(const Input& input, const Plan& plan);

// Where the points of `plan` land in a histogram laid out as `layout`.
Grid GridOf(const Plan& plan, const Layout& layout);

// `weights`, when not empty, are the maps' shares (see Input::weights).
KernelMaps MakeKernelMaps(const std::vector<Map>& maps, const std::vector<float>& weights = {});
Layout LayoutOf(const Plan& plan, int maps, Style style);

}  // namespace poster
