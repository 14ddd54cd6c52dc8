// The command-line contract of ifsdraw-headless, which other tools rely on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/file_helpers.h"

namespace {

// Help, version and an empty key script end with 0; an unknown option, a missing, negative or
// malformed point count, and an unknown or malformed key tag end with 2.
TEST(HeadlessCli, ExitStatusesAndUsage) {
  const std::pair<const char*, int> cases[] = {
      {"--help", 0},       {"--version", 0},       {"--keys '' --points 0", 0},
      {"--bogus", 2},      {"--points", 2},        {"--points -5", 2},
      {"--points 12x", 2}, {"--keys '<Nope>'", 2}, {"--keys '<points x>'", 2},
  };
  for (const auto& [arguments, status] : cases) EXPECT_EQ(RunHeadlessCli(arguments), status) << arguments;
}

TEST(HeadlessCli, WritesTextColoursStateAndPicture) {
  const std::string dir = ::testing::TempDir();
  // One run with 1000 points writes all four outputs; the state checks below show it drew the
  // catalogue's first entry.
  ASSERT_EQ(RunHeadlessCli("--keys '1<Return>0,0<Return>' --points 1000 --text " + dir + "t.txt --colors " + dir +
                           "c.txt --state " + dir + "s.txt --png " + dir + "p.png"),
            0);
  const std::string text = ReadFile(dir + "t.txt");
  // The text dump holds 24 rows, each ended by a line end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
  EXPECT_NE(text.find("［ｆ．３］終了\n"), std::string::npos);
  const std::string colours = ReadFile(dir + "c.txt");
  // Colours come as 24 rows of 81 bytes each.
  EXPECT_EQ(colours.size(), 24u * 81u);
  EXPECT_EQ(colours.substr(0, 22), std::string(22, '4'));
  const std::string state = ReadFile(dir + "s.txt");
  for (const char* line : {"K=2\n", "KK=1\n", "DE=1\n", "RX=100\n", "OX=395\n", "B(1)=0.2887\n", "A$(1)=箒草\n"})
    EXPECT_NE(state.find(line), std::string::npos) << line;
  const std::string png = ReadFile(dir + "p.png");
  ASSERT_GT(png.size(), 24u);
  // A PNG starts with a byte followed by the letters "PNG".
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height from the IHDR chunk.
  const auto be32 = [&](size_t at) {
    // Reads a big-endian 32-bit value; IHDR's width sits at offset 16 and its height at 20.
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  // The picture is 640 by 432 pixels.
  EXPECT_EQ(be32(16), 640);
  EXPECT_EQ(be32(20), 432);
}

}  // namespace
