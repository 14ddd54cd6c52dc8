#include "poster/chain_kernel.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace poster {
namespace {

using FloatVector = float __attribute__((vector_size(32)));
using IntVector = int32_t __attribute__((vector_size(32)));

// Lane i of the result is lane index[i] of `table`: each chain's map's
// coefficient. GCC has a shuffle for it; Clang (the browser's build) gathers
// lane by lane, to the same values.
[[gnu::always_inline]] inline FloatVector Pick(FloatVector table, IntVector index) {
#if defined(__clang__)
  FloatVector picked{};
  for (int lane = 0; lane < kLanesPerVector; ++lane) picked[lane] = table[index[lane] & (kLanesPerVector - 1)];
  return picked;
#else
  return __builtin_shuffle(table, index);
#endif
}
using UintVector = uint32_t __attribute__((vector_size(32)));
constexpr int kVectors = kLanes / kLanesPerVector;

// SplitMix32-style mixing of a chain's index: neighbouring chains start far
// apart in the generator's sequence. Never 0, which xorshift cannot leave.
uint32_t ChainSeed(uint32_t index) {
  uint32_t z = index * 0x9E3779B9u + 0x7F4A7C15u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  return z == 0 ? 1u : z;
}

template <typename Vector, typename Element>
Vector Load(const Element* from) {
  Vector v;
  std::memcpy(&v, from, sizeof v);
  return v;
}

template <typename Vector, typename Element>
void Store(Element* to, const Vector& v) {
  std::memcpy(to, &v, sizeof v);
}

// Steps between asking for a point's counters (a prefetch) and counting it.
// Counting at once stalled the loop on every counter that missed the cache,
// nearly every one once an attractor's lit pixels outgrow the caches; now
// the lines arrive while the chains go on. Two steps (32 points) measured
// best: one hides too little of the wait, four or more slowed the loop.
constexpr int kCountDelay = 2;

[[gnu::always_inline]] inline void CountLanes(uint32_t* histogram, const uint32_t* map, const uint32_t* cell,
                                              bool cells) {
  for (int lane = 0; lane < kLanesPerVector; ++lane) ++histogram[map[lane]];
  if (cells)
    for (int lane = 0; lane < kLanesPerVector; ++lane) ++histogram[cell[lane]];
}

}  // namespace

ChainGroup SeedChains(int first) {
  ChainGroup group{};
  for (int lane = 0; lane < kLanes; ++lane)
    group.random[static_cast<size_t>(lane)] = ChainSeed(static_cast<uint32_t>(first + lane));
  return group;
}

