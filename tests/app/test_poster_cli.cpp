// ifsdraw-headless --poster: what it writes, what it refuses and why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "picture/png_text.h"
#include "support/file_helpers.h"
#include "support/key_scripts.h"

namespace {

// A prefix for this process's files: test cases run side by side, and so may
// other builds' runs of them.
std::string Scratch() { return ::testing::TempDir() + "poster_cli_" + std::to_string(getpid()) + "_"; }

// The exit status and what went to stderr.
std::pair<int, std::string> RunCli(const std::string& arguments) {
  const std::string errors = Scratch() + "poster_cli_stderr.txt";
  const std::string command = std::string(IFSDRAW_HEADLESS) + " " + arguments + " >/dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

std::string Keys(const std::string& keys) { return "--keys '" + keys + "' --points 0 "; }

// The poster's own text chunk, or "" without one.
std::string PosterSettings(const std::string& png) {
  const auto chunks = picture::ReadTextChunks(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
  if (!chunks) return "";
  for (const auto& chunk : *chunks)
    if (chunk.keyword == "ifsdraw-poster") return chunk.text;
  return "";
}

TEST(PosterCli, RefusalsSayWhyAndExitWithTwo) {
  const std::string demo = Keys(DemoKeys(1)) + "--poster " + Scratch() + "refused.png ";
  const std::pair<std::string, const char*> cases[] = {
      {demo + "--poster-size 63", "each side must be from 64 to 16384"},
      {demo + "--poster-size 16385x400", "16385x400"},
      {demo + "--poster-size 100x20000", "100x20000"},
      {demo + "--poster-memory 1", "more than the memory cap of 1 MiB"},
      {demo + "--poster-size 12x", "--poster-size takes a width"},
      {demo + "--poster-size x", "--poster-size takes a width"},
      {demo + "--poster-points 0", "--poster-points takes a whole number"},
      {demo + "--poster-points 4000000001", "--poster-points takes a whole number"},
      {demo + "--poster-points 1e6", "--poster-points takes a whole number"},
      {demo + "--poster-style glossy", "--poster-style takes density or screen"},
      {demo + "--poster-threads 0", "--poster-threads takes a whole number"},
      {demo + "--poster-size", "--poster-size needs a value"},
      {demo + "--poster-glossy 1", "unknown option --poster-glossy"},
      {Keys("") + "--poster " + Scratch() + "refused.png", "no drawing"},
      // x' = 2x + 1 runs away to an overflow.
      {Keys(OwnEntry({"2 0 1 0 2 1"}, "1,1")) + "--poster " + Scratch() + "refused.png", "run away"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto [status, errors] = RunCli(arguments);
    EXPECT_EQ(status, 2) << arguments;
    EXPECT_NE(errors.find(message), std::string::npos) << arguments << "\n" << errors;
  }
  EXPECT_FALSE(std::filesystem::exists(Scratch() + "refused.png"));
}

TEST(PosterCli, SameFileOnOneAndFourThreadsAndAgainFromItsReplay) {
  const std::string dir = Scratch() + "poster_cli/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string options = "--poster-size 300 --poster-points 2000000 --poster-style screen --poster-transparent ";
  const std::string keys = Keys(DemoKeys(16) + "<F2>");
  ASSERT_EQ(RunCli(keys + options + "--poster-threads 1 --poster " + dir + "one.png").first, 0);
  ASSERT_EQ(RunCli(keys + options + "--poster-threads 4 --poster " + dir + "four.png").first, 0);
  const std::string one = ReadFile(dir + "one.png");
  EXPECT_EQ(one, ReadFile(dir + "four.png"));
  const std::string settings = PosterSettings(one);
  EXPECT_NE(settings.find("size=300x"), std::string::npos) << settings;
  EXPECT_NE(settings.find("points=2000128 style=screen background=transparent view=frame"), std::string::npos)
      << settings;

  // Its replay makes the same poster; an option given goes over its own.
  ASSERT_EQ(RunCli("--replay " + dir + "one.png --poster " + dir + "again.png --quiet").first, 0);
  EXPECT_EQ(ReadFile(dir + "again.png"), one);
  ASSERT_EQ(RunCli("--replay " + dir + "one.png --poster-style density --poster " + dir + "density.png").first, 0);
  EXPECT_NE(PosterSettings(ReadFile(dir + "density.png")).find("style=density"), std::string::npos);

  // Nothing is left under a temporary name.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    ++files;
  }
  EXPECT_EQ(files, 4);
}

TEST(PosterCli, AllPointsOutsideTheViewStillGiveAPosterWithAWarning) {
  const std::string out = Scratch() + "outside.png";
  // x' = 0.5x + 50 gathers every point about (100, 0), far right of the frame.
  const auto [status, errors] =
      RunCli(Keys(OwnEntry({".5 0 50 0 .5 0"}, "0,0")) + "--poster-size 100 --poster-points 1000 --poster " + out);
  EXPECT_EQ(status, 0);
  EXPECT_NE(errors.find("warning: no point of the transform set falls inside the poster's view"), std::string::npos)
      << errors;
  EXPECT_NE(PosterSettings(ReadFile(out)).find("size=100x"), std::string::npos);
}

}  // namespace
