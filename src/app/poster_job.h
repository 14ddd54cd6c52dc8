// A poster drawn in the background of the window: Ctrl+P starts the
// poster of the moment into the folder where Ctrl+S saves, while the
// drawing goes on; Ctrl+P again cancels it. The title tells how far it is,
// then what became of it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "console/console.h"
#include "poster/poster.h"

class PosterJob {
 public:
  using Clock = std::chrono::steady_clock;

  // The longest the program waits, on quitting, for a drawn poster to be
  // encoded and written: a 16384-wide one takes about half a minute.
  static constexpr auto kSaveOnQuit = std::chrono::seconds(120);

  PosterJob(std::string saveDir, const poster::Settings& settings)
      : saveDir_(std::move(saveDir)), settings_(settings) {}
  ~PosterJob();
  // On quitting: a poster still drawing is cancelled; one already drawn is
  // written first (waiting up to kSaveOnQuit). What became of it goes to
  // stderr, the window being gone.
  PosterJob(const PosterJob&) = delete;
  PosterJob& operator=(const PosterJob&) = delete;

  void Toggle(const console::Console& run);
  // Ctrl+P, on the program's thread between two of its steps: starts the
  // poster of what `run` shows now, or cancels the one drawing.

  std::string Status(console::Language language);
  // The title's words now, in `language`; "" when there is nothing to tell.

 private:
  // What the poster's thread shares with the window's: kept alive by the
  // thread too, so that a thread left behind on quitting touches nothing
  // that is gone.
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> running{false};
    std::atomic<double> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    bool saving = false;     // drawn: being encoded and written (under `mutex`)
    std::string message[2];  // what became of the last poster, in Japanese and English (under `mutex`)
    std::string folder;      // where it goes (under `mutex`)
    Clock::time_point messageUntil{};
    void Finish(std::string japanese, std::string english);
  };

  std::string saveDir_;
  poster::Settings settings_;
  std::thread thread_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  Clock::time_point started_{};
};
