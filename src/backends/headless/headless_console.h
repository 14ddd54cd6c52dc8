// The headless back end: the same screen model, driven by a script of keys
// and counted points instead of a keyboard and a clock, so that a run is
// fully deterministic. Used by the tests and by ifsdraw-headless.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/key_script.h"

namespace console {

class HeadlessConsole : public Console {
 public:
  // Gives more script items when the script has run dry and no hold is
  // running, so that a caller can choose each key after seeing what the
  // previous one did. `waitingForKey` is true when the program waits for a
  // key, false when it is drawing at the end of a hold. No items: the run
  // ends as it would without a refill.
  using Refill = std::function<std::vector<ScriptItem>(bool waitingForKey)>;

  // Once the script's last key has been taken the run goes on for
  // `finalPoints` more points; it also ends (RunEnded) as soon as the program
  // waits for a key that the script does not give. A script that ends in a
  // <steps N> hold with no final points ends exactly after those steps.
  HeadlessConsole(std::vector<ScriptItem> script, int64_t finalPoints, Refill refill = {});

  // A <steps N> hold keeps a program that waits for a key polling; after
  // `polls` polls in all the run ends, and PollLimitReached() says so.
  void LimitPolls(int64_t polls) { pollLimit_ = polls; }
  bool PollLimitReached() const { return pollLimitReached_; }

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;

 private:
  void Advance(bool waitingForKey = false);
  void ReleaseHold(bool waitingForKey);
  bool TopUp(bool waitingForKey);
  bool HoldingSteps() const { return stepsHoldEnd_ >= 0; }

  std::deque<ScriptItem> script_;
  int64_t finalPoints_;
  Refill refill_;
  bool holding_ = false;       // a <points N> hold runs
  int64_t stepsHoldEnd_ = -1;  // the step at which a <steps N> hold ends
  bool lastWasStepsHold_ = false;
  bool finalCounting_ = false;
  bool keyWaiting_ = false;  // an ordinary key is next and the program draws
  bool ended_ = false;
  bool endExactly_ = false;  // end at once, even inside a command
  int64_t polls_ = 0;
  int64_t pollLimit_ = INT64_MAX;
  bool pollLimitReached_ = false;
};

}  // namespace console
