#include "app/open_moment.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/replay.h"
#include "app/rerun_bound.h"
#include "backends/headless/headless_console.h"
#include "picture/recipe_reader.h"
#include "program/globals.h"
#include "program/states.h"

namespace {

// What a check run found: whether it arrived, and the moment it arrived
// at, plane and all, when it was asked for.
struct Probed {
  bool arrived = false;
  std::optional<Moment> there;
};

// Puts back the running program's globals and console however the check
// run ends: arrived, parted, or abandoned by the progress hook.
class KeepRunning {
 public:
  KeepRunning() : globals_(G), console_(con) {}
  ~KeepRunning() {
    G = globals_;
    con = console_;
  }
  KeepRunning(const KeepRunning&) = delete;
  KeepRunning& operator=(const KeepRunning&) = delete;

 private:
  const Globals globals_;
  console::Console* const console_;
};

// The console of a check run. Its progress is reported outside the
// program's fast loops, at their boundary: the hook may hand control to a
// host (the page's) or throw, which a fast loop's own code is not built for.
class ProbeConsole : public console::HeadlessConsole {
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
    const double end = static_cast<double>(std::max<int64_t>(prelude.endStep, 1));
    prelude.progress = [probe, end](int64_t step) { probe->Reached(std::min(1.0, static_cast<double>(step) / end)); };
    return prelude;
  }

  void Reached(double done) {
    if (!InFastLoop()) return progress_(done);
    due_ = done;
    WantLoopBoundary();
  }

  OpenProgress progress_;
  std::optional<double> due_;  // progress to report at the fast loop's boundary
};

// Runs a fresh program through `prelude` on a headless console, to its
// arrival, keeping the globals of the program that is running.
Probed Probe(console::Prelude prelude, const OpenProgress& progress, bool keepWhereItArrives) {
  const KeepRunning keep;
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
  const OpenProgress nearlyDone = [progress](double) {
    if (progress) progress(1);
  };
  if (!Probe(quick, nearlyDone, false).arrived) return slowWay;
  return quick;
}

std::optional<OpenedMoment> Refused(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return std::nullopt;
}

// A run with stretches run short that parts from the recording (an
// overflow that came at another step) is tried again re-running every step,
// as the headless replay does, when that is quick.
std::optional<OpenedMoment> Opened(const Moment& moment, Return how, std::string* error, const OpenProgress& progress) {
  try {
    for (const Return way : {how, Return::kRerun}) {
      if (way == Return::kRerun && how != Return::kRerun && !RerunIsQuick(moment.endStep))
        return Refused(error, RerunTooLong(moment.endStep));
      const bool slow = way == Return::kRerun;
      const Probed probed = Probe(PreludeTo(moment, way), progress, slow);
      if (probed.arrived) {
        console::Prelude prelude = PreludeTo(moment, way);
        if (slow) prelude = QuickWayTo(probed, std::move(prelude), progress);
        return OpenedMoment{std::move(prelude), way != Return::kFresh};
      }
      if (slow) break;
    }
  } catch (const MomentRefused& refused) {
    // A value of the moment does not fit the transform set its keys make:
    // no way back to it would draw what was saved.
    return Refused(error, refused.reason);
  }
  return Refused(error, "the moment does not match its keys: re-running them leads elsewhere");
}

// A picture without a moment carries keys only: they are re-run out of
// sight first, and refused when they arrive elsewhere than their check says.
std::optional<OpenedMoment> KeysOnly(console::Prelude prelude, std::string* error, const OpenProgress& progress) {
  if (const auto check = prelude.check)
    prelude.arrive = [check](console::Console& console) { return EndCheckNow(console) == *check; };
  const Probed probed = Probe(prelude, progress, true);
  if (!probed.arrived)
    return Refused(error, prelude.check ? std::string(kArrivedElsewhere)
                                        : "the picture's keys come where the program does not take them");
  return OpenedMoment{QuickWayTo(probed, std::move(prelude), progress), true};
}

}  // namespace

std::optional<MomentToOpen> ReadToOpen(const std::string& source, std::string* error) {
  if (IsLink(source)) {
    auto moment = ReadLink(source, error);
    if (!moment) return std::nullopt;
    const Return how = LinkReturn(*moment);
    return MomentToOpen{std::move(moment), how, std::nullopt};
  }
  const auto bytes = console::ReadPictureFile(source, error);
  if (!bytes) return std::nullopt;
  return ReadPictureToOpen(*bytes, error);
}

std::optional<MomentToOpen> ReadPictureToOpen(std::span<const uint8_t> png, std::string* error) {
  std::string problem;
  if (auto moment = ReadPictureMomentOf(png, &problem)) return MomentToOpen{std::move(moment), Return::kRestore, {}};
  if (!problem.empty()) {
    if (error != nullptr) *error = problem;
    return std::nullopt;
  }
  const auto script = console::ReadRecipe(png, error);
  if (!script) return std::nullopt;
  auto prelude = console::PreludeOfScript(*script);
  if (!prelude) {
    if (error != nullptr) *error = "the picture's keys are not ones the program recorded";
    return std::nullopt;
  }
  prelude->runShort = false;
  return MomentToOpen{std::nullopt, Return::kRerun, std::move(prelude)};
}

std::optional<OpenedMoment> CheckToOpen(const MomentToOpen& toOpen, std::string* error, const OpenProgress& progress) {
  if (toOpen.moment) return Opened(*toOpen.moment, toOpen.how, error, progress);
  if (toOpen.keysOnly) return KeysOnly(*toOpen.keysOnly, error, progress);
  return Refused(error, "not a picture of ifsdraw");
}

std::optional<OpenedMoment> OpenMoment(const std::string& source, std::string* error, const OpenProgress& progress) {
  const auto toOpen = ReadToOpen(source, error);
  if (!toOpen) return std::nullopt;
  return CheckToOpen(*toOpen, error, progress);
}

std::optional<OpenedMoment> OpenPicture(std::span<const uint8_t> png, std::string* error,
                                        const OpenProgress& progress) {
  const auto toOpen = ReadPictureToOpen(png, error);
  if (!toOpen) return std::nullopt;
  return CheckToOpen(*toOpen, error, progress);
}

std::optional<SharedLink> LinkToNow() {
  if (con == nullptr) return std::nullopt;
  const auto moment = MomentNow(*con, false);
  if (!moment) return std::nullopt;
  return SharedLink{LinkOf(*moment), LinkIsExact(*moment)};
}
