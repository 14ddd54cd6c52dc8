// Where a saved picture goes and what it is called.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "picture/regular_file.h"
#include "support/file_helpers.h"

namespace {

using picture::SaveFolderSettings;

// A user-dirs file whose pictures entry is $HOME/Bilder. Under home /home/u this yields
// /home/u/Bilder, which differs from the /home/u/Pictures fallback, so each case shows which step
// chose the folder. Its comment line and desktop line must be skipped.
const std::string kUserDirs =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

// ChooseSaveFolder asks an existence predicate instead of the file system, so every case fixes
// which folders exist. The order tested is saveDir, then the XDG pictures folder, then home plus
// /Pictures, then ".".
TEST(PictureFile, SaveFolderIsChosenInOrder) {
  struct Case {
    SaveFolderSettings settings;
    std::set<std::string> folders;  // the folders that exist
    std::string expected;
  };
  // A home with a trailing slash still yields /home/u/Pictures, so the slash is not doubled. With
  // an empty home, an existing /Pictures is not taken and the result is ".".
  const Case cases[] = {
      // --save-dir wins, even over folders that exist, and even if it does
      // not exist itself (saving there then fails and says so).
      {{"/tmp/out", kUserDirs, "/home/u"}, {"/home/u/Bilder", "/home/u/Pictures"}, "/tmp/out"},
      {{"/nowhere", kUserDirs, "/home/u"}, {"/home/u/Bilder"}, "/nowhere"},
      // Then the XDG pictures folder, if it exists.
      {{"", kUserDirs, "/home/u"}, {"/home/u/Bilder", "/home/u/Pictures"}, "/home/u/Bilder"},
      {{"", kUserDirs, "/home/u"}, {"/home/u/Pictures"}, "/home/u/Pictures"},
      // Then ~/Pictures, with or without a user-dirs file.
      {{"", std::nullopt, "/home/u"}, {"/home/u/Pictures"}, "/home/u/Pictures"},
      {{"", std::nullopt, "/home/u/"}, {"/home/u/Pictures"}, "/home/u/Pictures"},
      // Then the current folder.
      {{"", kUserDirs, "/home/u"}, {}, "."},
      {{"", std::nullopt, ""}, {"/Pictures"}, "."},
  };
  for (const Case& c : cases) {
    // The set holds each folder once, so count is 0 or 1.
    const auto exists = [&](const std::string& folder) { return c.folders.count(folder) > 0; };
    // The cases have no names, so saveDir and home are printed to tell a failing case apart.
    EXPECT_EQ(picture::ChooseSaveFolder(c.settings, exists), c.expected)
        << c.settings.saveDir << " / " << c.settings.home;
  }
}

// The cases expand $HOME and ${HOME}, drop a trailing slash, and allow spaces around "=" and a CR
// ending. They unescape \" and accept an unquoted value, and the last matching line wins. A bare
// $HOME/, a relative path, $HOMEWORK, a commented line and other keys all give nothing.
TEST(PictureFile, PicturesFolderFromUserDirs) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {kUserDirs, "/home/u/Bilder"},
      {"XDG_PICTURES_DIR=\"${HOME}/My Pictures\"\n", "/home/u/My Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
      {"  XDG_PICTURES_DIR = \"$HOME/a\\\"b\"\r\n", "/home/u/a\"b"},
      {"XDG_PICTURES_DIR=$HOME/plain\n", "/home/u/plain"},
      {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/second\"", "/home/u/second"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", std::nullopt},         // switched off
      {"XDG_PICTURES_DIR=\"relative/path\"\n", std::nullopt},  // means nothing
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},    // not $HOME
      {"# XDG_PICTURES_DIR=\"$HOME/x\"\n", std::nullopt},
      {"XDG_PICTURES_DIRS=\"$HOME/x\"\n", std::nullopt},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [contents, expected] : cases)
    EXPECT_EQ(picture::PicturesDirFromUserDirs(contents, "/home/u"), expected) << contents;
  // Every value here starts with $HOME, so with an empty home nothing can be expanded.
  EXPECT_EQ(picture::PicturesDirFromUserDirs(kUserDirs, ""), std::nullopt);  // $HOME unknown
}

// The first argument is used only when it is non-null, non-empty and absolute. Otherwise home plus
// /.config is used, and with neither the result is empty.
TEST(PictureFile, UserDirsPath) {
  EXPECT_EQ(picture::UserDirsPath("/cfg", "/home/u"), "/cfg/user-dirs.dirs");
  EXPECT_EQ(picture::UserDirsPath(nullptr, "/home/u"), "/home/u/.config/user-dirs.dirs");
  EXPECT_EQ(picture::UserDirsPath("", "/home/u"), "/home/u/.config/user-dirs.dirs");
  EXPECT_EQ(picture::UserDirsPath("relative", "/home/u"), "/home/u/.config/user-dirs.dirs");
  EXPECT_EQ(picture::UserDirsPath(nullptr, nullptr), "");
}

