// Files of sets in the real window: one dropped opens its sets as the
// command line does, one refused leaves the session as it was and says why
// with its line, in the viewer's language, and Ctrl+E writes the set on
// screen beside the pictures, reading back to the same floats. Under Xvfb,
// keys through xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ifs_open.h"
#include "catalogue/ifs_file.h"
#include "support/file_helpers.h"
#include "window_fixture.h"
#include "window_open_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

// Comments, commas and weights; an entry of six maps (its sixth on line 19)
// and a 3D one (line 21), which are left out.
const std::string kMixed =
    "; sets gathered by hand\n"
    "Gasket {\n"
    "0.5 0 0 0.5 0 0\n0.5 0 0 0.5 0.5 0\n0.5 0 0 0.5 0.25 0.5\n"
    "}\n"
    "Fern { ; Barnsley's\n"
    "  0,0,0,0.16,0,0, 0.01\n"
    "  0.85 0.04 -0.04 0.85 0 1.6 0.85\n"
    "  0.2 -0.26 0.23 0.22 0 1.6 0.07\n"
    "  -0.15 0.28 0.26 0.24 0 0.44 0.07\n"
    "}\n"
    "Six {\n"
    "0.1 0 0 0.1 0 0\n0.1 0 0 0.1 0 0\n0.1 0 0 0.1 0 0\n"
    "0.1 0 0 0.1 0 0\n0.1 0 0 0.1 0 0\n0.1 0 0 0.1 0 0\n"
    "}\n"
    "Cube (3D) {\n"
    "0.5 0 0 0 0.5 0 0 0 0.5 0 0 0\n"
    "}\n";

// What the headless runner shows after `keys` on the sets of `text`.
Reference OpenedAfter(const std::string& text, const std::string& keys) {
  OpenedFileScope scope(OpenedFileOf(ifs::Read(text).entries));
  return HeadlessAfter(keys);
}

class WindowSets : public WindowOpen {
 protected:
  std::string Write(const std::string& name, const std::string& contents) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  // The .ifs files in the save folder.
  std::vector<std::string> Exported() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_ + "/saved"))
      if (entry.path().extension() == ".ifs") found.push_back(entry.path().string());
    return found;
  }
};

TEST_F(WindowSets, AFileOfSetsDroppedOpensItsSetsAndOneRefusedLeavesTheSessionAsItWas) {
  const std::string mixed = Write("mixed.ifs", kMixed);
  const std::string single = Write("single.ifs", "Dragon {\n0.5 -0.5 0.5 0.5 0 0\n-0.5 -0.5 0.5 -0.5 1 0\n}\n");
  const std::string refused[][2] = {
      {Write("short.ifs", "Bad {\n0.5 0 0 0.5 0\n}\n"),
       "開けませんでした: .*short.ifs: 描ける変換の組がありません: 2 行目: 「Bad」は読み込みません: 数が 5 個の行"},
      {Write("empty.ifs", ""), "開けませんでした: .*empty.ifs: 空のファイル"},
      {Write("binary.ifs", std::string("\x89PNG\r\n\x1a\n\0\0", 10)), "開けませんでした: .*binary.ifs: バイナリ"},
      {dir_ + "/missing.ifs", "開けませんでした: .*missing.ifs: ファイルを開けません"},
  };
  Start({"--save-dir", dir_ + "/saved"});
  window_->Key("1");
  const Reference selection = HeadlessAfter("1");
  ASSERT_EQ(WaitForScreen("demo grid", selection), "");
  for (const auto& [file, told] : refused) {
    window_->DropFile(file);
    EXPECT_TRUE(TitleShows(told)) << told << "; " << window_->Log();
    EXPECT_EQ(WaitForScreen("after refusing " + fs::path(file).filename().string(), selection), "");
  }
  EXPECT_NE(window_->Log().find("ifsdraw: " + dir_ + "/short.ifs: it holds no set that can be drawn: line 2: \"Bad\""),
            std::string::npos)
      << window_->Log();

  // The good entries on the demo's grid; the others named with their lines.
  window_->DropFile(mixed);
  EXPECT_TRUE(TitleShows("開きました: .*mixed.ifs — 読み込まなかった項目: 19 行目: 「Six」.*5 個まで.*21 行目: 「Cube"))
      << window_->Log();
  ASSERT_EQ(WaitForScreen("the file's grid", OpenedAfter(kMixed, "")), "");
  const std::string toFern = "<Down><Right><Right><Return>";
  window_->Key("Down Right Right Return");
  ASSERT_EQ(WaitForScreen("the fern chosen", OpenedAfter(kMixed, toFern)), "");

  // Ctrl+E: the fern as a file beside the pictures, with the same floats.
  window_->Key("ctrl+e");
  ASSERT_TRUE(TitleShows("書き出しました: " + dir_ + "/saved/ifsdraw-[0-9-]*\\.ifs")) << window_->Log();
  ASSERT_EQ(Exported().size(), 1u);
  const ifs::Reading exported = ifs::ReadFile(Exported()[0]);
  EXPECT_TRUE(exported.problems.empty()) << ifs::Describe(exported.problems.at(0));
  ASSERT_EQ(exported.entries.size(), 1u);
  EXPECT_EQ(exported.entries[0], ifs::Read(kMixed).entries[1]);
  // Nothing was recorded: the keys after it are typed where they were.
  window_->Type("0,0");
  ASSERT_EQ(WaitForScreen("typing after Ctrl+E", OpenedAfter(kMixed, toFern + "0,0")), "");

  // In English the reasons are English; a file of one set opens at it.
  window_->Key("ctrl+l");
  window_->DropFile(refused[0][0]);
  EXPECT_TRUE(TitleShows("Could not open: .*short.ifs: it holds no set that can be drawn: line 2: \"Bad\" is left out"))
      << window_->Log();
  window_->DropFile(single);
  EXPECT_TRUE(TitleShows("Opened: .*single.ifs$")) << window_->Log();
  window_->Key("ctrl+l");  // back to the Japanese the runner shows
  const Reference dragon = OpenedAfter("Dragon {\n0.5 -0.5 0.5 0.5 0 0\n-0.5 -0.5 0.5 -0.5 1 0\n}\n", "");
  EXPECT_EQ(WaitForScreen("the one set", dragon), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowSets, CtrlEBeforeAnySetSaysThereIsNoneAndWritesNothing) {
  Start({"--no-help-layer", "--save-dir", dir_ + "/saved"});
  ASSERT_EQ(WaitForScreen("menu", HeadlessAfter("")), "");
  window_->Key("ctrl+e");
  EXPECT_TRUE(TitleShows("書き出せませんでした: 書き出す変換の組が画面にありません")) << window_->Log();
  window_->Key("ctrl+l");
  window_->Key("ctrl+e");
  EXPECT_TRUE(TitleShows("Could not export: there is no transform set on screen to export")) << window_->Log();
  EXPECT_TRUE(Exported().empty());
  // The menu still takes its keys as they come.
  window_->Key("ctrl+l");
  window_->Key("1");
  EXPECT_EQ(WaitForScreen("demo grid", HeadlessAfter("1")), "");
  QuitAndExpectCleanExit();
}

}  // namespace
