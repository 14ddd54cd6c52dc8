// The figures of `ifsdraw --stats`: how the window kept up while the
// program drew. "Busy" is the time the program ran without waiting for a
// key, which is the drawing.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace backends {

struct WindowStats {
  double busySeconds = 0;
  int64_t busyFrames = 0;       // frames presented while busy
  double longestPumpGapMs = 0;  // longest time between two event pumps while busy
  int64_t points = 0;           // points plotted in the whole run
  // The time from one frame to the next while a drag edits the maps or
  // the view: how many, the median and the worst, in milliseconds.
  int64_t dragFrames = 0;
  double dragFrameMedianMs = 0, dragFrameWorstMs = 0;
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

  void FrameShown(Clock::time_point now, bool dragging) {
    if (dragging && lastFrameInDrag_)
      dragFrames_.push_back(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
    lastFrame_ = now;
    lastFrameInDrag_ = dragging;
  }
  // A frame went to the display; those shown one after the other while
  // dragging count.

  WindowStats Figures(int64_t points) const {
    WindowStats stats;
    stats.busySeconds = std::chrono::duration<double>(busyTime_).count();
    stats.busyFrames = busyFrames_;
    stats.longestPumpGapMs = std::chrono::duration<double, std::milli>(longestPumpGap_).count();
    stats.points = points;
    if (!dragFrames_.empty()) {
      std::vector<double> sorted = dragFrames_;
      std::sort(sorted.begin(), sorted.end());
      stats.dragFrames = static_cast<int64_t>(sorted.size());
      stats.dragFrameMedianMs = sorted[sorted.size() / 2];
      stats.dragFrameWorstMs = sorted.back();
    }
    return stats;
  }

 private:
  Clock::time_point lastPumpEnd_{};
  bool pumped_ = false;
  Clock::duration longestPumpGap_{};
  Clock::duration busyTime_{};
  int64_t busyFrames_ = 0;
  Clock::time_point lastFrame_{};
  bool lastFrameInDrag_ = false;
  std::vector<double> dragFrames_;
};

}  // namespace backends
