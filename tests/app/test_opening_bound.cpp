// Opening a recording never runs for long by itself: what checking it
// costs, every stretch and every hold, is reckoned before anything runs,
// and a recording beyond the bound is refused at once with the length of
// the re-run that would open it. And the exact moment covers the weights.
#include <gtest/gtest.h>

#include <string>

#include "app/moment.h"
#include "app/open_moment.h"
#include "app/replay.h"
#include "app/rerun_bound.h"
#include "app/ways_back.h"
#include "console/prelude.h"
#include "picture/moment_codec.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

using picture::Moment;

const std::string kGasket = "<revision 4>" + DemoKeys(16);
// A hold that runs short however short the exact part of a stretch is.
const std::string kLongHold = "<steps " + std::to_string(console::kExactStretch * 4 + 999) + ">";

Moment MomentAfter(const std::string& keys) {
  const ProgramRun run(keys, 0);
  auto moment = MomentNow(run.console(), true);
  EXPECT_TRUE(moment);
  return *moment;
}

// `moment` with other keys, its values and digest left as they were: a
// recording whose keys were changed after it was saved, read back as a
// picture's would be.
Moment WithKeys(Moment moment, const std::string& keys) {
  const auto script = console::ParseKeyScript(keys);
  EXPECT_TRUE(script) << Why(script);
  moment.endStep = console::PreludeOfScript(*script)->endStep;
  moment.keys = keys;
  moment.parsed = nullptr;
  auto read = picture::DecodeMomentText(picture::MomentText(moment), keys);
  EXPECT_TRUE(read) << Why(read);
  return *read;
}

// The first item that starts with `from` replaced by `to`.
Moment WithKeysChanged(const Moment& moment, const std::string& from, const std::string& to) {
  std::string keys = moment.keys;
  const size_t at = keys.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  keys.replace(at, keys.find('>', at) + 1 - at, to);
  return WithKeys(moment, keys);
}

// Five hundred edits with long holds cost one short run at most, refused
// when it parts from the recording; a thousand or more are refused before
// anything runs. Either way the re-run it would take is offered.
TEST(OpeningBound, ManyEditsWithLongHoldsAreBoundedBeforeAnythingRuns) {
  const Moment real = MomentAfter(kGasket + "<points 100>");
  for (const auto& [edits, atOnce] : {std::pair{500, false}, std::pair{1'000, true}, std::pair{20'000, true}}) {
    SCOPED_TRACE(edits);
    // Written, not run: the edits and holds are put after a real moment's keys.
    const Moment forged = WithKeys(real, real.keys.substr(0, real.keys.rfind("<check")) +
                                             Repeated("<pan 1 0>" + kLongHold + "<pan -1 0>" + kLongHold, edits / 2));
    const auto ways = WaysBackTo(forged, Return::kRestore);
    ASSERT_EQ(!ways, atOnce);
    int64_t steps = 0;
    if (ways) {
      for (const WayBack& way : ways->ways) steps += console::StepsOfRun(way.prelude);
      EXPECT_LE(steps, kMostRerunSteps);
      EXPECT_EQ(ways->failed.code, console::ReasonCode::kRerunTooLong);
    } else {
      EXPECT_EQ(ways.reason().code, console::ReasonCode::kCheckTooLong);
    }
    const auto opened = CheckToOpen(MomentToOpen{forged, Return::kRestore, std::nullopt});
    ASSERT_FALSE(opened);
    EXPECT_NE(Why(opened).find("--rerun-keys"), std::string::npos) << Why(opened);
    if (atOnce) {
      EXPECT_EQ(Why(RunToMoment(forged, Return::kRestore, 0)), Why(ways));
    }
  }
}

TEST(OpeningBound, AGenuineRecordingOfManyPansOpensByTheQuickWay) {
  // Each hold just long enough to run short by either exact part.
  const std::string hold = "<steps " + std::to_string(console::kExactStretch + 999) + ">";
  const Moment moment = MomentAfter(kGasket + Repeated("<pan 3 0>" + hold, 40) + "<points 10>");
  const auto ways = WaysBackTo(moment, Return::kRestore);
  ASSERT_TRUE(ways) << Why(ways);
  ASSERT_FALSE(ways->ways.empty());
  EXPECT_EQ(ways->ways.front().prelude.exactStretch, console::kQuickExactStretch);
  EXPECT_LE(console::StepsOfRun(ways->ways.front().prelude), kMostRerunSteps);
  const auto opened = CheckToOpen(MomentToOpen{moment, Return::kRestore, std::nullopt});
  ASSERT_TRUE(opened) << Why(opened);
  EXPECT_EQ(opened->prelude.exactStretch, console::kQuickExactStretch);
}

// Each way's share of the progress adds up to the whole, the quick way first.
TEST(OpeningBound, WaysAreCheapestFirstAndShareTheProgress) {
  const Moment moment = MomentAfter(kGasket + kLongHold + "<F2>" + kLongHold);
  const auto ways = WaysBackTo(moment, Return::kRestore);
  ASSERT_TRUE(ways) << Why(ways);
  ASSERT_EQ(ways->ways.size(), 3u);
  EXPECT_EQ(ways->ways[0].prelude.exactStretch, console::kQuickExactStretch);
  EXPECT_EQ(ways->ways[1].prelude.exactStretch, console::kExactStretch);
  EXPECT_EQ(ways->ways[2].way, Return::kRerun);
  double shares = 0;
  for (const WayBack& way : ways->ways) {
    EXPECT_DOUBLE_EQ(way.before, shares);
    shares += way.share;
  }
  EXPECT_DOUBLE_EQ(shares, 1);
}

TEST(OpeningBound, AKeysOnlyPictureIsReRunOnlyWhenQuickOrAskedFor) {
  console::Prelude prelude;
  prelude.endStep = kMostRerunSteps + 1;
  const auto refused = KeysRerun(prelude, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.reason().code, console::ReasonCode::kCheckTooLong);
  EXPECT_TRUE(KeysRerun(prelude, true));
  prelude.endStep = kMostRerunSteps;
  EXPECT_TRUE(KeysRerun(prelude, false));
}

// A recording whose weights were changed after it was saved opens nowhere
// as exact; one of revision 3 keeps the digest it was saved with.
TEST(OpeningBound, ChangedWeightsAreRefusedFromRevisionFourOn) {
  for (const auto& [revision, refused] : {std::pair{4, true}, std::pair{3, false}}) {
    SCOPED_TRACE(revision);
    const std::string keys = "<revision " + std::to_string(revision) + ">" + DemoKeys(16) +
                             "<points 500><weight 1 0.8><points 500>" + kLongHold;
    const Moment moment = MomentAfter(keys);
    const Moment changed = WithKeysChanged(moment, "<weight 1 ", "<weight 1 .1>");
    for (const Return how : {Return::kRestore, Return::kFresh}) {
      const auto ways = WaysBackTo(changed, how);
      ASSERT_TRUE(ways) << Why(ways);
      const auto opened = CheckToOpen(MomentToOpen{changed, how, std::nullopt});
      EXPECT_EQ(!opened, refused) << Why(opened);
    }
    // The moment as saved opens.
    EXPECT_TRUE(CheckToOpen(MomentToOpen{moment, Return::kRestore, std::nullopt}));
  }
}

}  // namespace