// Built for the vector unit of the machine it runs on, where there is one;
// every version does the same single-precision operations in the same order
// (no fused multiply-add: see the build), so all give the same points.
// The AVX-512 version still works on 8 lanes a vector; what it gains is 32
// vector registers, enough for the loop's constants and the pending counts,
// which the AVX2 version reloads from the stack each step.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
bool StepChains(const KernelMaps& maps, const Grid& grid, ChainGroup& chains, int64_t steps, const Counts* counts) {
  const FloatVector a = Load<FloatVector>(maps.a.data()), b = Load<FloatVector>(maps.b.data());
  const FloatVector p = Load<FloatVector>(maps.p.data()), c = Load<FloatVector>(maps.c.data());
  const FloatVector d = Load<FloatVector>(maps.d.data()), q = Load<FloatVector>(maps.q.data());
  UintVector threshold[4];
  for (int j = 0; j < 4; ++j) threshold[j] = UintVector{} + maps.threshold[static_cast<size_t>(j + 1)];
  const FloatVector scaleX = FloatVector{} + grid.scaleX, offsetX = FloatVector{} + grid.offsetX;
  const FloatVector scaleY = FloatVector{} + grid.scaleY, offsetY = FloatVector{} + grid.offsetY;
  const FloatVector cellsX = FloatVector{} + static_cast<float>(grid.cellsX);
  const FloatVector cellsY = FloatVector{} + static_cast<float>(grid.cellsY);
  const UintVector pixelsX = UintVector{} + grid.pixelsX, stride = UintVector{} + grid.stride;
  const UintVector outside = UintVector{} + grid.outside, mapsAt = UintVector{} + grid.mapsAt;
  const uint32_t shift = grid.supersampleShift;
  const UintVector lowBits = UintVector{} + ((1u << shift) - 1u);
  const FloatVector largest = FloatVector{} + FLT_MAX;
  const FloatVector zero{};

  FloatVector x[kVectors], y[kVectors];
  UintVector random[kVectors];
  for (int v = 0; v < kVectors; ++v) {
    x[v] = Load<FloatVector>(&chains.x[static_cast<size_t>(v * kLanesPerVector)]);
    y[v] = Load<FloatVector>(&chains.y[static_cast<size_t>(v * kLanesPerVector)]);
    random[v] = Load<UintVector>(&chains.random[static_cast<size_t>(v * kLanesPerVector)]);
  }
  IntVector overflowed{};
  // Counts wait kCountDelay steps after their counters' lines are asked for.
  alignas(32) uint32_t mapCounter[kCountDelay][kVectors][kLanesPerVector];
  alignas(32) uint32_t cellCounter[kCountDelay][kVectors][kLanesPerVector];
  alignas(32) uint32_t block[kLanesPerVector];
  const bool cells = grid.mapsAt != 0;
  uint32_t* const histogram = counts != nullptr ? counts->counters : nullptr;
  uint8_t* const blocks = counts != nullptr ? counts->blocks : nullptr;

  for (int64_t step = 0; step < steps; ++step) {
    for (int v = 0; v < kVectors; ++v) {
      // Xorshift: three shifts and three exclusive ors a number.
      UintVector r = random[v];
      r ^= r << 13;
      r ^= r >> 17;
      r ^= r << 5;
      random[v] = r;
      const UintVector bits = r >> 16;
      IntVector map{};
      for (int j = 0; j < 4; ++j) map -= (bits >= threshold[j]);  // a true comparison is -1

      const FloatVector ma = Pick(a, map), mb = Pick(b, map);
      const FloatVector mp = Pick(p, map), mc = Pick(c, map);
      const FloatVector md = Pick(d, map), mq = Pick(q, map);
      const FloatVector xd = (ma * x[v] + mb * y[v]) + mp;
      const FloatVector yd = (mc * x[v] + md * y[v]) + mq;
      x[v] = xd;
      y[v] = yd;
      // Not finite: an overflow, or a NaN that one left behind.
      overflowed |= ~((xd <= largest) & (xd >= -largest) & (yd <= largest) & (yd >= -largest));
      if (histogram == nullptr) continue;

      const FloatVector fx = xd * scaleX + offsetX;
      const FloatVector fy = yd * scaleY + offsetY;
      const IntVector inside = (fx >= zero) & (fx < cellsX) & (fy >= zero) & (fy < cellsY);
      const UintVector cx = __builtin_convertvector(inside ? fx : zero, UintVector);
      const UintVector cy = __builtin_convertvector(inside ? fy : zero, UintVector);
      const UintVector pixel = inside ? (cy >> shift) * pixelsX + (cx >> shift) : outside;
      const UintVector base = pixel * stride;
      const UintVector cell = ((cy & lowBits) << shift) + (cx & lowBits);
      uint32_t* const mapSlot = mapCounter[step % kCountDelay][v];
      uint32_t* const cellSlot = cellCounter[step % kCountDelay][v];
      if (step >= kCountDelay) CountLanes(histogram, mapSlot, cellSlot, cells);
      Store(mapSlot, base + mapsAt + __builtin_convertvector(map, UintVector));
      Store(cellSlot, base + cell);
      Store(block, pixel >> kBlockShift);
      for (int lane = 0; lane < kLanesPerVector; ++lane) {
        __builtin_prefetch(histogram + mapSlot[lane], 1, 3);
        blocks[block[lane]] = 1;
      }
    }
  }
  if (histogram != nullptr)
    for (int64_t step = std::max<int64_t>(0, steps - kCountDelay); step < steps; ++step)
      for (int v = 0; v < kVectors; ++v)
        CountLanes(histogram, mapCounter[step % kCountDelay][v], cellCounter[step % kCountDelay][v], cells);

  for (int v = 0; v < kVectors; ++v) {
    Store(&chains.x[static_cast<size_t>(v * kLanesPerVector)], x[v]);
    Store(&chains.y[static_cast<size_t>(v * kLanesPerVector)], y[v]);
    Store(&chains.random[static_cast<size_t>(v * kLanesPerVector)], random[v]);
  }
  for (int lane = 0; lane < kLanesPerVector; ++lane)
    if (overflowed[lane] != 0) return false;
  return true;
}

}  // namespace poster
