// CheckEvents, PlotPoint and Random for a loop that calls them millions of
// times a second. Their state (the event and plot counters and the
// generator) is copied into the loop object, which the compiler keeps in
// registers when the whole loop is inlined into one function, instead of
// being read and written through the console at every call.
//
// Whenever control may leave the loop's own code - an event to serve, a
// plot budget spent - the state goes back to the console first, and the
// loop's SaveVariables() stores its own variables where the rest of the
// program reads them; if control comes back, both are taken again
// (LoadVariables()). A loop that throws on its own calls Leave() first. So
// nothing outside the loop ever sees a stale value.
//
// Loop is the class that derives from FastLoop<Loop> and provides
// SaveVariables() and LoadVariables().
//
// A loop runs in rounds of a fixed number of event checks and one plotted
// point. When the check budget and the plot budget both reach past the next
// round (ClearRounds), none of its checks can serve events and its point
// cannot spend the budget: the round may then run with Checks::kCount, its
// checks and its point only counted, with no test between its steps. A
// test at each of sixteen steps is sixteen compares and branches a point,
// a fifth of the renderer's instructions, and the processor issues only
// so many beside the point's own chain of arithmetic.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "console/console.h"

namespace console {

// How a round's event checks and its point are made: kServe tests each
// against its budget; kCount, in a round ClearRounds allowed, only counts.
enum class Checks { kServe, kCount };

template <class Loop>
class FastLoop {
 public:
  // A loop that starts with no points left to plot hears so before its
  // first point, not after it.
  explicit FastLoop(Console& console) : console_(console) {
    if (console_.plotBudget_ <= 0) console_.BudgetSpent();
    Take();
  }

  // The console counts CheckEvents calls down to its next service. Here a
  // call compares with the count at the last EndRound() instead of changing
  // it, so that consecutive calls do not wait on each other; the compiler
  // folds `checks_` into a constant at every call.
  template <Checks kChecks = Checks::kServe>
  [[gnu::always_inline]] void CheckEvents() {
    CheckEvents<kChecks>([] {});
  }

  // The same, for a loop that has work to finish before anything else may
  // look at its variables: `finish` runs first when an event is served.
  template <Checks kChecks = Checks::kServe, class Finish>
  [[gnu::always_inline]] void CheckEvents(Finish&& finish) {
    CheckEvents<kChecks>(finish, [] {});
  }

  // The same, for a loop that holds values of its own from one step to a
  // later one: `resume` takes them again from the variables when an event
  // was served, since serving may have set the variables (a moment that a
  // prelude arrives at).
  template <Checks kChecks = Checks::kServe, class Finish, class Resume>
  [[gnu::always_inline]] void CheckEvents(Finish&& finish, Resume&& resume) {
    ++checks_;
    if constexpr (kChecks == Checks::kServe) {
      if (budget_ < checks_) [[unlikely]] {
        finish();
        ServiceEvents();
        resume();
      }
    }
  }

  // How many rounds of `checksPerRound` event checks and one point each can
  // run from here with no event served and points left in the plot budget.
  // Nothing changes either budget but the rounds' own checks and points, so
  // these rounds behave exactly alike with their checks only counted.
  [[gnu::always_inline]] int64_t ClearRounds(int checksPerRound) const {
    const int64_t byChecks = (budget_ - checks_) / checksPerRound;
    const int64_t byPoints = plotBudget_ - 1;
    return std::max<int64_t>(0, std::min(byChecks, byPoints));
  }

  // Takes the calls made since the last EndRound() off the count. A loop calls
  // it once a round, at the same place, so that `checks_` stays a constant.
  [[gnu::always_inline]] void EndRound() {
    budget_ -= checks_;
    checks_ = 0;
  }

  // The same at the end of a round whose checks were only counted: it made
  // `checksPerRound` of them, the figure ClearRounds was asked with. The
  // compiler knows both figures and drops the test when they agree; if a
  // step were added without the figure, every such round would stop here.
  [[gnu::always_inline]] void EndCountedRound(int checksPerRound) {
    if (checks_ != checksPerRound) std::abort();
    EndRound();
  }

  // As Console::PlotPoint.
  template <Checks kChecks = Checks::kServe>
  [[gnu::always_inline]] void PlotPoint(float x, float y, int colour) {
    SetPlanePixel(plane_, x, y, colour);
    --plotBudget_;
    if constexpr (kChecks == Checks::kServe) {
      if (plotBudget_ <= 0) [[unlikely]]
        PlotBudgetSpent();
    }
  }

  [[gnu::always_inline]] float Random() { return rng_.NextUnit(); }
  [[gnu::always_inline]] unsigned RandomDigit() { return rng_.NextDigit(); }  // int(Random() * 10.0f)

  // Whether the console asked the loop to come back to its boundary: a
  // loop tests this once a round, returns from the function that runs its
  // rounds (after Leave()) and has Console::AtLoopBoundary() called. Only a
  // back end that must hand control to its host asks for it; there, also,
  // a loop that is entered afresh runs the code the host has optimised
  // meanwhile.
  [[gnu::always_inline]] bool BoundaryWanted() const { return boundaryWanted_; }

  // Hands everything back; the loop calls it before it throws.
  [[gnu::always_inline]] void Leave() {
    static_cast<Loop*>(this)->SaveVariables();
    Give();
  }

 private:
  [[gnu::always_inline]] void Take() {
    plane_ = console_.plotPlane_;
    budget_ = static_cast<int64_t>(console_.checkBudget_) + checks_;
    plotBudget_ = console_.plotBudget_;
    rng_ = console_.rng_;
  }
  [[gnu::always_inline]] void Give() {
    console_.checkBudget_ = static_cast<int>(budget_ - checks_);
    console_.plotBudget_ = plotBudget_;
    console_.rng_ = rng_;
  }
  [[gnu::always_inline]] void Reenter() {
    boundaryWanted_ = console_.boundaryWanted_;
    Take();
    static_cast<Loop*>(this)->LoadVariables();
  }

  [[gnu::always_inline]] void ServiceEvents() {
    Leave();
    console_.ServiceEventsInFastLoop();
    Reenter();
  }
  [[gnu::always_inline]] void PlotBudgetSpent() {
    Leave();
    console_.PlotBudgetSpentInFastLoop();
    Reenter();
  }

  Console& console_;
  uint8_t* plane_;
  int64_t budget_;  // the console's count plus the calls since EndRound()
  int checks_ = 0;  // CheckEvents calls since EndRound()
  int64_t plotBudget_;
  Rng rng_;
  bool boundaryWanted_ = false;
};

}  // namespace console
