// A progress bar on stderr for the headless runner's long jobs (a poster,
// keys re-run step by step): the share done and the time left, redrawn in
// place a few times a second, only on a terminal.
#pragma once

#include <chrono>
#include <string>

class ProgressBar {
 public:
  ProgressBar(std::string label, bool shown, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // `label` starts the line ("poster", "replay"). Nothing shows unless
  // `shown`, nor before `delay` has passed: a job that takes a moment
  // leaves no trace.

  static bool Wanted(bool quiet);
  // True when stderr is a terminal and the user did not ask for quiet.

  void Show(double done);
  // `done` from 0 to 1; at 1 the line is ended.

 private:
  using Clock = std::chrono::steady_clock;
  std::string label_;
  bool shown_;
  bool drawn_ = false;  // a line has been drawn
  Clock::time_point start_, firstShown_, lastShown_{};
};
