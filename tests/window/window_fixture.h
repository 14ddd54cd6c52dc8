// The fixture of every window test: a private X server, the program on it
// with its log beside the test's name, and a clean quit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "window_reference.h"
#include "window_session.h"

namespace window_test {

// Where the tests leave logs, pictures and screenshots.
inline std::string OutputDir() {
  const std::string dir = IFSDRAW_WINDOW_TEST_OUTPUT;
  std::filesystem::create_directories(dir);
  return dir;
}

// The running test's name, fit for a file name.
inline std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  std::replace(name.begin(), name.end(), '/', '_');  // parameterised names
  return name;
}

// The window at its default zoom, 2.
constexpr Placement kWindowed{2 * console::kScreenWidth, 2 * console::kScreenHeight, 2, 0, 0};
inline const milliseconds kScreenTimeout(45000);

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(const std::string& screenSize = "1600x1000") : server_(screenSize) {}

  void Start(const std::vector<std::string>& arguments, const window_test::Environment& locale = {}) {
    window_.reset();
    window_.emplace(server_, IFSDRAW_WINDOW_BINARY, arguments, OutputDir() + "/" + TestName() + ".log", locale);
  }

  // Ctrl+Q ends the program normally; under the sanitizers a clean exit
  // also means no error was found on the way, and nothing complains on
  // the way out (an X error would be printed to the log).
  void QuitAndExpectCleanExit() {
    window_->Key("ctrl+q");
    const auto status = window_->WaitForExit(milliseconds(30000));
    ASSERT_TRUE(status.has_value()) << "ifsdraw did not end after Ctrl+Q";
    EXPECT_EQ(*status, 0) << window_->Log();
    EXPECT_EQ(window_->Log().find("X Error"), std::string::npos) << window_->Log();
  }

  // Takes screenshots until `check` passes on one (returns ""), or gives
  // up after a generous time and reports the last problem, leaving the
  // last screenshot and the expected screen beside the test log.
  std::string WaitForPicture(const std::string& step, const Reference& expected,
                             const std::function<std::string(const Picture&)>& check) {
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    std::string problem;
    Picture shot;
    for (;;) {
      shot = window_->Screenshot();
      problem = check(shot);
      if (problem.empty()) return "";
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(milliseconds(150));
    }
    const std::string stem = OutputDir() + "/" + TestName() + "." + step;
    WritePpm(shot, stem + ".window.ppm");
    WritePpm(ToPicture(expected.screen), stem + ".expected.ppm");
    return step + ": " + problem + " (pictures: " + stem + ".*.ppm; log: " + window_->Log() + ")";
  }

  // The same with `check` on the screen as the window shows it at
  // `placement`, shrunk back to the screen's own size.
  std::string WaitFor(const std::string& step, const Reference& expected,
                      const std::function<std::string(const Indices&)>& check, const Placement& placement = kWindowed) {
    return WaitForPicture(step, expected, [&](const Picture& shot) {
      std::string problem;
      const auto indices = Unplace(shot, placement, problem);
      return indices ? check(*indices) : problem;
    });
  }

  std::string WaitForScreen(const std::string& step, const Reference& expected,
                            const Placement& placement = kWindowed) {
    return WaitFor(
        step, expected, [&](const Indices& shot) { return SameScreen(shot, expected); }, placement);
  }

  // Whether a window title containing `text` shows within a while.
  bool TitleShows(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (RunCommand({"xdotool", "search", "--name", text}, {{"DISPLAY", server_.display()}}).status == 0) return true;
      std::this_thread::sleep_for(milliseconds(100));
    }
    return false;
  }

  XServer server_;
  std::optional<WindowUnderTest> window_;
};

}  // namespace window_test
