// A poster drawn in parts that share no memory (the page's workers): each
// part draws a range of the chain groups into a histogram of its own, and
// one of them adds the others' counts to its own, block by block as the
// threads of Render add theirs, and makes the picture. The groups are the
// same whichever part draws them, and the counts are whole numbers, so the
// picture is Render's whatever the number of parts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "poster/poster.h"

namespace poster {

// Groups of chains the work is split into.
int ChainGroups();

// The groups part `part` of `parts` draws: [first, end).
std::pair<int, int> GroupsOfPart(int part, int parts);

// A request that MakePlan refuses for memory alone: how far it is over,
// and the largest poster of the same shape and settings that fits.
struct MemoryShortfall {
  uint64_t needed = 0, cap = 0;
  int width = 0, height = 0;                // the poster asked for
  int largestWidth = 0, largestHeight = 0;  // 0 when none fits
};

// `input`'s plan with one histogram per part and a cap of `input`'s
// memoryCap, and also within `instanceCap` bytes for the part that makes the
// picture; nothing with `error` (and `shortfall` when memory alone is
// short) set when it is refused.
std::optional<Plan> PlanParts(const Input& input, uint64_t instanceCap, std::string* error,
                              std::optional<MemoryShortfall>* shortfall);

class PosterPart {
 public:
  PosterPart(Input input, const Plan& plan);
  ~PosterPart();
  PosterPart(const PosterPart&) = delete;
  PosterPart& operator=(const PosterPart&) = delete;

  bool Allocated() const;
  // Whether the histogram could be had.

  bool Draw(int firstGroup, int endGroup, const std::function<void(int64_t points)>& progress);
  // Draws groups [firstGroup, endGroup), telling `progress` the points of
  // each batch. False when a point overflowed.

  uint64_t Blocks() const;
  // Blocks of pixels in the histogram.
  std::vector<uint32_t> ReachedBlocks() const;
  // The blocks of pixels the points reached, in order.
  const uint32_t* BlockData(uint32_t block) const;
  uint64_t BlockCounters() const;
  // A block's counters (BlockCounters() of them; the last block is shorter
  // in the histogram, and so read only as far as it goes).
  uint64_t BlockLength(uint32_t block) const;

  void Add(const std::vector<uint32_t>& blocks, const uint32_t* counters);
  // Adds another part's reached blocks and their counters, one after another.

  Outcome Finish(bool overflowed);
  // The picture of every part's counts added here; refused when any part
  // overflowed.

 private:
  struct Counts;
  Input input_;
  Plan plan_;
  std::unique_ptr<Counts> counts_;
};

}  // namespace poster
