// Opening a .ifs file: its sets on the demo's grid, the one taken or named
// loaded as a demo is, bad entries named, refusals, and weights drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/ifs_open.h"
#include "app/opened_recipe.h"
#include "console/key_script.h"
#include "drawing/frame.h"
#include "picture/base64url.h"
#include "picture/png_text.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"

namespace {

std::string At(int column, const std::string& text) { return std::string(static_cast<size_t>(column), ' ') + text; }

// The run of `keys` on the program opened on the sets of `text`, the set
// `chosen` (from 1) opened at once.
ProgramRun OpenedRun(const std::string& text, int chosen, const std::string& keys, int64_t points = INT64_MAX) {
  const ifs::Reading reading = ifs::Read(text);
  OpenedFile file = OpenedFileOf(reading.entries);
  file.chosen = chosen;
  OpenedFileScope scope(std::move(file));
  return ProgramRun(keys, points);
}

// Pixels of `colour` in the drawing area, right of the table's brackets
// (which show the maps' colours too).
int PointPixels(const ProgramRun& run, int colour) {
  int count = 0;
  for (int y = 0; y < console::kPlaneHeight; ++y)
    for (int x = kDrawingAreaLeft + 1; x < console::kPlaneWidth; ++x) count += run.Pixel(x, y) == colour;
  return count;
}

std::string WriteTemp(const std::string& name, const std::string& contents) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << contents;
  return path;
}

