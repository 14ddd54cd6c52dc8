// The fixture of every window test: a private X server, the program on it
// with its log beside the test's name, and a clean quit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

class WindowFixture : public ::testing::Test {
 protected:
  explicit WindowFixture(const std::string& screenSize = "1600x1000") : server_(screenSize) {}

  void Start(const std::vector<std::string>& arguments) {
    window_.reset();
    window_.emplace(server_, IFSDRAW_WINDOW_BINARY, arguments, OutputDir() + "/" + TestName() + ".log");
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

  XServer server_;
  std::optional<WindowUnderTest> window_;
};

}  // namespace window_test
