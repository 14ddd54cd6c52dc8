// The rhythm of a back end with a display while the program draws: Service
// comes about every millisecond, so that keys are taken at once, and a frame
// goes out once per display refresh. The program only counts event checks,
// so the number of checks between two Service calls is scaled by the time
// they took. Times are in seconds, on any clock that goes forward.
#pragma once

#include <algorithm>

namespace backends {

class ServicePace {
 public:
  static constexpr double kServiceInterval = 0.001;  // aimed time between two Service calls while drawing
  static constexpr int kFirstChecks = 1000;
  static constexpr int kMinChecks = 1;
  static constexpr int kMaxChecks = 1 << 26;

  explicit ServicePace(double frameInterval = 1.0 / 60) : frameInterval_(frameInterval) {}

  int Checks() const { return checks_; }
  // The number of event checks to make before the next Service, for
  // Service to return.

  void Calibrate(double work) {
    if (work <= 0) {
      checks_ = std::min(kMaxChecks, checks_ * 4);
      return;
    }
    const double ratio = std::clamp(kServiceInterval / work, 0.25, 4.0);
    checks_ = static_cast<int>(std::clamp(static_cast<double>(checks_) * ratio, static_cast<double>(kMinChecks),
                                          static_cast<double>(kMaxChecks)));
  }
  // The program drew for `work` seconds since the last Service: scales the
  // checks so that the next ones take about kServiceInterval. A change is
  // at most fourfold either way, so that one odd measurement (the machine
  // was busy elsewhere) cannot throw the rhythm off.

  void SetFrameInterval(double seconds) { frameInterval_ = seconds; }

  bool FrameDue(double now) const { return now >= nextFrame_; }
  double NextFrame() const { return nextFrame_; }

  void FrameShown(double now) {
    nextFrame_ = now - nextFrame_ < frameInterval_ ? nextFrame_ + frameInterval_ : now + frameInterval_;
  }
  // A frame went out at `now`: the next is due one interval later. Keeps a
  // steady rhythm, but never tries to catch up on missed frames.

 private:
  double frameInterval_;
  double nextFrame_ = 0;
  int checks_ = kFirstChecks;
};

}  // namespace backends
