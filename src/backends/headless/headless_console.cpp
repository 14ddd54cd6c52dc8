#include "backends/headless/headless_console.h"

#include <algorithm>
#include <climits>

namespace backends {

HeadlessConsole::HeadlessConsole(std::vector<console::ScriptItem> script, int64_t finalPoints, Refill refill,
                                 std::optional<console::Prelude> prelude)
    : script_(script.begin(), script.end()), finalPoints_(finalPoints), refill_(std::move(refill)) {
  SetRevision(console::RevisionOf(script));
  if (prelude) {
    // The prelude ends at its moment as a <steps N> hold would.
    lastWasStepsHold_ = true;
    SetPrelude(std::move(*prelude));
    return;
  }
  Advance();
}

// Brings the head of the script into effect: a hold starts counting points
// or steps, a function key is pressed (queued like a press in the window;
// should the queue be full, the key waits for room instead of being lost),
// and a dry script asks the refill for more or starts the final count.
void HeadlessConsole::Advance(bool waitingForKey) {
  for (;;) {
    while (phase_ != Phase::kHoldingPoints && !HoldingSteps() && !script_.empty()) {
      const console::ScriptItem head = script_.front();
      if (head.key == 0 && (head.revision != 0 || head.check || !head.opened.empty())) {
        // Marks, not holds. The revision was taken at the start; the check
        // is compared at an event check, where the recording ended.
        if (head.check && !serving_) {
          ServiceSoon();
          return;
        }
        script_.pop_front();
        if (head.check && endCheck_ && endCheck_(*this) != *head.check) {
          arrivedElsewhere_ = true;
          throw console::RunEnded{};
        }
        continue;
      }
      if (head.key == 0) {
        script_.pop_front();
        lastWasStepsHold_ = head.holdSteps > 0;
        if (head.holdPoints > 0) {
          phase_ = Phase::kHoldingPoints;
          SetPlotBudget(head.holdPoints);
        } else if (head.holdSteps > 0) {
          // Served at the step where the hold ends (see Service).
          phase_ = Phase::kHoldingSteps;
          stepsHoldEnd_ = StepsTaken() + head.holdSteps;
          ServiceSoon();
        }
        continue;
      }
      lastWasStepsHold_ = false;
      if (console::IsCommandKey(head.key)) {
        if (FunctionKeyQueueFull()) return;
        script_.pop_front();
        if (head.key == console::kKeyEdit)
          PressEdit(head.edit);
        else
          PressFunctionKey(head.key - console::kKeyF1 + 1);
        continue;
      }
      // An ordinary key waits to be asked for. A program that draws instead
      // gets the final points, as if the script had ended, so that a key
      // typed while drawing cannot keep the run going for ever.
      if (phase_ != Phase::kKeyAheadOfDraw) {
        phase_ = Phase::kKeyAheadOfDraw;
        SetPlotBudget(finalPoints_);
      }
      return;
    }
    if (phase_ == Phase::kHoldingPoints || HoldingSteps() || phase_ == Phase::kFinalPoints) return;
    if (!TopUp(waitingForKey)) break;
  }
  // With no final points the program still runs on until it waits for a
  // key or is about to plot a point, so that the screen has settled.
  phase_ = Phase::kFinalPoints;
  if (finalPoints_ == 0 && lastWasStepsHold_) {
    // After <steps N> the run stops at that very step, inside a command if
    // need be: that is the screen the script was recorded to reach.
    ending_ = Ending::kExactly;
    ServiceSoon();
    return;
  }
  SetPlotBudget(finalPoints_);
}

bool HeadlessConsole::TopUp(bool waitingForKey) {
  if (!refill_) return false;
  const std::vector<console::ScriptItem> more = refill_(waitingForKey);
  script_.insert(script_.end(), more.begin(), more.end());
  return !more.empty();
}

void HeadlessConsole::ReleaseHold(bool waitingForKey) {
  phase_ = Phase::kFollowing;
  SetPlotBudget(INT64_MAX);
  Advance(waitingForKey);
}

int HeadlessConsole::NextKey() {
  // A function key pressed earlier in the script goes first; a hold after
  // it counts the points drawn once it has acted.
  if (FunctionKeyPending()) return console::kNoKey;
  // The program waits for a key: point holds end, step holds go on.
  while (phase_ == Phase::kHoldingPoints && !FunctionKeyPending()) ReleaseHold(true);
  Advance(true);  // a function key that waited for room is pressed now
  if (FunctionKeyPending()) return console::kNoKey;
  if (HoldingSteps()) {
    if (++polls_ > pollLimit_) {
      pollLimitReached_ = true;
      throw console::RunEnded{};
    }
    return console::kNoKey;
  }
  if (!script_.empty() && script_.front().key != 0 && !console::IsCommandKey(script_.front().key)) {
    const int key = script_.front().key;
    script_.pop_front();
    if (phase_ == Phase::kKeyAheadOfDraw) phase_ = Phase::kFollowing;
    SetPlotBudget(INT64_MAX);
    Advance();
    return key;
  }
  if (!script_.empty()) return console::kNoKey;
  throw console::RunEnded{};
}

int HeadlessConsole::Service() {
  if (HoldingSteps() && StepsTaken() >= stepsHoldEnd_) phase_ = Phase::kFollowing;
  serving_ = true;
  Advance();
  serving_ = false;
  // A function key pressed last still acts, to its end, before the run ends.
  if (ending_ != Ending::kNotYet) {
    if (ending_ == Ending::kExactly || (!FunctionKeyPending() && !RunningCommand())) throw console::RunEnded{};
    return 0;
  }
  if (progress_) progress_(StepsTaken());
  // A function key waiting for room in the queue is pressed as soon as a
  // pending one has been delivered, not after the long default interval.
  // A function key behind a hold is not waiting for room: it is pressed when
  // the hold ends, and serving every step of the hold meanwhile made a
  // replay of "<steps N><F2>" twenty times slower than one of "<steps N>".
  const bool holding = HoldingSteps() || phase_ == Phase::kHoldingPoints;
  const bool keyWaits = !holding && !script_.empty() && console::IsCommandKey(script_.front().key);
  int64_t checks = keyWaits ? 1 : progress_ ? kProgressChecks : INT_MAX;
  // The next service comes at the step where a step hold ends.
  if (HoldingSteps()) checks = std::min(checks, stepsHoldEnd_ - StepsTaken() - 1);
  return static_cast<int>(checks);
}

void HeadlessConsole::PlotBudgetSpent() {
  // The run ends inside a step that has done its work (the one before the
  // renderer, or the one that plotted): the screen is the next check's.
  const bool heldPointsDrawn = phase_ == Phase::kHoldingPoints;
  if (heldPointsDrawn) ReleaseHold(false);
  if ((phase_ == Phase::kFinalPoints || phase_ == Phase::kKeyAheadOfDraw) && finalPoints_ == 0) {
    // About to plot a point that none was asked for. A function key still
    // pending acts first; its drawing ends here in turn.
    if (FunctionKeyPending()) return;
    SetStepFinished(true);
    throw console::RunEnded{};
  }
  if (!heldPointsDrawn && ending_ == Ending::kNotYet) ending_ = Ending::kAfterPendingKeys;
  if (ending_ != Ending::kNotYet && !FunctionKeyPending()) {
    SetStepFinished(true);
    throw console::RunEnded{};
  }
}

}  // namespace backends
