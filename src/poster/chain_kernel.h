// The inner loop of a poster: a group of chains stepped side by side in
// vector registers, each point counted into a histogram.
#pragma once

#include <array>
#include <cstdint>

namespace poster {

// Chains stepped together; two vectors of eight, so that one vector's
// arithmetic runs while the other's waits on its previous result.
inline constexpr int kLanes = 16;
inline constexpr int kLanesPerVector = 8;

// The maps as the loop reads them: each coefficient for maps 0 to 7 (unused
// maps repeat map 0), and the choice of a map from 16 random bits.
struct KernelMaps {
  alignas(32) std::array<float, 8> a, b, p, c, d, q;
  // 16 random bits r choose the map counted by how many of these r reaches:
  // with the screen's ten digits, map j (from 0) takes the digits d with
  // d mod K = j, that is, a share of the digits; here it takes the same
  // share as one run of consecutive values.
  std::array<uint32_t, 8> threshold;
};

// Where a point lands: cell coordinates are the point's plane coordinates
// times a scale plus an offset; a histogram row holds `pixelsX` pixels of
// `stride` counters each. A pixel of the density style has supersample²
// cells, each with a counter of its own, before its maps' counters.
struct Grid {
  float scaleX, offsetX, scaleY, offsetY;
  uint32_t cellsX, cellsY;  // the cell grid: pixels times supersample
  uint32_t pixelsX;
  uint32_t supersampleShift;  // 0: one cell a pixel; 1: 2 x 2 cells
  uint32_t stride;            // counters a pixel: cells (when more than 1) and maps
  uint32_t mapsAt;            // where a pixel's map counters start
  uint32_t outside;           // the pixel that counts points outside the view
};

// Pixels a block: each thread marks the blocks its points reach, so that
// adding up and colouring skip the rest of a large, mostly empty picture.
inline constexpr int kBlockShift = 10;

struct Counts {
  uint32_t* counters;  // the histogram
  uint8_t* blocks;     // 1 for each block of pixels a point reached
};

struct ChainGroup {
  alignas(32) std::array<float, kLanes> x, y;
  alignas(32) std::array<uint32_t, kLanes> random;
};

// The first state of chains `first` to `first + kLanes - 1`, from their
// indices alone.
ChainGroup SeedChains(int first);

// Steps the chains `steps` times; when `counts` is given, counts every
// point into it. False when a point overflowed (left single precision).
bool StepChains(const KernelMaps& maps, const Grid& grid, ChainGroup& chains, int64_t steps, const Counts* counts);

}  // namespace poster
