// ifsdraw-headless at its edges: outputs that cannot be written, a file
// named like a link, links pasted with white space around them, posters at
// the edges of their range, of a set that runs away, and what killed runs
// left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "support/file_helpers.h"
#include "support/key_scripts.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own: test cases run side by side, and so may
// other builds' runs of them.
std::string Scratch() {
  const std::string dir = ::testing::TempDir() + "cli_edges_" + std::to_string(getpid()) + "/";
  fs::create_directories(dir);
  return dir;
}

struct Outcome {
  int status;
  std::string errors;
};

// Runs the headless runner in `Scratch()` with `arguments` (shell words,
// which may send its stdout elsewhere than /dev/null).
Outcome RunCli(const std::string& arguments) {
  const std::string errors = Scratch() + "stderr.txt";
  const std::string command =
      "cd " + Scratch() + " && " + IFSDRAW_HEADLESS + " >/dev/null 2>" + errors + " " + arguments;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

// The first line of what `arguments` print, "" when they fail.
std::string Printed(const std::string& arguments) {
  const std::string out = Scratch() + "stdout.txt";
  if (RunCli(arguments + " >" + out).status != 0) return "";
  const std::string text = ReadFile(out);
  return text.substr(0, text.find('\n'));
}

std::string Keys(const std::string& keys) { return "--keys '" + keys + "' --points 0 "; }

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
  if (png.size() < 24) return {0, 0};
  const auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return {be32(16), be32(20)};
}

TEST(CliEdges, EveryOutputThatCannotBeWrittenEndsWithStatusOne) {
  const std::string demo = Keys(kDemo);
  const std::pair<std::string, const char*> cases[] = {
      {demo + "--text /dev/full", "/dev/full"},
      {demo + "--colors /dev/full", "/dev/full"},
      {demo + "--state /dev/full", "/dev/full"},
      {demo + "--png /dev/full", "/dev/full"},
      {demo + "--poster /dev/full --poster-size 64 --poster-points 256", "/dev/full"},
      {demo + "--print-link >/dev/full", "standard output"},
      {"--help >/dev/full", "standard output"},
      {"--version >/dev/full", "standard output"},
      // A missing folder is named, not the temporary file the poster would
      // have gone through.
      {demo + "--text no-such-folder/t.txt", "no-such-folder/t.txt"},
      {demo + "--poster no-such-folder/p.png --poster-size 64 --poster-points 256", "no-such-folder: no such folder"},
  };
  for (const auto& [arguments, message] : cases) {
    const Outcome outcome = RunCli(arguments);
    EXPECT_EQ(outcome.status, 1) << arguments << "\n" << outcome.errors;
    EXPECT_NE(outcome.errors.find(message), std::string::npos) << arguments << "\n" << outcome.errors;
    EXPECT_EQ(outcome.errors.find(".part-"), std::string::npos) << arguments << "\n" << outcome.errors;
  }
}

TEST(CliEdges, LinksAreTrimmedAndAFileNamedLikeALinkIsTheFile) {
  const std::string keys = Keys(DemoKeys(16) + "<points 3000>");
  const std::string link = Printed(keys + "--print-link");
  ASSERT_EQ(link.rfind("k1.", 0), 0u) << link;
  ASSERT_EQ(RunCli(keys + "--png k1.png").status, 0);
  ASSERT_EQ(RunCli(keys + "--text expected.txt").status, 0);
  const std::string expected = ReadFile(Scratch() + "expected.txt");

  // What people paste: spaces, tabs, a newline, a CRLF around the link.
  // (Single quotes keep tabs and line ends in the shell's word.)
  const std::string pasted[] = {
      "' " + link + " '",
      "'\t" + link + "\n'",
      "'" + link + "\r\n'",
      "'\r\n  #" + link + "\t\r\n'",
      "'https://example.org/ifsdraw/#" + link + "\n'",
      "k1.png",  // a picture whose name looks like a link
  };
  for (const std::string& source : pasted) {
    std::filesystem::remove(Scratch() + "opened.txt");
    const Outcome outcome = RunCli("--replay " + source + " --text opened.txt");
    EXPECT_EQ(outcome.status, 0) << source << "\n" << outcome.errors;
    EXPECT_EQ(ReadFile(Scratch() + "opened.txt"), expected) << source;
  }
  // A link-like name with no such file is read as the link it looks like.
  const Outcome missing = RunCli("--replay k1.nothing-here");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("the link"), std::string::npos) << missing.errors;
}

