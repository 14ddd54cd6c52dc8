/*
 * Feeds the program slices of points at the --rate pace, or an unlimited budget when no rate is
 * set.
 */
#include "backends/paced_console.h"

namespace backends {

PacedConsole::PacedConsole(int64_t rate) {
  if (rate > 0) {
    pointPace_.emplace(rate);
    SetPlotBudget(pointPace_->Slice());
  }
}

void PacedConsole::PlotBudgetSpent() {
  if (!pointPace_) {
    SetPlotBudget(INT64_MAX);
    return;
  }
  // The next budget is set before the wait, which may throw RunEnded.
  const double due = pointPace_->SliceDone(Now());
  SetPlotBudget(pointPace_->Slice());
  WaitForSlice(due);
}

void PacedConsole::PreludeDone() {
  if (pointPace_) SetPlotBudget(pointPace_->Slice());
}

}  // namespace backends
