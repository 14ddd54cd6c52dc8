// A poster drawn in parts that share no memory, as the page's workers draw
// it: the same pixels as Render whatever the number of parts, an overflow
// in any part refused, and a request over the memory cap refused with the
// largest poster that fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/poster_run.h"
#include "poster/parts.h"
#include "poster/poster.h"
#include "support/key_scripts.h"

namespace {

// 1 << 32 is 4294967296. The same value is passed to every PlanParts call, so results differ only
// by settings.
constexpr uint64_t kRoomy = uint64_t{1} << 32;

// On failure an expectation fails and a default Input is returned, so the test goes on and fails
// later instead of stopping here.
poster::Input Moment(const std::vector<std::string>& maps, poster::Settings settings) {
  RunHeadless(OwnEntry(maps, "0,0"), 0);
  auto input = PosterOfMoment(settings);
  EXPECT_TRUE(input) << console::English(input.reason());
  return input ? *input : poster::Input{};
}

// Draws `input` in `parts` parts, the first adding up the others' counts.
poster::Outcome DrawInParts(const poster::Input& input, int parts) {
  std::string error;
  const auto plan = poster::PlanParts(input, kRoomy, &error, nullptr);
  // A refused plan becomes an Outcome with status kRefused and the plan's error text.
  if (!plan) return {poster::Outcome::Status::kRefused, error, "", {}, {}};
  std::vector<std::unique_ptr<poster::PosterPart>> drawn;
  bool overflowed = false;
  // Each part gets its own PosterPart and draws the range [first, end) of groups that GroupsOfPart
  // gives it. A false Draw only marks overflow, so every part is still drawn.
  for (int part = 0; part < parts; ++part) {
    drawn.push_back(std::make_unique<poster::PosterPart>(input, *plan));
    EXPECT_TRUE(drawn.back()->Allocated());
    const auto [first, end] = poster::GroupsOfPart(part, parts);
    if (!drawn.back()->Draw(first, end, {})) overflowed = true;
  }
  // Each other part's reached blocks have their counters joined in block order, then added into
  // part 0 in one call. After this loop part 0 holds the sums.
  for (int part = 1; part < parts; ++part) {
    const poster::PosterPart& from = *drawn[static_cast<size_t>(part)];
    const std::vector<uint32_t> blocks = from.ReachedBlocks();
    std::vector<uint32_t> counters;
    for (const uint32_t block : blocks)
      counters.insert(counters.end(), from.BlockData(block), from.BlockData(block) + from.BlockLength(block));
    drawn[0]->Add(blocks, counters.data());
  }
  // The overflow flag decides the outcome. With true, Finish refuses even when its own counts are
  // fine.
  return drawn[0]->Finish(overflowed);
}

const std::vector<std::string> kFern = {"0 0 0 0 .16 0", ".85 .04 0 -.04 .85 1.6", ".2 -.26 0 .23 .22 1.6",
                                        "-.15 .28 0 .26 .24 .44"};

// Render uses 3 threads. Each part count, including one part, must give byte-identical pixels and
// the same inside count.
TEST(PosterParts, SamePixelsAsRenderWhateverTheParts) {
  for (const poster::Style style : {poster::Style::kDensity, poster::Style::kScreen}) {
    poster::Settings settings;
    settings.width = 200, settings.points = 2'000'000, settings.style = style, settings.threads = 3;
    const poster::Input input = Moment(kFern, settings);
    const poster::Outcome rendered = poster::Render(input);
    ASSERT_EQ(rendered.status, poster::Outcome::Status::kDone) << rendered.error;
    for (const int parts : {1, 3, 16, 20}) {
      const poster::Outcome outcome = DrawInParts(input, parts);
      ASSERT_EQ(outcome.status, poster::Outcome::Status::kDone) << outcome.error;
      EXPECT_TRUE(outcome.picture.pixels == rendered.picture.pixels) << parts << " parts";
      EXPECT_EQ(outcome.picture.pointsInside, rendered.picture.pointsInside);
    }
  }
}

TEST(PosterParts, AnOverflowInOnePartRefusesThePoster) {
  poster::Settings settings;
  settings.width = 100, settings.points = 100'000;
  const poster::Input input = Moment(kFern, settings);
  const auto plan = poster::PlanParts(input, kRoomy, nullptr, nullptr);
  ASSERT_TRUE(plan);
  poster::PosterPart part(input, *plan);
  // Drawing just group range [0, 1) succeeds, so the refusal below comes only from the flag.
  ASSERT_TRUE(part.Draw(0, 1, {}));
  EXPECT_EQ(part.Finish(true).status, poster::Outcome::Status::kRefused);
}

// 64 << 20 is 67108864 bytes. The shortfall echoes that cap, reports more bytes needed, and gives
// a largest size keeping the 2:1 shape within one pixel.
TEST(PosterParts, OverTheCapSaysTheLargestThatFits) {
  poster::Settings settings;
  settings.width = 4000, settings.height = 2000, settings.memoryCap = 64u << 20;
  const poster::Input input = Moment(kFern, settings);
  std::string error;
  std::optional<poster::MemoryShortfall> shortfall;
  EXPECT_FALSE(poster::PlanParts(input, kRoomy, &error, &shortfall));
  ASSERT_TRUE(shortfall) << error;
  EXPECT_GT(shortfall->needed, shortfall->cap);
  EXPECT_EQ(shortfall->cap, 64u << 20);
  ASSERT_GT(shortfall->largestWidth, 0);
  EXPECT_NEAR(shortfall->largestWidth, shortfall->largestHeight * 2, 1);
  // The largest fits on its own, and one pixel wider does not.
  for (const int extra : {0, 2}) {
    poster::Input sized = input;
    sized.settings.width = shortfall->largestWidth + extra,
    sized.settings.height = shortfall->largestHeight + extra / 2;
    EXPECT_EQ(poster::PlanParts(sized, kRoomy, nullptr, nullptr).has_value(), extra == 0) << extra;
  }
  // A size out of range is no matter of memory.
  settings.width = 100000, settings.memoryCap = 0;
  // Cleared so a shortfall left by the earlier call cannot satisfy the check below. A size out of
  // range must leave it unset.
  shortfall.reset();
  EXPECT_FALSE(poster::PlanParts(Moment(kFern, settings), kRoomy, &error, &shortfall));
  EXPECT_FALSE(shortfall);
}

}  // namespace
