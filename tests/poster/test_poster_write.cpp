// Writing a poster's file: whole or not at all, never over another file,
// and with nothing the folders of USB sticks and SD cards (FAT, exFAT)
// lack. This test program's link() fails as it does there, so a writer
// that leaned on it fails here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "poster/poster_file.h"
#include "support/file_helpers.h"

extern "C" int link(const char*, const char*) {
  errno = EPERM;
  return -1;
}

namespace {

namespace fs = std::filesystem;

std::string Folder() {
  const std::string dir = ::testing::TempDir() + "poster_write_" + std::to_string(getpid()) + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<uint8_t> kBytes = {'p', 'o', 's', 't', 'e', 'r'};

TEST(PosterWrite, NewNamesWithoutLinkAndNeverOverAFile) {
  const std::string dir = Folder();
  std::ofstream(dir + "poster.png") << "a file of the user's";
  const auto nameFor = [](int attempt) {
    return attempt == 1 ? std::string("poster.png") : "poster-" + std::to_string(attempt) + ".png";
  };
  const auto first = poster::WriteUnderNewName(dir, nameFor, kBytes);
  ASSERT_TRUE(first) << console::English(first.reason());
  EXPECT_EQ(*first, dir + "poster-2.png");
  const auto second = poster::WriteUnderNewName(dir, nameFor, kBytes);
  ASSERT_TRUE(second) << console::English(second.reason());
  EXPECT_EQ(*second, dir + "poster-3.png");
  EXPECT_EQ(ReadFile(dir + "poster.png"), "a file of the user's");
  EXPECT_EQ(ReadFile(*first), "poster");
  // No temporary file and no placeholder stays.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"poster-2.png", "poster-3.png", "poster.png"}));

  bool exists = false;
  EXPECT_TRUE(poster::WriteWhole(dir + "poster.png", kBytes, false, &exists));
  EXPECT_TRUE(exists);
  EXPECT_EQ(ReadFile(dir + "poster.png"), "a file of the user's");
  // Replacing is asked for by the headless runner's --poster.
  EXPECT_FALSE(poster::WriteWhole(dir + "poster.png", kBytes));
  EXPECT_EQ(ReadFile(dir + "poster.png"), "poster");
}

TEST(PosterWrite, FailuresNameTheFolderOrTheFileAndLeaveNothing) {
  const std::string dir = Folder();
  const auto missing = poster::WriteUnderNewName(
      dir + "missing", [](int) { return std::string("p.png"); }, kBytes);
  ASSERT_FALSE(missing);
  EXPECT_EQ(console::English(missing.reason()), dir + "missing: no such folder");
  const auto full = poster::WriteWhole("/dev/full", kBytes);
  ASSERT_TRUE(full);
  EXPECT_NE(full->find("/dev/full"), std::string::npos) << *full;
  EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device was replaced";
  EXPECT_TRUE(Names(dir).empty());
}

}  // namespace
