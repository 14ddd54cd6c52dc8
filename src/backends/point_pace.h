// The pace of `ifsdraw --rate N`: the console lets the program plot a slice
// of points at full speed, then waits until the slice is due at N points a
// second. A slice is about a hundredth of a second's worth, so the picture
// grows smoothly; after a pause (a prompt, a menu) the pace starts afresh
// instead of catching up in a burst.
#pragma once

#include <algorithm>
#include <cstdint>

namespace backends {

class PointPace {
 public:
  explicit PointPace(int64_t pointsPerSecond) : rate_(static_cast<double>(pointsPerSecond)) {}

  int64_t Slice() const { return std::max<int64_t>(1, static_cast<int64_t>(rate_ / 100)); }
  // Points to plot before the next wait.

  double SliceDone(double now) {
    if (!started_ || now - due_ > kMostLag) due_ = now;
    started_ = true;
    due_ += static_cast<double>(Slice()) / rate_;
    return due_;
  }
  // A slice has been plotted at `now` (in seconds): the time until which
  // to wait before the next one.

 private:
  static constexpr double kMostLag = 0.1;  // seconds behind the pace that are made up
  double rate_;
  double due_ = 0;
  bool started_ = false;
};

}  // namespace backends
