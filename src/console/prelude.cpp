// Going back to a recorded moment: the prelude a run goes through, the
// long stretches it runs short, and the restart a back end asks for to open
// a moment (see prelude.h and Console's part on preludes).
#include "console/prelude.h"

#include <algorithm>
#include <utility>

#include "console/console.h"

namespace console {

std::optional<Prelude> PreludeOfScript(const std::vector<ScriptItem>& script) {
  Prelude prelude;
  int64_t step = 0;
  for (const ScriptItem& item : script) {
    if (item.holdPoints > 0) return std::nullopt;
    if (prelude.check) return std::nullopt;  // a recording's check is its last item
    if (item.revision != 0) prelude.revision = item.revision;
    if (item.check) prelude.check = item.check;
    if (!item.opened.empty()) prelude.opened = item.opened;
    if (item.key == 0) {
      step += item.holdSteps;
      continue;
    }
    prelude.keys.push_back({step, item.key, item.edit});
  }
  prelude.endStep = step;
  return prelude;
}

namespace {

// The steps a stretch of `length` steps without a key takes to run.
int64_t StretchSteps(const Prelude& prelude, int64_t length) {
  if (!prelude.runShort || length <= prelude.exactStretch) return length;
  return prelude.exactStretch + (length - prelude.exactStretch) % kStretchPeriod;
}

}  // namespace

int64_t StepsOfRun(const Prelude& prelude) {
  int64_t from = 0, steps = 0;
  for (const TimedKey& key : prelude.keys) {
    steps += StretchSteps(prelude, key.step - from);
    from = key.step;
  }
  return steps + StretchSteps(prelude, prelude.endStep - from);
}

void Console::SetPrelude(Prelude prelude) {
  if (prelude.starting) prelude.starting();
  revision_ = prelude.revision;
  const int64_t steps = StepsOfRun(prelude);
  prelude_ = PreludeRun{std::move(prelude)};
  prelude_->steps = steps;
  if (prelude_->prelude.runShort) {
    preludePlane_.assign(screen_.plane.size(), 0);
    plotPlane_ = preludePlane_.data();
  }
  StartStretch(StepsTaken());
  ServiceSoon();
}

bool Console::BeginRequestedRestart() {
  if (!restart_) return false;
  Prelude prelude = std::move(*restart_);
  restart_.reset();
  ResetRun();
  SetPrelude(std::move(prelude));
  return true;
}

void Console::RequestRestart(Prelude prelude) {
  restart_ = std::move(prelude);
  throw RunEnded{};
}

void Console::ResetRun() {
  const Language shown = screen_.language;  // the viewer's, not the run's
  screen_ = Screen{};
  screen_.language = shown;
  plotPlane_ = screen_.plane.data();
  preludePlane_.clear();
  prelude_.reset();
  rng_ = Rng{};
  checkBudget_ = checkStart_ = 0;
  stepsCounted_ = 0;
  stepFinished_ = false;
  revision_ = kBehaviourRevision;
  recorder_ = KeyRecorder{};
  plotBudget_ = budgetStart_ = INT64_MAX;
  pointsCounted_ = 0;
  pendingFirst_ = pendingCount_ = 0;
  pendingEdits_.clear();
  editCommand_ = nullptr;
  boundaryWanted_ = false;
  for (int n = 0; n < kFunctionKeys; ++n) commands_[n] = nullptr, armed_[n] = false;
  typedKeys_.clear();
  awaited_ = Awaited::kNothing;
  lastTextAt_ = {0, 0};
}

// The stretch from step `from` to the next key or to the moment: a long
// one runs short, to the same place in its period.
void Console::StartStretch(int64_t from) {
  PreludeRun& run = *prelude_;
  const bool atEnd = run.next == run.prelude.keys.size();
  const int64_t to = atEnd ? run.prelude.endStep : run.prelude.keys[run.next].step;
  const int64_t length = to - from;
  run.skipped = length - StretchSteps(run.prelude, length);
}

// Counts the steps a stretch skipped (or, ended by a key, that it skipped
// less the polls by which it came late).
void Console::CountSkipped(int64_t skipped) {
  stepsCounted_ += skipped;
  prelude_->skippedSoFar += skipped;
}

// At an event check of the prelude: presses the function key whose step
// has come, or arrives; otherwise says when to look again. An ordinary key
// is given when the program asks for one (PreludeKey); here it is only
// watched that the program does so in time.
int Console::ServicePrelude() {
  PreludeRun& run = *prelude_;
  const int64_t most = run.prelude.progress ? kPreludeProgressChecks : INT32_MAX;
  if (run.prelude.progress)
    run.prelude.progress(std::min(1.0, static_cast<double>(StepsTaken() - run.skippedSoFar) /
                                           static_cast<double>(std::max<int64_t>(run.steps, 1))));
  const auto checksUntil = [&](int64_t step) { return static_cast<int>(std::min(step - StepsTaken() - 1, most)); };
  for (;;) {
    const bool atEnd = run.next == run.prelude.keys.size();
    const TimedKey key = atEnd ? TimedKey{run.prelude.endStep, kNoKey} : run.prelude.keys[run.next];
    const int64_t due = key.step - run.skipped;  // the step in this run
    if (!atEnd && !IsCommandKey(key.key)) {
      // A short stretch may end a few polls late; the key is never later than its step.
      if (StepsTaken() > key.step) throw PreludeMismatch{};
      return checksUntil(key.step + 1);
    }
    if (StepsTaken() < due) return checksUntil(due);
    if (StepsTaken() > due) throw PreludeMismatch{};
    CountSkipped(run.skipped);
    if (atEnd) {
      Arrive();
      return 0;
    }
    ++run.next;
    if (key.key == kKeyEdit)
      PressEdit(key.edit);
    else
      PressFunctionKey(FunctionKeyNumber(key.key));
    StartStretch(key.step);
  }
}

int Console::PreludeKey() {
  PreludeRun& run = *prelude_;
  if (FunctionKeyPending() || run.next == run.prelude.keys.size()) return kNoKey;
  const TimedKey key = run.prelude.keys[run.next];
  if (IsCommandKey(key.key) || StepsTaken() < key.step - run.skipped) return kNoKey;
  // The steps the stretch skipped, less the polls by which it came late.
  const int64_t skipped = key.step - StepsTaken();
  if (skipped < 0) throw PreludeMismatch{};
  CountSkipped(skipped);
  ++run.next;
  StartStretch(key.step);
  ServiceSoon();
  return key.key;
}

// Leaves the prelude at its moment; the back end's keys follow.
void Console::Arrive() {
  Prelude prelude = std::move(prelude_->prelude);
  prelude_.reset();
  plotPlane_ = screen_.plane.data();
  preludePlane_ = {};
  if (prelude.arrive && !prelude.arrive(*this)) throw PreludeMismatch{};
  PreludeDone();
}

}  // namespace console
