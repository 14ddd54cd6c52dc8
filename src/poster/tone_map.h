// From a poster's histogram of counts to its pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "poster/chain_kernel.h"
#include "poster/poster.h"

namespace poster {

struct Histogram {
  const uint32_t* counters;  // pixels row by row, `stride` counters each
  const uint8_t* blocks;     // 0 for a block of pixels no point reached
  int width, height;
  int cells;                 // cell counters a pixel (0 when a pixel is one cell)
  int maps;                  // map counters a pixel, after its cells
  std::vector<int> colours;  // the palette colour of each map
};

// The pixels of `histogram` in `style`: RGB on black, or RGBA with the
// empty pixels transparent. Each pixel is worked out from its own counters
// and a few figures of the whole histogram, so any split of the rows gives
// the same bytes.
std::vector<uint8_t> ToneMap(const Histogram& histogram, Style style, bool transparent);

}  // namespace poster
