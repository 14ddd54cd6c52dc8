// A poster drawn in the background of the window: Ctrl+P starts the
// poster of the moment into the folder where Ctrl+S saves, while the
// drawing goes on; Ctrl+P again cancels it. The title tells how far it is,
// then what became of it.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "console/console.h"
#include "poster/poster.h"

class PosterJob {
 public:
  PosterJob(std::string saveDir, const poster::Settings& settings)
      : saveDir_(std::move(saveDir)), settings_(settings) {}
  ~PosterJob();  // cancels a poster still drawing, and waits for it
  PosterJob(const PosterJob&) = delete;
  PosterJob& operator=(const PosterJob&) = delete;

  // Ctrl+P, on the program's thread between two of its steps: starts the
  // poster of what `run` shows now, or cancels the one drawing.
  void Toggle(const console::Console& run);

  // The title's words now, "" when there is nothing to tell.
  std::string Status();

 private:
  using Clock = std::chrono::steady_clock;
  void Finish(std::string message);

  std::string saveDir_;
  poster::Settings settings_;
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
  std::atomic<double> done_{0};
  Clock::time_point started_{};
  std::mutex mutex_;
  std::string message_;  // what became of the last poster
  Clock::time_point messageUntil_{};
};
