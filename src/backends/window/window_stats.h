// The figures of `ifsdraw --stats`: how the window kept up while the
// program drew. "Busy" is the time the program ran without waiting for a
// key, which is the drawing.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace backends {

struct WindowStats {
  double busySeconds = 0;
  int64_t busyFrames = 0;       // frames presented while busy
  double longestPumpGapMs = 0;  // longest time between two event pumps while busy
  int64_t points = 0;           // points plotted in the whole run
};

class StatsRecorder {
 public:
  using Clock = std::chrono::steady_clock;

  void PumpStarts(Clock::time_point now, bool busy) {
    if (pumped_ && busy) longestPumpGap_ = std::max(longestPumpGap_, now - lastPumpEnd_);
  }
  void PumpEnds() {
    lastPumpEnd_ = Clock::now();
    pumped_ = true;
  }
  // An event pump starts and ends. Gaps count while the program draws
  // (`busy`); a program waiting for a key is pumping all the time it waits.

  void AddBusyTime(Clock::duration time) { busyTime_ += time; }
  void BusyFrameShown() { ++busyFrames_; }

  WindowStats Figures(int64_t points) const {
    WindowStats stats;
    stats.busySeconds = std::chrono::duration<double>(busyTime_).count();
    stats.busyFrames = busyFrames_;
    stats.longestPumpGapMs = std::chrono::duration<double, std::milli>(longestPumpGap_).count();
    stats.points = points;
    return stats;
  }

 private:
  Clock::time_point lastPumpEnd_{};
  bool pumped_ = false;
  Clock::duration longestPumpGap_{};
  Clock::duration busyTime_{};
  int64_t busyFrames_ = 0;
};

}  // namespace backends
