#include "app/open_moment.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "app/opened_recipe.h"
#include "app/replay.h"
#include "app/rerun_bound.h"
#include "app/ways_back.h"
#include "backends/headless/headless_console.h"
#include "picture/recipe_reader.h"
#include "program/globals.h"
#include "program/scoped_session.h"
#include "program/states.h"

namespace {

// What a check run found: whether it arrived, and the moment it arrived
// at, plane and all, when it was asked for.
struct Probed {
  bool arrived = false;
  std::optional<picture::Moment> there;
};

// The console of a check run. Its progress is reported outside the
// program's fast loops, at their boundary: the hook may hand control to a
// host (the page's) or throw, which a fast loop's own code is not built for.
class ProbeConsole : public backends::HeadlessConsole {
 public:
  ProbeConsole(console::Prelude prelude, const OpenProgress& progress)
      : HeadlessConsole({}, 0, {}, WithProgress(std::move(prelude), progress, this)), progress_(progress) {}

 protected:
  void LoopBoundary() override {
    if (!due_) return;
    const double done = *due_;
    due_.reset();
    progress_(done);
  }

 private:
  static console::Prelude WithProgress(console::Prelude prelude, const OpenProgress& progress, ProbeConsole* probe) {
    if (!progress) return prelude;
    prelude.progress = [probe](double done) { probe->Reached(done); };
    return prelude;
  }

  // A run of many short stretches reaches the hook at every key: it hears
  // of them a few dozen times a second, often enough to answer at once and
  // seldom enough that handing control to a host costs nothing.
  void Reached(double done) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTold_ < kTellEvery) return;
    lastTold_ = now;
    if (!InFastLoop()) return progress_(done);
    due_ = done;
    WantLoopBoundary();
  }

  static constexpr std::chrono::milliseconds kTellEvery{20};
  OpenProgress progress_;
  std::optional<double> due_;  // progress to report at the fast loop's boundary
  std::chrono::steady_clock::time_point lastTold_{};
};

// Runs a fresh program through `prelude` on a headless console, to its
// arrival, keeping the globals of the program that is running.
Probed Probe(console::Prelude prelude, const OpenProgress& progress, bool keepWhereItArrives) {
  const ScopedSession keep;
  Probed probed;
  try {
    ProbeConsole probe(std::move(prelude), progress);
    RunProgramOn(probe);
    probed.arrived = true;
    if (keepWhereItArrives) probed.there = MomentNow(probe, true);
  } catch (const console::PreludeMismatch&) {
  }
  return probed;
}

// A run that re-ran every step is not made again: the window or page goes
// to where it arrived by restoring it, which is quick, once a short run is
// found to arrive there too (an overflow that comes at another step when
// run short keeps the slow way).
console::Prelude QuickWayTo(const Probed& probed, console::Prelude slowWay, const OpenProgress& progress) {
  if (!probed.there) return slowWay;
  console::Prelude quick = PreludeTo(*probed.there, Return::kRestore);
  quick.exactStretch = console::kQuickExactStretch;
  const OpenProgress nearlyDone = [progress](double) {
    if (progress) progress(1);
  };
  if (!Probe(quick, nearlyDone, false).arrived) return slowWay;
  return quick;
}

console::Reason Refused(console::ReasonCode code) { return console::Refusal(code); }

// The ways back to the moment are tried cheapest first (see ways_back.h);
// the first that arrives is the one the back end goes through.
console::Expected<OpenedMoment> Opened(const picture::Moment& moment, Return how, const OpenProgress& progress) {
  try {
    auto ways = WaysBackTo(moment, how);
    if (!ways) return ways.reason();
    for (const WayBack& way : ways->ways) {
      const bool slow = way.way == Return::kRerun;
      const Probed probed = Probe(way.prelude, ShareOf(way, progress), slow);
      if (!probed.arrived) continue;
      console::Prelude prelude = way.prelude;
      if (slow) prelude = QuickWayTo(probed, std::move(prelude), progress);
      return OpenedMoment{std::move(prelude), way.way != Return::kFresh};
    }
    return ways->failed;
  } catch (const MomentRefused& refused) {
    // A value of the moment does not fit the transform set its keys make:
    // no way back to it would draw what was saved.
    return refused.reason;
  }
}

// A picture without a moment carries keys only: they are re-run out of
// sight first, and refused when they arrive elsewhere than their check says.
console::Expected<OpenedMoment> KeysOnly(console::Prelude keys, const OpenProgress& progress, bool rerunAsked) {
  auto rerun = KeysRerun(std::move(keys), rerunAsked);
  if (!rerun) return rerun.reason();
  console::Prelude prelude = std::move(*rerun);
  if (const auto check = prelude.check)
    prelude.arrive = [check](console::Console& console) { return EndCheckNow(console) == *check; };
  const Probed probed = Probe(prelude, progress, true);
  if (!probed.arrived)
    return Refused(prelude.check ? console::ReasonCode::kArrivedElsewhere : console::ReasonCode::kKeysNotTaken);
  return OpenedMoment{QuickWayTo(probed, std::move(prelude), progress), true};
}

}  // namespace

console::Expected<MomentToOpen> ReadToOpen(const std::string& source) {
  if (IsLink(source)) {
    auto moment = ReadLink(source);
    if (!moment) return moment.reason();
    const Return how = LinkReturn(*moment);
    return MomentToOpen{std::move(*moment), how, std::nullopt};
  }
  const auto bytes = picture::ReadPictureFile(source);
  if (!bytes) return bytes.reason();
  return ReadPictureToOpen(*bytes);
}

console::Expected<MomentToOpen> ReadPictureToOpen(std::span<const uint8_t> png) {
  auto read = ReadPicture(png);
  if (!read) return read.reason();
  if (read->moment) return MomentToOpen{std::move(read->moment), Return::kRestore, {}};
  auto prelude = console::PreludeOfScript(read->script);
  if (!prelude) return Refused(console::ReasonCode::kKeysNotRecorded);
  prelude->runShort = false;
  auto starting = StartingOnItsFile(std::move(*prelude));
  if (!starting) return starting.reason();
  return MomentToOpen{std::nullopt, Return::kRerun, std::move(*starting)};
}

console::Expected<OpenedMoment> CheckToOpen(const MomentToOpen& toOpen, const OpenProgress& progress, bool rerunAsked) {
  if (toOpen.moment) return Opened(*toOpen.moment, rerunAsked ? Return::kRerun : toOpen.how, progress);
  if (toOpen.keysOnly) return KeysOnly(*toOpen.keysOnly, progress, rerunAsked);
  return Refused(console::ReasonCode::kNotPicture);
}

console::Expected<OpenedMoment> OpenMoment(const std::string& source, const OpenProgress& progress, bool rerunAsked) {
  const auto toOpen = ReadToOpen(source);
  if (!toOpen) return toOpen.reason();
  return CheckToOpen(*toOpen, progress, rerunAsked);
}

console::Expected<OpenedMoment> OpenPicture(std::span<const uint8_t> png, const OpenProgress& progress,
                                            bool rerunAsked) {
  const auto toOpen = ReadPictureToOpen(png);
  if (!toOpen) return toOpen.reason();
  return CheckToOpen(*toOpen, progress, rerunAsked);
}

std::optional<SharedLink> LinkToNow() {
  if (con == nullptr) return std::nullopt;
  const auto moment = MomentNow(*con, false);
  if (!moment) return std::nullopt;
  return SharedLink{picture::LinkOf(*moment), LinkIsExact(*moment)};
}
