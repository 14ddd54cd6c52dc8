// Names of a file's sets as the grid and the title row show them from
// behaviour revision 4 on: every character (drawn by its glyph, or by a
// placeholder box where the font has none), cut with an ellipsis where too
// wide; and the highlight visible on every page of the grid.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ifs_open.h"
#include "catalogue/ifs_file.h"
#include "console/glyphs.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"

namespace {

std::string At(int column, const std::string& text) { return std::string(static_cast<size_t>(column), ' ') + text; }

ProgramRun OpenedRun(const std::string& text, int chosen, const std::string& keys) {
  OpenedFile file = OpenedFileOf(ifs::Read(text).entries);
  file.chosen = chosen;
  OpenedFileScope scope(std::move(file));
  return ProgramRun(keys);
}

std::string Set(const std::string& name) { return name + " {\n0.5 0 0 0.5 0 0\n}\n"; }

const std::string kNames = Set("箒草") + Set("Crème brûlée") + Set("Ελληνικά") + Set("Кириллица") +
                           Set("a name of thirty characters!!!") + Set("smile 😀") + Set("Ünïcödé ünd ä lông nämé");

TEST(NamesShown, EveryCharacterOfANameShowsAndAWideNameEndsInAnEllipsis) {
  const ProgramRun grid = OpenedRun(kNames, 0, "<revision 4>");
  EXPECT_EQ(grid.Row(7), At(5, "箒草") + At(21, "Crème brûlée") + At(10, "Ελληνικά"));
  // 24 columns: 22 of the name and the ellipsis's two.
  EXPECT_EQ(grid.Row(9), At(5, "Кириллица") + At(7, "a name of thirty chara…") + At(1, "smile 😀"));
  EXPECT_EQ(grid.Row(11), At(5, "Ünïcödé ünd ä l…"));
  // The title row has room for more.
  const ProgramRun taken = OpenedRun(kNames, 5, "<revision 4>");
  EXPECT_NE(taken.Row(0).find("a name of thirty characters!!!"), std::string::npos) << taken.Row(0);
  // Earlier revisions keep the plain names their pictures were made with.
  const ProgramRun old = OpenedRun(kNames, 0, "<revision 3>");
  EXPECT_EQ(old.Row(7), At(5, "??") + At(23, "Cr?me br?l?e") + At(13, "????????"));
}

TEST(NamesShown, ACharacterTheFontLacksShowsAsABoxNeverAsAQuestionMark) {
  const ProgramRun grid = OpenedRun(kNames, 0, "<revision 4>");
  const console::Cell smile = grid.screen().Shown(61, 9);
  EXPECT_EQ(smile.ch, U'😀');
  const console::GlyphEntry box = console::FindGlyph(smile.ch), question = console::FindGlyph('?');
  EXPECT_FALSE(console::HasGlyph(smile.ch));
  EXPECT_TRUE(box.wide);
  EXPECT_EQ(box.rows[0], 0xFFFF);  // a box, with the code point's digits in it
  EXPECT_NE(std::vector<uint16_t>(box.rows, box.rows + 16), std::vector<uint16_t>(question.rows, question.rows + 16));
  // The scripts a name may be written in are all in the font.
  for (const char32_t ch : {U'é', U'Ω', U'Ж', U'ア', U'箒', U'…', U'→', U'Ａ'}) EXPECT_TRUE(console::HasGlyph(ch));
}

TEST(NamesShown, TheHighlightShowsOnEveryPageOfTheGrid) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += Set("set" + std::to_string(i));
  const std::string down8 = "<Down><Down><Down><Down><Down><Down><Down><Down>";
  const ProgramRun second = OpenedRun(text, 0, "<revision 4>" + down8);
  EXPECT_EQ(second.Row(7), At(5, "set25") + At(20, "set26") + At(20, "set27"));
  EXPECT_EQ(second.Colours(7).substr(5, 5), "44444");
  EXPECT_EQ(second.Colours(7).substr(30, 5), "77777");
  EXPECT_EQ(second.Colours(9).substr(5, 5), "77777");
  const ProgramRun moved = OpenedRun(text, 0, "<revision 4>" + down8 + "<Right>");
  EXPECT_EQ(moved.Colours(7).substr(5, 5), "77777");
  EXPECT_EQ(moved.Colours(7).substr(30, 5), "44444");
}

// The text mirror of the headless runner on the shipped file: no name of
// it shows as question marks. (A script that names no revision is of the
// first, which keeps its question marks.)
TEST(NamesShown, TheShippedFileShowsEveryNameInTheMirror) {
  const std::string mirror = ::testing::TempDir() + "names_shown_mirror.txt";
  // The grid's first page, and its second, where the file's own sets begin.
  const std::pair<std::string, std::vector<const char*>> pages[] = {
      {"<revision 4>", {"箒草", "カリフラワ－", "Ｓ．ギャスケット"}},
      {"<revision 4><Down><Down><Down><Down><Down><Down><Down><Down>", {"Barnsley fern"}},
  };
  for (const auto& [keys, names] : pages) {
    ASSERT_EQ(RunHeadlessCli(std::string("--ifs ") + IFSDRAW_SETS_FILE + " --keys '" + keys + "' --points 0 --text " +
                             mirror),
              0);
    const std::string text = ReadFile(mirror);
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    for (const char* name : names) EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
  }
}

}  // namespace
