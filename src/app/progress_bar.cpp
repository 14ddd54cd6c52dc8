/*
 * Draws a one-line progress bar on stderr, redrawn in place with a carriage return. It waits for
 * the delay before drawing and redraws at most once every 200 ms.
 */
#include "app/progress_bar.h"

#include <unistd.h>

#include <cstdio>

ProgressBar::ProgressBar(std::string label, bool shown, std::chrono::milliseconds delay)
    : label_(std::move(label)), shown_(shown), start_(Clock::now()), firstShown_(start_ + delay) {}

bool ProgressBar::Wanted(bool quiet) { return !quiet && isatty(STDERR_FILENO) != 0; }

void ProgressBar::Show(double done) {
  if (!shown_) return;
  const auto now = Clock::now();
  // A job that reaches 1 before the bar ever showed prints nothing, not even a closing line.
  if (!drawn_ && (now < firstShown_ || done >= 1)) return;  // done in a moment: no bar at all
  // The call at 1 is never throttled, so a drawn bar always ends at 100% with its newline.
  if (done < 1 && now - lastShown_ < std::chrono::milliseconds(200)) return;
  if (done > 1) done = 1;
  lastShown_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(done * kWidth);
  std::string bar(static_cast<size_t>(filled), '=');
  bar.resize(kWidth, ' ');
  char left[32] = "";
  // The time left scales the elapsed time by the share still to do: 0.25 done after 10 s gives 10
  // × 0.75 / 0.25 = 30 s.
  if (done > 0.01 && done < 1) std::snprintf(left, sizeof left, "  %.0f s left", elapsed * (1 - done) / done);
  // %-16s pads the time left, so a shorter text overwrites the tail of a longer one drawn before.
  std::fprintf(stderr, "\r%s [%s] %3d%%%-16s", label_.c_str(), bar.c_str(), static_cast<int>(done * 100), left);
  if (done >= 1) std::fprintf(stderr, "\n");
}
