/*
 * Splits one poster's drawing between parts that each hold a whole histogram, planning it so the
 * part that assembles the picture stays within a byte cap. A PosterPart allocates its histogram
 * when built, draws a range of chain groups, trades counters as packed runs of reached blocks
 * through ReachedBlocks, BlockData and Add, and gives everything to FinishPoster in Finish.
 */
#include "poster/parts.h"

#include <algorithm>
#include <cstdlib>

#include "poster/plan_internal.h"

namespace poster {
namespace {

// A cap no request reaches: MakePlan then refuses only what is not memory.
constexpr uint64_t kNoCap = uint64_t{1} << 62;

// What the part that makes the picture holds at once: its histogram and,
// while it adds another part's, that part's counts; then the picture with
// its histogram; then the encoding, about four pictures.
uint64_t InstanceNeed(const Input& input, const Plan& plan, int parts) {
  const Layout layout = LayoutOf(plan, static_cast<int>(input.maps.size()), input.settings.style);
  const uint64_t histogram = layout.counters * sizeof(uint32_t);
  const uint64_t picture = layout.pixels * (input.settings.transparent ? 4u : 3u);
  // With more than one part the assembling part holds its own histogram plus the incoming one. For
  // a 1000x1000 opaque poster the picture is 3,000,000 bytes, so the encoding term alone is
  // 12,000,000.
  return std::max((parts > 1 ? 2 : 1) * histogram + picture, 4 * picture);
}

// Whether a poster `width` wide (its height following `shape`) fits in
// `cap` bytes when drawn in one part.
bool FitsAlone(Input input, int width, int height, uint64_t cap) {
  input.settings.width = width, input.settings.height = height;
  input.settings.threads = 1, input.settings.memoryCap = cap;
  // Passing the cap lets MakePlan refuse first; InstanceNeed then adds the one-part check for the
  // assembling part.
  const std::optional<Plan> plan = MakePlan(input, nullptr);
  return plan && InstanceNeed(input, *plan, 1) <= cap;
}

}  // namespace

int ChainGroups() { return kGroups; }

// Integer division keeps the ranges adjacent and covering every group: 8 groups in 3 parts give
// [0,2), [2,5), [5,8).
std::pair<int, int> GroupsOfPart(int part, int parts) { return {kGroups * part / parts, kGroups * (part + 1) / parts}; }

std::optional<Plan> PlanParts(const Input& input, uint64_t instanceCap, std::string* error,
                              std::optional<MemoryShortfall>* shortfall) {
  std::optional<Plan> plan = MakePlan(input, error);
  if (plan) {
    // Fewer parts where one of them cannot hold its share.
    while (plan->threads > 1 && InstanceNeed(input, *plan, plan->threads) > instanceCap) --plan->threads;
    if (InstanceNeed(input, *plan, plan->threads) <= instanceCap) return plan;
  }
  Input unlimited = input;
  unlimited.settings.memoryCap = kNoCap;
  // Planning again with no cap separates a refusal for memory from any other; if this still fails,
  // the reason is not memory.
  const std::optional<Plan> wanted = MakePlan(unlimited, nullptr);
  if (!wanted) return std::nullopt;  // refused for more than memory: `error` says why
  const uint64_t cap =
      std::min(input.settings.memoryCap > 0 ? input.settings.memoryCap : DefaultMemoryCap(), instanceCap);
  // The shortfall's need is the larger of the plan's own estimate and the assembling part's need.
  MemoryShortfall shortfall_{std::max(wanted->memoryBytes, InstanceNeed(input, *wanted, 1)), cap, wanted->width,
                             wanted->height};
  // The largest width of the same shape that fits, by halving the range.
  const double shape = static_cast<double>(wanted->height) / wanted->width;
  const auto heightFor = [shape](int width) { return std::max(static_cast<int>(width * shape + 0.5), 1); };
  int fits = 0;
  // Binary search over widths of the wanted shape: for a wanted 4000x3000 the shape is 0.75, so
  // trying width 2000 tests 2000x1500.
  for (int low = kMinSide, high = wanted->width - 1; low <= high;) {
    const int middle = low + (high - low) / 2;
    if (FitsAlone(input, middle, heightFor(middle), cap))
      fits = middle, low = middle + 1;
    else
      high = middle - 1;
  }
  // fits stays 0 when no width from kMinSide up fits, leaving largestWidth and largestHeight at 0.
  if (fits > 0) shortfall_.largestWidth = fits, shortfall_.largestHeight = heightFor(fits);
  if (error != nullptr)
    *error = "a poster of " + std::to_string(wanted->width) + "x" + std::to_string(wanted->height) +
             " needs more memory than this device allows";
  if (shortfall != nullptr) *shortfall = shortfall_;
  return std::nullopt;
}

struct PosterPart::Counts {
  Layout layout;
  ThreadCounts counts;
};

PosterPart::PosterPart(Input input, const Plan& plan)
    : input_(std::move(input)), plan_(plan), counts_(std::make_unique<Counts>()) {
  Counts& c = *counts_;
  c.layout = LayoutOf(plan_, static_cast<int>(input_.maps.size()), input_.settings.style);
  // calloc zeroes the counters; if it fails they stay null, which Allocated reports, and no block
  // flags are made.
  c.counts.counters.reset(static_cast<uint32_t*>(std::calloc(c.layout.counters, sizeof(uint32_t))));
  if (c.counts.counters) c.counts.blocks.assign(c.layout.blocks, 0);
}

PosterPart::~PosterPart() = default;

bool PosterPart::Allocated() const { return counts_->counts.counters != nullptr; }

bool PosterPart::Draw(int firstGroup, int endGroup, const std::function<void(int64_t points)>& progress) {
  const KernelMaps maps = MakeKernelMaps(input_.maps, input_.weights);
  const Grid grid = GridOf(plan_, counts_->layout);
  int next = firstGroup;
  // The group source returns the next group of the range, then kGroups once the range is used up.
  // plan_.points / kChains is exact because MakePlan rounds points to a multiple of kChains. The
  // progress callback always answers true.
  return DrawChainGroups(
      maps, grid, plan_.points / kChains, [&next, endGroup] { return next < endGroup ? next++ : kGroups; },
      counts_->counts,
      [&progress](int64_t points) {
        if (progress) progress(points);
        return true;
      });
}

uint64_t PosterPart::Blocks() const { return counts_->layout.blocks; }

std::vector<uint32_t> PosterPart::ReachedBlocks() const {
  std::vector<uint32_t> reached;
  const std::vector<uint8_t>& blocks = counts_->counts.blocks;
  for (size_t block = 0; block < blocks.size(); ++block)
    if (blocks[block] != 0) reached.push_back(static_cast<uint32_t>(block));
  return reached;
}

const uint32_t* PosterPart::BlockData(uint32_t block) const {
  // The multiply widens block to 64 bits, so offsets in a large histogram do not wrap.
  return counts_->counts.counters.get() + block * BlockCounters();
}

uint64_t PosterPart::BlockCounters() const { return poster::BlockCounters(counts_->layout); }

uint64_t PosterPart::BlockLength(uint32_t block) const {
  const uint64_t begin = block * BlockCounters();
  // The last block stops at the histogram's end instead of running a full block.
  return std::min(BlockCounters(), counts_->layout.counters - begin);
}

void PosterPart::Add(const std::vector<uint32_t>& blocks, const uint32_t* counters) {
  for (const uint32_t block : blocks) {
    AddBlock(counts_->counts, counts_->layout, block, counters);
    // The incoming counters are the other part's blocks packed back to back, so the pointer
    // advances by each block's length in this part's layout, which needs both parts planned alike.
    counters += BlockLength(block);
  }
}

Outcome PosterPart::Finish(bool overflowed) {
  DrawnHistogram drawn;
  drawn.layout = counts_->layout;
  if (overflowed) drawn.error = std::string(kOverflowWhileDrawing);
  drawn.counters = std::move(counts_->counts.counters);
  drawn.blocks = std::move(counts_->counts.blocks);
  Outcome outcome = FinishPoster(input_, plan_, drawn);
  // Counters and block flags were moved into `drawn`, so the part is left with a fresh,
  // unallocated Counts.
  counts_ = std::make_unique<Counts>();
  return outcome;
}

}  // namespace poster