TEST(CliEdges, PosterSidesFromSixtyFourToTheLargestAndNoRunAwaySets) {
  const std::string demo = Keys(kDemo) + "--poster-points 256 ";
  const struct {
    std::string size;
    std::pair<int, int> made;
  } sizes[] = {
      {"64", {64, 64}},     // the height that follows the frame's shape (49) is kept in range
      {"64x64", {64, 64}},  //
      {"0x64", {84, 64}},   // the width follows the height
      {"460", {460, 350}},  // the frame's own shape
      {"100x16384", {100, 16384}},
  };
  for (const auto& [size, made] : sizes) {
    const std::string file = "size-" + size + ".png";
    const Outcome outcome = RunCli(demo + "--poster-style screen --poster-size " + size + " --poster " + file);
    EXPECT_EQ(outcome.status, 0) << size << "\n" << outcome.errors;
    EXPECT_EQ(PngSize(ReadFile(Scratch() + file)), made) << size;
  }

  // x' = 2x, y' = 2y runs away from every point but the origin, where the
  // poster's chains start: before its overflow on the screen and after it.
  const std::string runsAway = OwnEntry({"2 0 0 0 2 0"}, "1,1");
  const std::pair<std::string, const char*> refused[] = {
      {"--keys '" + runsAway + "' --points 0", "run away"},
      {"--keys '" + runsAway + "' --points 100000", "run away"},                    // ends on the overflow's message
      {"--keys '" + runsAway + "<points 100000><Return>' --points 0", "run away"},  // and back at the menu
      {Keys(kDemo) + "--poster-size 63", "63 pixels wide: each side must be from 64 to 16384"},
      {Keys(kDemo) + "--poster-size 0x16385", "16385 pixels high"},
  };
  for (const auto& [arguments, message] : refused) {
    const Outcome outcome = RunCli(arguments + " --poster refused.png");
    EXPECT_EQ(outcome.status, 2) << arguments << "\n" << outcome.errors;
    EXPECT_NE(outcome.errors.find(message), std::string::npos) << arguments << "\n" << outcome.errors;
  }
  EXPECT_FALSE(fs::exists(Scratch() + "refused.png"));
}

// A process id that has just ended.
pid_t DeadProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST(CliEdges, APosterRemovesWhatKilledRunsLeftOfItsFile) {
  const std::string dir = Scratch() + "leftovers/";
  fs::create_directories(dir);
  const std::string dead = std::to_string(DeadProcess());
  const std::string left[] = {"p.png.part-" + dead, "p.png.part-1", "other.png.part-" + dead, "p.png.part-x"};
  for (const std::string& name : left) std::ofstream(dir + name) << "half a poster";
  ASSERT_EQ(RunCli(Keys(kDemo) + "--poster-size 64 --poster-points 256 --poster leftovers/p.png").status, 0);
  EXPECT_TRUE(fs::exists(dir + "p.png"));
  EXPECT_FALSE(fs::exists(dir + left[0])) << "a dead run's file stays";
  EXPECT_TRUE(fs::exists(dir + left[1])) << "a running process's file (init's) went";
  EXPECT_TRUE(fs::exists(dir + left[2])) << "another file's leftover went";
  EXPECT_TRUE(fs::exists(dir + left[3]));
}

// An option whose value was forgotten takes no option after it as its
// value: it is an error, named, before anything runs.
TEST(CliEdges, AnOptionWithoutItsValueIsAnError) {
  const std::pair<std::string, std::string> cases[] = {
      {"--ifs x.ifs --ifs-entry --keys 1", "missing value after --ifs-entry"},
      {"--ifs --keys 1", "missing value after --ifs"},
      {"--keys --points 5", "missing value after --keys"},
      {"--png --state s.txt", "missing value after --png"},
      {"--points", "missing value after --points"},
      {"--replay --rerun-keys", "missing value after --replay"},
      {"--keys 1 --poster --poster-size 64", "--poster needs a value"},
      {"--keys 1 --poster-size --quiet", "--poster-size needs a value"},
      {"stray", "unknown option stray"},
  };
  for (const auto& [arguments, error] : cases) {
    const Outcome outcome = RunCli(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_NE(outcome.errors.find(error), std::string::npos) << arguments << "\n" << outcome.errors;
  }
  // A value that only starts like an option is a value.
  EXPECT_EQ(RunCli("--keys --1 --points 0").status, 0);
}

}  // namespace
