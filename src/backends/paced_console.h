// What the back ends with a display share in pacing the program: the
// clock they measure it with, and the pace of --rate (PointPace), which
// lets the program plot a slice of points and then has the back end wait
// until the next slice is due. The window and the canvas derive from it;
// a back end with no clock derives from Console alone.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "backends/point_pace.h"
#include "console/console.h"

namespace backends {

inline double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}
// A point of the steady clock in seconds, the unit of the paces.

class PacedConsole : public console::Console {
 protected:
  explicit PacedConsole(int64_t rate);
  // At most `rate` points a second; 0: no limit.

  virtual double Now() const = 0;
  // The back end's clock, in seconds: any clock that goes forward.

  virtual void WaitForSlice(double due) = 0;
  // A slice of points has been plotted, and the next is due at `due` (on
  // the clock of Now): the back end waits until then, taking events and
  // showing frames meanwhile, or asks for the fast loop's boundary and
  // waits there. The next slice's budget is already set. May throw
  // RunEnded.

  void PlotBudgetSpent() final;
  // Without a pace there is no budget of its own: the initial one of
  // INT64_MAX points is spent only after centuries of drawing, and is
  // simply renewed. With one, the slice's wait (WaitForSlice).

  void PreludeDone() override;
  // The run went through a prelude (a moment opened) without pacing
  // anything: the pace, which the restart dropped, starts again from here.
  // A back end that overrides it calls this one.

 private:
  std::optional<PointPace> pointPace_;
};

}  // namespace backends
