// The fixture of the tests that open pictures and links in the window:
// pictures and links made and replayed by the headless runner, and a
// folder of the test's own for them and for what the window saves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "support/file_helpers.h"
#include "support/key_scripts.h"
#include "window_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace window_test {

// One map sends every point to (0.1, 0.1): the drawing is one pixel, so the
// window's screen does not depend on how far it has drawn, and the pixel's
// place tells the scale.
inline const std::string kFixedPoint = OwnEntry({"0 0 .1 0 0 .1"}, "1,1");

inline const milliseconds kHeadlessTimeout(180000);

inline CommandResult Headless(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{IFSDRAW_HEADLESS};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCommand(argv, {}, kHeadlessTimeout);
}

// The keys a picture carries.
inline std::string KeysIn(const std::string& picture) {
  const std::string file = ReadFile(picture);
  const auto chunks = picture::ReadTextChunks(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  if (!chunks) return "";
  for (const picture::TextChunk& chunk : *chunks)
    if (chunk.keyword == picture::kKeysKeyword) return chunk.text;
  return "";
}

class WindowOpen : public WindowFixture {
 protected:
  void SetUp() override {
    dir_ = OutputDir() + "/" + TestName() + ".files";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/saved");
  }

  // A picture of the headless runner after `keys` and `points` points.
  std::string PictureOf(const std::string& name, const std::string& keys, int64_t points) {
    const std::string path = dir_ + "/" + name;
    const CommandResult run = Headless({"--keys", keys, "--points", std::to_string(points), "--png", path});
    EXPECT_EQ(run.status, 0) << run.err;
    return path;
  }

  // What the headless runner replays from a picture or a link, with the
  // input cursor and the maps' colours of the run after `keys`.
  Reference Replayed(const std::string& source, const std::string& keys) {
    const std::string png = dir_ + "/replayed-" + std::to_string(++replays_) + ".png";
    const CommandResult run = Headless({"--replay", source, "--png", png});
    EXPECT_EQ(run.status, 0) << run.err;
    Reference reference = HeadlessAfter(keys, 1);
    std::string problem;
    const auto screen =
        Unplace(ReadPicture(png), Placement{console::kScreenWidth, console::kScreenHeight, 1, 0, 0}, problem);
    EXPECT_TRUE(screen.has_value()) << png << ": " << problem;
    if (screen) reference.screen = *screen;
    return reference;
  }

  std::string LinkTo(const std::string& picture) {
    const CommandResult run = Headless({"--replay", picture, "--print-link"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(0, run.out.find('\n'));
  }

  // Ctrl+S, and the picture it saved.
  std::string Save() {
    window_->Key("ctrl+s");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/saved"))
        if (ReadFile(entry.path().string()).find("IEND") != std::string::npos) return entry.path().string();
      std::this_thread::sleep_for(milliseconds(100));
    }
    ADD_FAILURE() << "no picture was saved; " << window_->Log();
    return "";
  }

  // The fixed point's drawing goes on at twice the scale: its one pixel
  // moves from (395 + 10, 225 - 10) to (395 + 20, 225 - 20).
  void ExpectF2Acts() {
    window_->Key("F2");
    const Reference zoomed = HeadlessAfter(kFixedPoint + "<points 10><F2>", 10);
    ASSERT_EQ(zoomed.At(415, 205), 12);
    EXPECT_EQ(WaitForScreen("F2", zoomed), "");
  }

  std::string dir_;
  int replays_ = 0;
};

}  // namespace window_test