// The headless runner's exit status; its standard error in `errors`.
int RunCli(const std::string& arguments, std::string* errors) {
  // One file a process: ctest runs the cases side by side.
  const std::string errorsFile = ::testing::TempDir() + "ifs_open_errors-" + std::to_string(getpid()) + ".txt";
  const std::string command = std::string(IFSDRAW_HEADLESS) + " " + arguments + " >/dev/null 2>" + errorsFile;
  const int status = std::system(command.c_str());
  *errors = ReadFile(errorsFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kGasket = "0.5 0 0 0.5 0 0\n0.5 0 0 0.5 0.5 0\n0.5 0 0 0.5 0.25 0.5\n";
const char* const kWeightedGasket = "0.5 0 0 0.5 0 0 0.8\n0.5 0 0 0.5 0.5 0 0.1\n0.5 0 0 0.5 0.25 0.5 0.1\n";

// A file as collections hold them: comments, commas, weights, and entries
// this program cannot draw among the good ones.
const std::string kMixedFile = std::string("; sets gathered by hand\n") + "Gasket {\n" + kGasket +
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

TEST(IfsOpen, ANamedSetIsLoadedAsADemoIsAndAsksTheStartPoint) {
  ProgramRun run = OpenedRun(kMixedFile, 2, "");
  // Its name beside the start-point prompt, its maps in the table.
  EXPECT_EQ(run.Row(0), "初期値を入力して下さい  (X,Y)=" + std::string(10, ' ') + "Fern");
  EXPECT_EQ(run.G().state, State::kStartPoint);
  EXPECT_EQ(run.G().K, 4);
  EXPECT_EQ(run.G().D[1], 0.16f);
  EXPECT_EQ(run.G().C[2], -0.04f);
  EXPECT_EQ(run.G().Q[4], 0.44f);
  EXPECT_EQ(run.G().DE, 1);
  EXPECT_TRUE(run.G().weighted);
  EXPECT_FLOAT_EQ(run.G().W[2], 0.85f);
  // Typing on from there draws it.
  ProgramRun drawn = OpenedRun(kMixedFile, 2, "0,0<Return>", 20000);
  EXPECT_EQ(drawn.G().state, State::kDrawing);
  EXPECT_GT(PointPixels(drawn, 10), 50);  // map 2's colour: the fronds
}

TEST(IfsOpen, SeveralSetsAreOfferedOnTheDemoGridAndReturnTakesOne) {
  ProgramRun grid = OpenedRun(kMixedFile, 0, "");
  EXPECT_EQ(grid.G().state, State::kFileSelection);
  EXPECT_EQ(grid.Row(2), At(25, "矢印で選んでリタ－ンキ－"));
  EXPECT_EQ(grid.Row(7), At(5, "Gasket") + At(19, "Fern"));
  EXPECT_EQ(grid.Colours(7).substr(5, 6), "444444");
  // Right then Return takes the fern; a move onto an empty cell is dropped.
  ProgramRun taken = OpenedRun(kMixedFile, 0, "<Down><Right><Right><Return>");
  EXPECT_EQ(taken.G().K, 4);
  EXPECT_EQ(taken.Row(0), "初期値を入力して下さい  (X,Y)=" + std::string(10, ' ') + "Fern");
}

TEST(IfsOpen, MoreSetsThanFitTurnPagesAndNamesAreCutAndMadePlain) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "set" + std::to_string(i) + " {\n0.5 0 0 0.5 " + std::to_string(i) + " 0\n}\n";
  text += "\xC3\xA9t\xC3\xA9 set with a name far too long for a cell {\n0.5 0 0 0.5 0 0\n}\n";
  ProgramRun first = OpenedRun(text, 0, "");
  EXPECT_EQ(first.Row(21), At(5, "set22") + At(20, "set23") + At(20, "set24"));
  EXPECT_EQ(first.Row(23), At(5, "1/2"));
  // Down from the bottom row turns to the next page, Up from its top back.
  const std::string down7 = "<Down><Down><Down><Down><Down><Down><Down>";
  ProgramRun second = OpenedRun(text, 0, down7 + "<Down>");
  EXPECT_EQ(second.Row(7), At(5, "set25") + At(20, "set26") + At(20, "set27"));
  EXPECT_EQ(second.Row(11), At(5, "?t? set with a name far"));  // and a blank
  EXPECT_EQ(second.Row(23), At(5, "2/2"));
  ProgramRun back = OpenedRun(text, 0, down7 + "<Down><Up>");
  EXPECT_EQ(back.Row(23), At(5, "1/2"));
  ProgramRun taken = OpenedRun(text, 0, down7 + "<Down><Right><Return>");
  EXPECT_EQ(taken.G().P[1], 26);
  ProgramRun plain = OpenedRun(text, 31, "");
  EXPECT_EQ(plain.G().AS[1], "?t? set with a name far ");
}

// A weighted gasket gives most points to map 1: after a thousand points
// most lit pixels are its colour, where a third of the even gasket's are.
TEST(IfsOpen, WeightsChooseTheMapsByTheirShares) {
  const int map1Colour = (7 - 1) * 2;
  const auto share = [&](const std::string& maps) {
    ProgramRun run = OpenedRun("g {\n" + maps + "}\n", 0, "0,0<Return>", 1000);
    int lit = 0;
    for (int colour : {12, 10, 8}) lit += PointPixels(run, colour);
    return static_cast<double>(PointPixels(run, map1Colour)) / lit;
  };
  EXPECT_GT(share(kWeightedGasket), 0.6);
  EXPECT_LT(share(kGasket), 0.45);
  // A map of weight 0 is never chosen.
  ProgramRun starved =
      OpenedRun("g {\n0.5 0 0 0.5 0 0 1\n0.5 0 0 0.5 0.5 0 0\n0.5 0 0 0.5 0.25 0.5 1\n}\n", 0, "0,0<Return>", 5000);
  EXPECT_EQ(PointPixels(starved, 10), 0);
  EXPECT_GT(PointPixels(starved, 12), 0);
  EXPECT_GT(PointPixels(starved, 8), 0);
}

// A set without weights draws exactly the points the same set typed in by
// hand draws.
TEST(IfsOpen, ASetWithoutWeightsDrawsAsTheSameSetTyped) {
  ProgramRun opened = OpenedRun(std::string("g {\n") + kGasket + "}\n", 0, "0,0<Return>", 5000);
  ProgramRun typed =
      ProgramRun(OwnEntry({"0.5 0 0 0 0.5 0", "0.5 0 0.5 0 0.5 0", "0.5 0 0.25 0 0.5 0.5"}, "0,0"), 5000);
  EXPECT_FALSE(opened.G().weighted);
  EXPECT_EQ(opened.screen().plane, typed.screen().plane);
  EXPECT_EQ(opened.G().X, typed.G().X);
}

// The weight commands, and the shares a picture's description names.
TEST(IfsOpen, WeightsCanBeMadeEvenOrByAreaAndThePictureNamesThem) {
  const std::string fern = WriteTemp("fern.ifs", kMixedFile);
  const std::string state = ::testing::TempDir() + "fern_state.txt";
  const std::string png = ::testing::TempDir() + "fern.png";
  const std::string keys = " --keys '0,0<Return>' --points 100 --state " + state;
  std::string errors;
  ASSERT_EQ(RunCli("--ifs " + fern + " --ifs-entry Fern" + keys + " --png " + png, &errors), 0);
  EXPECT_NE(ReadFile(state).find("W(2)=0.85\n"), std::string::npos);
  EXPECT_NE(ReadFile(png).find("D=.85 Q=1.6 p=.85\n"), std::string::npos);
  ASSERT_EQ(RunCli("--ifs " + fern + " --ifs-entry Fern --ifs-weights even" + keys, &errors), 0);
  EXPECT_EQ(ReadFile(state).find("W(2)="), std::string::npos);
  // |det| of the fern's maps: 0, .7241, .1038, .1088; the first is raised
  // to a hundredth of their sum.
  ASSERT_EQ(RunCli("--ifs " + fern + " --ifs-entry Fern --ifs-weights area" + keys, &errors), 0);
  const std::string byArea = ReadFile(state);
  EXPECT_NE(byArea.find("W(1)=0.0099"), std::string::npos) << byArea;
  EXPECT_NE(byArea.find("W(2)=0.765"), std::string::npos) << byArea;
  EXPECT_EQ(RunCli("--ifs " + fern + " --ifs-weights most" + keys, &errors), 2);
}

TEST(IfsOpen, TheRunnerNamesBadEntriesWithTheirLinesAndDrawsTheGoodOnes) {
  const std::string file = WriteTemp("mixed.ifs", kMixedFile);
  const std::string state = ::testing::TempDir() + "mixed_state.txt";
  std::string errors;
  ASSERT_EQ(
      RunCli("--ifs " + file + " --ifs-entry Gasket --keys '0,0<Return>' --points 2000 --state " + state, &errors), 0);
  EXPECT_NE(errors.find(file + ": line 19: \"Six\" is left out: it has 6 maps; 5 is the limit"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Cube (3D)"), std::string::npos) << errors;
  EXPECT_NE(ReadFile(state).find("K=3\n"), std::string::npos);
}

// A picture and a link of a run opened on a file carry its sets: they
// replay, pixel for pixel, once the file is gone.
TEST(IfsOpen, PicturesAndLinksOfAFileRunReplayWithoutTheFile) {
  const std::string dir = ::testing::TempDir() + "ifs-recipe-" + std::to_string(getpid()) + "-";
  const std::string file = WriteTemp("ifs-recipe.ifs", kMixedFile);
  // The grid, Right to the fern, whose weights draw it.
  const std::string print = std::string(IFSDRAW_HEADLESS) + " --ifs " + file +
                            " --keys '<Right><Return>0,0<Return>' --points 3000 --png " + dir + "a.png --state " + dir +
                            "a.state --print-link > " + dir + "link 2>/dev/null";
  ASSERT_EQ(std::system(print.c_str()), 0);
  ASSERT_NE(ReadFile(dir + "a.state").find("W(2)=0.85\n"), std::string::npos);
  std::remove(file.c_str());
  std::string link = ReadFile(dir + "link");
  ASSERT_TRUE(link.starts_with("k1.")) << link;
  link.pop_back();  // the line's end
  for (const std::string& source : {dir + "a.png", link}) {
    std::string errors;
    ASSERT_EQ(RunCli("--replay " + source + " --png " + dir + "b.png --state " + dir + "b.state", &errors), 0)
        << errors;
    EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "b.png"));
    EXPECT_EQ(ReadFile(dir + "a.state"), ReadFile(dir + "b.state"));
  }
}

// A run's picture's text chunk `keyword`; "" when it has none.
std::string ChunkOf(const std::string& png, const std::string& keyword) {
  const auto chunks = picture::ReadTextChunks({reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  if (!chunks) return "";
  for (const picture::TextChunk& chunk : *chunks)
    if (chunk.keyword == keyword) return chunk.text;
  return "";
}

// Records the run of `arguments` as a picture and a link in `dir`, opens
// both again and expects the same picture and globals. The picture; ""
// when a step failed (it says which).
std::string RecordedAndOpenedAgain(const std::string& arguments, const std::string& dir) {
  const std::string record = std::string(IFSDRAW_HEADLESS) + " " + arguments + " --png " + dir + "a.png --state " +
                             dir + "a.state --print-link > " + dir + "link 2>" + dir + "errors";
  const int status = std::system(record.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir + "errors");
  std::string link = ReadFile(dir + "link");
  if (!link.starts_with("k1.")) {
    ADD_FAILURE() << "no link: " << ReadFile(dir + "errors");
    return "";
  }
  link.pop_back();  // the line's end
  const std::string picture = ReadFile(dir + "a.png");
  for (const std::string& source : {dir + "a.png", link}) {
    std::string errors;
    EXPECT_EQ(RunCli("--replay " + source + " --png " + dir + "b.png --state " + dir + "b.state", &errors), 0)
        << errors;
    EXPECT_TRUE(picture == ReadFile(dir + "b.png")) << source.substr(0, 40);
    EXPECT_EQ(ReadFile(dir + "a.state"), ReadFile(dir + "b.state"));
  }
  return picture;
}

// Whatever name the reader gives a set, a picture and a link carry it and
// open again: names at the limit the reader cuts them to, across it, with
// control characters, empty. The file travels whole (the run starts at its
// grid), so the other set's name must travel too.
TEST(IfsOpen, EveryNameTheReaderGivesIsCarriedAndOpensAgain) {
  std::string kana67;
  for (int i = 0; i < 67; ++i) kana67 += "\u3042";  // 201 bytes
  const std::string names[] = {
      std::string(200, 'n'),
      std::string(201, 'n'),
      kana67,
      kana67 + "\u3042",  // 68 characters, 204 bytes
      std::string(199, 'n') + " x",
      "tab\there\fform\vline\x1A"
      "end",
      "\xff\xfe not UTF-8",
      "",
      "   ",
  };
  const std::string dir = ::testing::TempDir() + "ifs-names-" + std::to_string(getpid()) + "-";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string file = WriteTemp("names.ifs", name + " {\n" + kGasket + "}\n" + name + "2 {\n" + kGasket + "}\n");
    const std::string picture =
        RecordedAndOpenedAgain("--ifs " + file + " --keys '<Return>0,0<Return>' --points 300", dir);
    EXPECT_EQ(ChunkOf(picture, "Title"), ifs::PlainName(name));
    EXPECT_LE(ChunkOf(picture, "Title").size(), ifs::kMaxNameBytes);
  }
}

// A run opened at a chosen set never shows the rest of its file: its
// pictures and links carry that set alone, and a link to the shipped fern
// fits in a chat message.
TEST(IfsOpen, ASetChosenFromAFileIsCarriedAloneAndItsLinkIsShort) {
  const std::string dir = ::testing::TempDir() + "ifs-chosen-" + std::to_string(getpid()) + "-";
  const std::string picture = RecordedAndOpenedAgain(
      std::string("--ifs ") + IFSDRAW_SETS_FILE + " --ifs-entry 'Barnsley fern' --keys '0,0<Return>' --points 3000",
      dir);
  const std::string link = ReadFile(dir + "link");
  EXPECT_LE(link.size() - 1, 400u) << link;
  const auto script = console::ParseKeyScript(ChunkOf(picture, "ifsdraw-keys"));
  ASSERT_TRUE(script.has_value());
  const auto carried = OpenedFromText(OpenedIn(*script));
  ASSERT_TRUE(carried.has_value()) << console::English(carried.reason());
  ASSERT_EQ(carried->sets.size(), 1u);
  EXPECT_EQ(carried->chosen, 1);
  EXPECT_EQ(carried->sets[0].name, "Barnsley fern");
  EXPECT_EQ(carried->sets[0].maps.size(), 4u);
  EXPECT_TRUE(carried->sets[0].weighted);
  EXPECT_EQ(ChunkOf(picture, "Title"), "Barnsley fern");
}

// A recording that carries a whole file with a set chosen in it (as every
// earlier one does) opens as it did: at that set, as the file opens there.
TEST(IfsOpen, AWholeFileCarriedWithAChosenSetOpensAsTheFileDoes) {
  const std::string file = WriteTemp("whole.ifs", kMixedFile);
  const std::string whole = ifs::Write(ifs::Read(kMixedFile).entries, "");
  const std::string opened =
      "2." + picture::EncodeBase64Url({reinterpret_cast<const uint8_t*>(whole.data()), whole.size()});
  const std::string dir = ::testing::TempDir() + "ifs-whole-" + std::to_string(getpid()) + "-";
  std::string errors;
  const auto outputs = [&](const std::string& run) {
    return " --points 2000 --png " + dir + run + ".png --state " + dir + run + ".state";
  };
  ASSERT_EQ(RunCli("--keys '<revision 3><opened " + opened + ">0,0<Return>'" + outputs("carried"), &errors), 0)
      << errors;
  ASSERT_EQ(RunCli("--ifs " + file + " --ifs-entry Fern --keys '<revision 3>0,0<Return>'" + outputs("file"), &errors),
            0)
      << errors;
  EXPECT_TRUE(ReadFile(dir + "carried.png") == ReadFile(dir + "file.png"));
  EXPECT_EQ(ReadFile(dir + "carried.state"), ReadFile(dir + "file.state"));
}

// Only regular files are opened: a FIFO named like a file of sets or a
// picture, a device and a folder are refused at once.
TEST(IfsOpen, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  const std::string fifo = ::testing::TempDir() + "fifo-" + std::to_string(getpid());
  for (const char* ending : {".ifs", ".png"}) {
    ::unlink((fifo + ending).c_str());
    ASSERT_EQ(::mkfifo((fifo + ending).c_str(), 0600), 0);
  }
  const std::pair<std::string, std::string> cases[] = {
      {"--ifs " + fifo + ".ifs", "not a file that can be read"},
      {"--replay " + fifo + ".png", "not a file that can be read"},
      {"--ifs /dev/null", "not a file that can be read"},
      {"--replay /dev/zero", "not a file that can be read"},
      {"--ifs " + ::testing::TempDir(), "a folder"},
  };
  for (const auto& [arguments, refusal] : cases) {
    std::string errors;
    EXPECT_EQ(RunCli(arguments, &errors), 2) << arguments;
    EXPECT_NE(errors.find(refusal), std::string::npos) << errors;
  }
  for (const char* ending : {".ifs", ".png"}) ::unlink((fifo + ending).c_str());
}

// What a script, a file or an option holds reaches the terminal escaped.
TEST(IfsOpen, MessagesQuoteControlCharactersEscaped) {
  const std::string good = WriteTemp("escaped.ifs", std::string("g {\n") + kGasket + "}\n");
  const std::pair<std::string, std::string> cases[] = {
      {"--keys \"$(printf '<\\033]0;owned\\007\\033[2J>')\"", "unknown key <\\x1B]0;owned\\x07\\x1B[2J>"},
      {"--ifs " + good + " --ifs-entry \"$(printf 'x\\033[2J\\007')\"", "no good entry is named \"x\\x1B[2J\\x07\""},
      {"--keys \"$(printf '<set 1 A \\233>')\"", "<set 1 A \\x9B>"},
  };
  for (const auto& [arguments, quoted] : cases) {
    std::string errors;
    EXPECT_EQ(RunCli(arguments, &errors), 2) << arguments;
    EXPECT_NE(errors.find(quoted), std::string::npos) << errors;
    EXPECT_EQ(errors.find_first_of("\x1b\x07\x9b"), std::string::npos) << errors;
  }
}

// The sets a recipe carries come from anyone: whatever the program would
// not draw, or too much of it, is refused.
TEST(IfsOpen, SetsARecipeCarriesAreCheckedAndRefusedWithStatus2) {
  const auto carried = [](int chosen, const std::string& sets) {
    return std::to_string(chosen) + "." +
           picture::EncodeBase64Url({reinterpret_cast<const uint8_t*>(sets.data()), sets.size()});
  };
  std::string seven = "s {\n";
  for (int i = 0; i < 7; ++i) seven += "0.1 0 0 0.1 0 0\n";
  const std::string cases[] = {
      carried(1, seven + "}\n"),
      carried(1, "s {\n0.5 0 0 0.5 0 nan\n}\n"),
      carried(1, "s {\n0.5 0 0 0.5 0 0 -1\n0.5 0 0 0.5 1 0 2\n}\n"),
      carried(1, "s {\n0.5 0 0 0.5 0 0 0\n0.5 0 0 0.5 1 0 0\n}\n"),
      carried(2, "s {\n0.5 0 0 0.5 0 0\n}\n"),
      carried(1, "s {\n0.5 0 0 0.5 0 0\n}\nt {\n1 2\n}\n"),
      std::string(console::kMaxOpenedText + 1, 'A'),
      "1.!!",
      "x",
  };
  for (const std::string& text : cases) {
    std::string errors;
    EXPECT_EQ(RunCli("--keys '<revision 1><opened " + text.substr(0, 200000) + "><Return>'", &errors), 2)
        << text.substr(0, 80);
  }
  // The good one opens at its set; it may not come after a key.
  const std::string good = carried(1, std::string("g {\n") + kGasket + "}\n");
  const std::string state = ::testing::TempDir() + "carried_state.txt";
  std::string errors;
  ASSERT_EQ(RunCli("--keys '<revision 1><opened " + good + ">' --points 0 --state " + state, &errors), 0) << errors;
  EXPECT_NE(ReadFile(state).find("K=3\n"), std::string::npos);
  EXPECT_EQ(RunCli("--keys '<Return><opened " + good + ">'", &errors), 2);
}

TEST(IfsOpen, EveryRefusalExitsWithStatus2AndNamesTheFile) {
  const std::string good = WriteTemp("good.ifs", std::string("g {\n") + kGasket + "}\n");
  const std::string cases[] = {
      "--ifs " + WriteTemp("empty.ifs", ""),
      "--ifs " + WriteTemp("binary.ifs", std::string("g {\n0.5\0 0 0 0.5 0 0\n}\n", 24)),
      "--ifs " + WriteTemp("allbad.ifs", "g {\n1 2 3\n}\n"),
      "--ifs " + ::testing::TempDir() + "no-such-file.ifs",
      "--ifs " + ::testing::TempDir(),
      "--ifs " + good + " --ifs-entry nothing",
  };
  for (const std::string& arguments : cases) {
    std::string errors;
    EXPECT_EQ(RunCli(arguments, &errors), 2) << arguments;
    const std::string file = arguments.substr(6, arguments.find(' ', 6) - 6);
    EXPECT_NE(errors.find(file), std::string::npos) << errors;
  }
  std::string errors;
  EXPECT_EQ(RunCli("--ifs-entry g --keys ''", &errors), 2);
  EXPECT_EQ(RunCli("--ifs " + good + " --replay x.png", &errors), 2);
}

}  // namespace

namespace {

// A file dropped on a running program: refused with the reason a back end
// words (the file named, the line of the first fault), or opened with the
// entries left out named.
TEST(IfsOpen, ADroppedFileIsRefusedWithItsFirstFaultOrOpensWithTheLeftOutNamed) {
  struct Case {
    std::string text;
    std::string refused;  // empty: it opens
  };
  const Case cases[] = {
      {"", "the file is empty"},
      {"g {\n1 2 3\n}\n", "it holds no set that can be drawn: line 2: \"g\" is left out: a line of 3 numbers"},
      {"; only a comment\n", "the file holds no entries"},
      {kMixedFile, ""},
  };
  for (const Case& c : cases) {
    const std::string path = WriteTemp("dropped.ifs", c.text);
    const auto read = ReadDroppedSets(path);
    if (!c.refused.empty()) {
      ASSERT_FALSE(read.has_value()) << c.text;
      EXPECT_EQ(console::English(read.reason()).rfind(path + ": " + c.refused, 0), 0u)
          << console::English(read.reason());
      continue;
    }
    ASSERT_TRUE(read.has_value()) << console::English(read.reason());
    EXPECT_EQ(read->file.sets.size(), 2u);
    EXPECT_EQ(read->file.chosen, 0);
    ASSERT_EQ(read->leftOut.size(), 2u);
    EXPECT_EQ(console::English(read->leftOut[0]).rfind("line 19: \"Six\" is left out: it has 6 maps", 0), 0u);
    EXPECT_EQ(console::English(read->leftOut[1]).rfind("line 21: \"Cube (3D)\" is left out: it is a 3D", 0), 0u);
  }
}

// The prelude of a drop starts the program on the file's sets, at their
// grid, as `--ifs` does.
TEST(IfsOpen, ADroppedFileStartsTheProgramAtItsSets) {
  auto read = ReadDroppedText(kMixedFile);
  ASSERT_TRUE(read.has_value());
  console::Prelude prelude = StartingOn(std::move(read->file));
  EXPECT_TRUE(prelude.keys.empty());
  OpenedFileScope scope(OpenedFile{});
  prelude.starting();
  EXPECT_EQ(Opened().sets.size(), 2u);
  EXPECT_EQ(ProgramRun("").G().state, State::kFileSelection);
}

}  // namespace