// Attempt 1 has no suffix, and attempt n adds "-n" before .png. tm_year counts from 1900 and
// tm_mon from 0, so the fields are set with those offsets.
TEST(PictureFile, SavingNeverReplacesAFile) {
  std::tm time{};
  time.tm_year = 2026 - 1900, time.tm_mon = 11, time.tm_mday = 12;
  time.tm_hour = 9, time.tm_min = 5, time.tm_sec = 7;
  EXPECT_EQ(picture::PictureFileName(time, 1), "ifsdraw-20261212-090507.png");
  EXPECT_EQ(picture::PictureFileName(time, 3), "ifsdraw-20261212-090507-3.png");

  // TempDir outlives a run, so the four candidate names are removed first. mkdir failing because
  // the folder already exists does not matter.
  const std::string folder = ::testing::TempDir() + "saved_pictures";
  ::mkdir(folder.c_str(), 0700);
  for (int attempt = 1; attempt <= 4; ++attempt)
    std::remove((folder + "/" + picture::PictureFileName(time, attempt)).c_str());
  // This file takes the attempt-1 name, so the first save must move on to -2.
  std::ofstream(folder + "/ifsdraw-20261212-090507.png") << "someone else's";

  const std::vector<uint8_t> bytes = {1, 2, 3};
  const auto second = picture::SaveNewPicture(folder, time, bytes);
  // A trailing slash on the folder gives no double slash. The -2 file just written is skipped too,
  // so names are tried in order and any existing one is passed over.
  const auto third = picture::SaveNewPicture(folder + "/", time, bytes);
  ASSERT_TRUE(second && third);
  EXPECT_EQ(*second, folder + "/ifsdraw-20261212-090507-2.png");
  EXPECT_EQ(*third, folder + "/ifsdraw-20261212-090507-3.png");
  EXPECT_EQ(ReadFile(folder + "/ifsdraw-20261212-090507.png"), "someone else's");
  EXPECT_EQ(ReadFile(*third), "\x01\x02\x03");

  // A missing folder gets no fallback location; the result is false and carries a non-empty
  // reason.
  const auto failed = picture::SaveNewPicture(folder + "/missing", time, bytes);
  ASSERT_FALSE(failed);
  EXPECT_NE(console::English(failed.reason()), "");
}

}  // namespace

namespace {

// Only a regular file is read: a FIFO with no writer, a device and a folder
// are refused at once, without blocking.
TEST(RegularFile, OnlyARegularFileIsReadAndNothingBlocks) {
  // The pid in the name keeps runs that happen at the same time apart.
  const std::string dir = ::testing::TempDir() + "regular_file_" + std::to_string(::getpid()) + "/";
  ::mkdir(dir.c_str(), 0700);
  std::ofstream(dir + "small", std::ios::binary) << "four";
  std::ofstream(dir + "empty", std::ios::binary);
  const std::string fifo = dir + "fifo.ifs";
  ::unlink(fifo.c_str());
  // The FIFO has no writer, so a blocking open for reading would hang the test. Reaching the end
  // proves it is refused.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t limit;
    picture::FileFault fault;
    std::string bytes;
  };
  // A 4-byte file passes limit 4 but gives kTooLarge at 3, so the limit is an inclusive maximum.
  // Every fault leaves bytes empty, and an empty path counts as cannot-open.
  const Case cases[] = {
      {dir + "small", 4, picture::FileFault::kNone, "four"}, {dir + "empty", 4, picture::FileFault::kNone, ""},
      {dir + "small", 3, picture::FileFault::kTooLarge, ""}, {dir, 4, picture::FileFault::kFolder, ""},
      {fifo, 4, picture::FileFault::kNotRegular, ""},        {"/dev/null", 4, picture::FileFault::kNotRegular, ""},
      {"/dev/zero", 4, picture::FileFault::kNotRegular, ""}, {dir + "missing", 4, picture::FileFault::kCannotOpen, ""},
      {"", 4, picture::FileFault::kCannotOpen, ""},
  };
  for (const Case& c : cases) {
    const picture::FileBytes read = picture::ReadRegularFile(c.path, c.limit);
    EXPECT_EQ(read.fault, c.fault) << c.path;
    EXPECT_EQ(read.bytes, c.bytes) << c.path;
  }
  ::unlink(fifo.c_str());
}

}  // namespace
