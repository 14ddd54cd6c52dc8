// Ctrl+S in the real window: the picture lands in the save folder under a
// name of its own, carries the keys that led to it, and the headless runner
// replays them to the very same file, whenever it was taken. Under Xvfb,
// keys through xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <thread>

#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "support/file_helpers.h"
#include "support/reason_text.h"
#include "window_fixture.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

// The saved pictures in `dir`, oldest name first.
std::vector<std::string> Pictures(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().string());
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    // ifsdraw-T.png before ifsdraw-T-2.png before ifsdraw-T-10.png
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return found;
}

// ifsdraw-YYYYMMDD-HHMMSS.png, or with -N before .png.
bool NamedAsSaved(const std::string& name) {
  const auto digits = [&](size_t from, size_t count) {
    if (name.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  if (name.rfind("ifsdraw-", 0) != 0 || !digits(8, 8) || name.size() < 27 || name[16] != '-' || !digits(17, 6))
    return false;
  const std::string rest = name.substr(23);
  return rest == ".png" ||
         (rest.size() > 5 && rest[0] == '-' && digits(24, rest.size() - 5) && rest.substr(rest.size() - 4) == ".png");
}

// Waits until `dir` holds `count` pictures, each completely written.
bool WaitForPictures(const std::string& dir, size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto pictures = Pictures(dir);
    if (pictures.size() >= count && ReadFile(pictures.back()).find("IEND") != std::string::npos) return true;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return false;
}

class WindowSave : public WindowFixture {
 protected:
  void SetUp() override {
    dir_ = OutputDir() + "/" + TestName() + ".saved";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  void SaveAndCount(size_t count) {
    window_->Key("ctrl+s");
    ASSERT_TRUE(WaitForPictures(dir_, count)) << "picture " << count << " did not come; " << window_->Log();
  }

  // What the screen of picture `n` (from 1) says, as the headless runner
  // replays it.
  std::string ReplayedText(size_t n) {
    const std::string picture = Pictures(dir_).at(n - 1);
    const CommandResult run =
        RunCommand({IFSDRAW_HEADLESS, "--replay", picture, "--text", picture + ".txt"}, {}, milliseconds(180000));
    EXPECT_EQ(run.status, 0) << picture << ": " << run.err;
    return ReadFile(picture + ".txt");
  }

  // The keys that picture `n` (from 1) carries.
  std::string KeysIn(size_t n) {
    const std::string file = ReadFile(Pictures(dir_).at(n - 1));
    const auto chunks = picture::ReadTextChunks(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    EXPECT_TRUE(chunks) << Why(chunks);
    if (!chunks) return "";
    for (const picture::TextChunk& chunk : *chunks)
      if (chunk.keyword == picture::kKeysKeyword) return chunk.text;
    return "";
  }

  // Every saved picture, replayed by the headless runner, is the same file.
  void ExpectEachReplaysExactly() {
    for (const std::string& picture : Pictures(dir_)) {
      EXPECT_TRUE(NamedAsSaved(fs::path(picture).filename().string())) << picture;
      const std::string replayed = picture + ".replayed";
      // The replay draws as many points as the window did, at about its speed.
      const CommandResult run =
          RunCommand({IFSDRAW_HEADLESS, "--replay", picture, "--png", replayed}, {}, milliseconds(180000));
      ASSERT_EQ(run.status, 0) << picture << ": " << run.err;
      EXPECT_TRUE(ReadFile(picture) == ReadFile(replayed)) << picture << " and " << replayed << " differ";
    }
  }

  std::string dir_;
};

TEST_F(WindowSave, PicturesTakenAtAnyMomentReplayExactly) {
  Start({"--save-dir", dir_});
  SaveAndCount(1);  // the main menu, before any drawing
  window_->Key("1");
  window_->Key("Return");
  window_->Type("0,0");
  window_->Key("Return");
  std::this_thread::sleep_for(milliseconds(300));
  SaveAndCount(2);  // while drawing
  EXPECT_TRUE(TitleShows(dir_));
  window_->Key("F2");
  window_->KeysAtOnce("F2 ctrl+s");  // right after a command, perhaps inside it
  ASSERT_TRUE(WaitForPictures(dir_, 3));
  window_->Key("F1");
  window_->Type("0.5");
  SaveAndCount(4);  // half-way through typing a coefficient
  window_->Key("F3");
  SaveAndCount(5);
  QuitAndExpectCleanExit();
  ExpectEachReplaysExactly();
}

TEST_F(WindowSave, AtTheOverflowMessageAndAtAnUnhurriedPace) {
  // One map x' = 2x, y' = 2y from (1, 1) overflows after a hundred-odd
  // points; at 200 points a second the window takes its time about it.
  Start({"--save-dir", dir_, "--rate", "200"});
  window_->Type("21");
  window_->Key("Return");
  for (const char* answer : {"2", "0", "0", "0", "2", "0", "1,1"}) {
    window_->Type(answer);
    window_->Key("Return");
  }
  std::this_thread::sleep_for(milliseconds(200));
  SaveAndCount(1);  // while drawing, paced
  std::this_thread::sleep_for(milliseconds(1500));
  SaveAndCount(2);  // the overflow message
  QuitAndExpectCleanExit();
  ExpectEachReplaysExactly();
  EXPECT_EQ(ReplayedText(1).find("オ－バ－フロ－しました"), std::string::npos);
  EXPECT_NE(ReplayedText(2).find("オ－バ－フロ－しました"), std::string::npos) << "the second picture came too soon";
}

TEST_F(WindowSave, CtrlSTypedWithF2TakesItsTurnAfterTheZoom) {
  Start({"--save-dir", dir_});
  window_->Key("1");
  window_->Key("Return");
  window_->Type("0,0");
  window_->Key("Return");
  std::this_thread::sleep_for(milliseconds(300));
  window_->KeysAtOnce("F2 ctrl+s");
  ASSERT_TRUE(WaitForPictures(dir_, 1));
  EXPECT_NE(KeysIn(1).find("<F2>"), std::string::npos) << KeysIn(1);
  QuitAndExpectCleanExit();
  ExpectEachReplaysExactly();  // and so the picture is the zoomed one
}

TEST_F(WindowSave, TheTitleTellsOfTheSaveInUtf8WhereWindowManagersLook) {
  Start({"--save-dir", dir_});
  SaveAndCount(1);
  ASSERT_TRUE(TitleShows("保存しました"));
  const std::string expected = "\"ifsdraw — 保存しました: " + Pictures(dir_).at(0) + "\"";
  EXPECT_EQ(window_->Property("_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = " + expected + "\n");
  EXPECT_EQ(window_->Property("WM_NAME"), "WM_NAME(UTF8_STRING) = " + expected + "\n");
  QuitAndExpectCleanExit();
}

TEST_F(WindowSave, AFailedSaveSaysWhyAndTheProgramGoesOn) {
  Start({"--save-dir", dir_ + "/missing"});
  window_->Key("ctrl+s");
  EXPECT_TRUE(TitleShows(dir_ + "/missing: "));  // the folder and the reason
  window_->Key("1");
  QuitAndExpectCleanExit();
}

}  // namespace
