// Ctrl+P in the real window: the poster is drawn in the background while
// the drawing goes on, lands in the save folder whole, and replays to the
// same file; Ctrl+P again cancels it and leaves no file. Under Xvfb, keys
// through xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/file_helpers.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().string());
  return found;
}

// Whether a window title matching `pattern` shows (or, with `shown` false,
// is gone) within a while. The window's legacy title property, which
// xdotool searches, holds only the ASCII of the title faithfully: the
// patterns match the title's ASCII words.
bool TitleShows(const XServer& server, const std::string& pattern, std::chrono::seconds wait = std::chrono::seconds(20),
                bool shown = true) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) {
    const bool found =
        RunCommand({"xdotool", "search", "--name", pattern}, {{"DISPLAY", server.display()}}).status == 0;
    if (found == shown) return true;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return false;
}

// The title while a poster is drawn: its share done, and "Ctrl+P" to cancel.
constexpr const char* kDrawingPoster = "[0-9]+% .*Ctrl.P";

class WindowPoster : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string output = IFSDRAW_WINDOW_TEST_OUTPUT;
    dir_ = output + "/" + TestName() + ".saved";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_ = output + "/" + TestName() + ".log";
  }

  // Entry 1 drawn at 20000 points a second, so that the screen keeps
  // changing for a long while.
  void StartDrawing(const std::string& points, const std::string& size = "640") {
    window_.emplace(server_, IFSDRAW_WINDOW_BINARY,
                    std::vector<std::string>{"--save-dir", dir_, "--rate", "20000", "--poster-size", size,
                                             "--poster-points", points},
                    log_);
    window_->Key("ctrl+p");  // on the main menu: nothing to make a poster of
    EXPECT_TRUE(TitleShows(server_, "no drawing to make a poster of")) << window_->Log();
    window_->Key("1");
    window_->Key("Return");
    window_->Type("0,0");
    window_->Key("Return");
    std::this_thread::sleep_for(milliseconds(300));
  }

  void QuitAndExpectCleanExit() {
    window_->Key("ctrl+q");
    const auto status = window_->WaitForExit(milliseconds(30000));
    ASSERT_TRUE(status.has_value()) << "ifsdraw did not end after Ctrl+Q";
    EXPECT_EQ(*status, 0) << window_->Log();
  }

  XServer server_;
  std::optional<WindowUnderTest> window_;
  std::string dir_, log_;
};

TEST_F(WindowPoster, WritesAPosterWhileTheDrawingGoesOn) {
  StartDrawing("100000000");
  window_->Key("ctrl+p");
  ASSERT_TRUE(TitleShows(server_, kDrawingPoster)) << window_->Log();
  const Picture before = window_->Screenshot();
  std::this_thread::sleep_for(milliseconds(500));
  const Picture after = window_->Screenshot();
  EXPECT_TRUE(before.rgb != after.rgb) << "the drawing stood still while the poster was drawn";
  ASSERT_TRUE(TitleShows(server_, dir_ + "/ifsdraw-poster-", std::chrono::seconds(240))) << window_->Log();
  const std::vector<std::string> files = Files(dir_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename().string().rfind("ifsdraw-poster-", 0), 0u) << files[0];
  QuitAndExpectCleanExit();

  // Its recipe leads the headless runner to the same moment, and its
  // settings to the same poster.
  const std::string again = files[0] + ".again";
  const CommandResult run =
      RunCommand({IFSDRAW_HEADLESS, "--replay", files[0], "--poster", again, "--quiet"}, {}, milliseconds(240000));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(files[0]) == ReadFile(again)) << files[0] << " and its replay differ";
}

TEST_F(WindowPoster, CtrlPAgainCancelsAndLeavesNoFile) {
  StartDrawing("4000000000");
  window_->Key("ctrl+p");
  ASSERT_TRUE(TitleShows(server_, kDrawingPoster)) << window_->Log();
  window_->Key("ctrl+p");
  // Four billion points would take minutes more.
  EXPECT_TRUE(TitleShows(server_, kDrawingPoster, std::chrono::seconds(20), false)) << window_->Log();
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_TRUE(Files(dir_).empty());
  QuitAndExpectCleanExit();
}

// A large poster of few points is drawn at once and then takes a while to
// encode: Ctrl+Q then waits for it to be written.
TEST_F(WindowPoster, APosterDrawnWhenTheProgramQuitsIsKept) {
  StartDrawing("256", "4096");
  window_->Key("ctrl+p");
  // The title names the folder while the poster is written, and after.
  ASSERT_TRUE(TitleShows(server_, dir_, std::chrono::seconds(120))) << window_->Log();
  QuitAndExpectCleanExit();
  const std::vector<std::string> files = Files(dir_);
  ASSERT_EQ(files.size(), 1u) << window_->Log();
  EXPECT_EQ(fs::path(files[0]).extension(), ".png") << files[0];
  EXPECT_GT(fs::file_size(files[0]), 1000u);
}

// x' = 2x, y' = 2y runs away to an overflow: its poster is refused, before
// and after the overflow's message.
TEST_F(WindowPoster, APosterOfASetThatRunsAwayIsRefused) {
  window_.emplace(server_, IFSDRAW_WINDOW_BINARY, std::vector<std::string>{"--save-dir", dir_}, log_);
  window_->Key("2");
  window_->Type("1");
  window_->Key("Return");
  for (const char* value : {"2", "0", "0", "0", "2", "0"}) {
    window_->Type(value);
    window_->Key("Return");
  }
  window_->Type("1,1");
  window_->Key("Return");
  std::this_thread::sleep_for(milliseconds(500));
  window_->Key("ctrl+p");
  EXPECT_TRUE(TitleShows(server_, "run away")) << window_->Log();
  EXPECT_TRUE(Files(dir_).empty());
  QuitAndExpectCleanExit();
}

}  // namespace
