// The headless back end: the same screen model, driven by a script of keys
// and counted points instead of a keyboard and a clock, so that a run is
// fully deterministic. Used by the tests and by ifsdraw-headless.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "console/console.h"
#include "console/key_script.h"

namespace backends {

class HeadlessConsole : public console::Console {
 public:
  // Gives more script items when the script has run dry and no hold is
  // running, so that a caller can choose each key after seeing what the
  // previous one did. `waitingForKey` is true when the program waits for a
  // key, false when it is drawing at the end of a hold. No items: the run
  // ends as it would without a refill.
  using Refill = std::function<std::vector<console::ScriptItem>(bool waitingForKey)>;

  HeadlessConsole(std::vector<console::ScriptItem> script, int64_t finalPoints, Refill refill = {},
                  std::optional<console::Prelude> prelude = {});
  // Once the script's last key has been taken the run goes on for
  // `finalPoints` more points; it also ends (RunEnded) as soon as the program
  // waits for a key that the script does not give. A script that ends in a
  // <steps N> hold with no final points ends exactly after those steps.
  //
  // With a `prelude`, the run first goes through it (Console::SetPrelude);
  // the script starts where it arrives, and an empty script with no final
  // points ends the run right there.

  void LimitPolls(int64_t polls) { pollLimit_ = polls; }
  bool PollLimitReached() const { return pollLimitReached_; }
  // A <steps N> hold keeps a program that waits for a key polling; after
  // `polls` polls in all the run ends, and PollLimitReached() says so.

  void SetEndCheck(std::function<uint64_t(const console::Console&)> endCheck) { endCheck_ = std::move(endCheck); }
  bool ArrivedElsewhere() const { return arrivedElsewhere_; }
  // A script's <check HEX16> is compared, at the event check where the
  // steps before it end, with `endCheck` of the run there (a script that
  // goes on from a recording checks it on the way); a run that
  // arrived elsewhere ends at once, and ArrivedElsewhere() says so. With no
  // `endCheck` (it is the program's to compute) checks are passed over.

  void SetProgress(std::function<void(int64_t steps)> progress) { progress_ = std::move(progress); }
  // Called with StepsTaken() every kProgressChecks steps or so while the
  // run goes on (not while it goes through a prelude), to show progress.
  // It must not touch the console: the run stays exactly as without it.
  static constexpr int kProgressChecks = 1 << 26;

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;
  void PreludeDone() override { Advance(); }

 private:
  // What the script is doing.
  enum class Phase {
    kFollowing,       // its items take effect one by one as the program asks
    kHoldingPoints,   // a <points N> hold: the program draws N points
    kHoldingSteps,    // a <steps N> hold: the program runs until step stepsHoldEnd_
    kKeyAheadOfDraw,  // an ordinary key is next: given when asked for; a program that draws instead gets the final
                      // points
    kFinalPoints,     // used up: the program draws the final points
  };
  // How the run ends, once it is to end.
  enum class Ending {
    kNotYet,
    kAfterPendingKeys,  // at the next event check where no function key is pending or running
    kExactly,           // at the next event check, even inside a command
  };

  void Advance(bool waitingForKey = false);
  void ReleaseHold(bool waitingForKey);
  bool TopUp(bool waitingForKey);
  bool HoldingSteps() const { return phase_ == Phase::kHoldingSteps; }

  std::deque<console::ScriptItem> script_;
  int64_t finalPoints_;
  Refill refill_;
  Phase phase_ = Phase::kFollowing;
  Ending ending_ = Ending::kNotYet;
  int64_t stepsHoldEnd_ = 0;       // the step at which a <steps N> hold ends
  bool lastWasStepsHold_ = false;  // the last item taken was a <steps N> hold
  int64_t polls_ = 0;
  int64_t pollLimit_ = INT64_MAX;
  bool pollLimitReached_ = false;
  std::function<void(int64_t)> progress_;
  std::function<uint64_t(const console::Console&)> endCheck_;
  bool arrivedElsewhere_ = false;
  bool serving_ = false;  // in Service: the run stands at an event check
};

}  // namespace backends
