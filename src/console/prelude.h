// A recorded run gone through again before a back end's own keys: the way
// a saved moment is opened. The keys of the recording are given back at the
// steps where they took effect, then the run arrives at the moment, where
// whoever made the prelude puts back what re-running did not make again.
//
// Re-running every step of a long drawing would take as long as the drawing
// did. So a stretch of more than the prelude's `exactStretch` steps without
// a key runs short: that many steps, plus its length's remainder modulo
// kStretchPeriod, and its skipped steps are counted at its end. What such a stretch does
// over and over - a drawing's passes of sixteen steps, a screen's polls for
// a key of a few - repeats with a period that divides kStretchPeriod, so the
// run arrives at the same place in the program as the recording did. What
// the skipped steps would have changed (the point, the random sequence, the
// drawing on the plane) is not made again: the arrival puts it back, and a
// run that runs short plots its points on a plane of its own, so that the
// screen's plane keeps only what the program drew besides them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_script.h"
#include "console/revision.h"

namespace console {

class Console;

// A key of a recording and the step after which it took effect.
struct TimedKey {
  int64_t step = 0;
  int key = 0;
  Edit edit = {};  // with kKeyEdit
};

// Thrown when a prelude's run parts from its recording: a key comes where
// the program does not take it, or the arrival finds another moment. Only
// the first run of a prelude meets it (the probe that checks an opened
// picture or link, a headless replay): a prelude that has once arrived
// arrives again.
struct PreludeMismatch {};

// How much of a long stretch runs step by step. Whatever the program does
// after a key settles into its period within some hundreds of steps; the
// rest of the exact part is there so that an overflow that comes soon
// enough comes in the short run too. kQuickExactStretch catches one within
// 65 536 points of a stretch's start and makes a recording of many edits
// quick to open; kExactStretch, within a million, as openings always did.
inline constexpr int64_t kQuickExactStretch = int64_t{1} << 20;
inline constexpr int64_t kExactStretch = int64_t{1} << 24;
inline constexpr int64_t kStretchPeriod = 720720;  // every period up to 16 divides it

struct Prelude {
  std::vector<TimedKey> keys;            // in the order taken, steps never decreasing
  int64_t endStep = 0;                   // the moment: the run arrives at this event check
  bool runShort = true;                  // long stretches run short (see above)
  int64_t exactStretch = kExactStretch;  // how much of a long stretch runs step by step
  int revision = kFirstRevision;         // the behaviour the recording follows
  // The recording's <check HEX16>, if it has one: a digest of where it
  // ended, for `arrive` to compare when every step was run again.
  std::optional<uint64_t> check = std::nullopt;
  // The recording's <opened TEXT>, if it has one: what its run was started
  // on, the program's to put in place (see `starting`).
  std::string opened = {};
  // Optional: called as a run begins to go through the prelude, before its
  // first step, so that the program starts on what the recording's run
  // was started on.
  std::function<void()> starting = {};
  // Called at the arrival, before anything else runs there; false says the
  // run did not reach the recorded moment.
  std::function<bool(Console&)> arrive;
  // Optional: called with how far the run has come, from 0 to 1 (the steps
  // run over those it will run, StepsOfRun), at least every
  // kPreludeProgressChecks steps and at every key on the way, to show
  // progress. It must not touch the console.
  std::function<void(double done)> progress;
};

inline constexpr int kPreludeProgressChecks = 1 << 26;

// The keys of a recipe's script, the step it ends at, its revision and its
// check, when it is one the program recorded: keys and <steps N> holds only.
std::optional<Prelude> PreludeOfScript(const std::vector<ScriptItem>& script);

// The steps a run through `prelude` takes to its moment, its long stretches
// run short when it runs short: what going through it costs, known before
// it starts.
int64_t StepsOfRun(const Prelude& prelude);

}  // namespace console
