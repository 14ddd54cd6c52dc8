// .ifs files of sets: what the reader refuses and why, a file of good and
// bad entries, exact round trips, the shipped file of sets, and the
// headless runner's export of the set on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/ifs_file.h"
#include "support/file_helpers.h"
#include "support/key_scripts.h"

namespace {

// The maps of catalogue entry `n` (1 to 24), as a .ifs entry holds them.
ifs::Entry CatalogueEntry(int n) {
  // Catalogue entries are counted from 1 here, so entry n sits at index n - 1.
  const auto& set = kCatalogue[static_cast<size_t>(n - 1)];
  // The name goes through WrittenName, so it matches what a written and re-read entry carries;
  // entry 20's padding is dropped that way.
  ifs::Entry entry{ifs::WrittenName(set.name), {}};
  for (size_t i = 0; i < static_cast<size_t>(set.record[0]); ++i) {
    // A record holds its map count at record[0], then six floats per map in the order A B P C D Q;
    // map i starts at record[1 + 6 * i].
    const float* row = &set.record[1 + 6 * i];  // A B P C D Q
    // Reordered to the Map field order A B C D P Q, so row[2], the P, goes fifth; catalogue
    // records carry no weight.
    entry.maps.push_back({row[0], row[1], row[3], row[4], row[2], row[5], std::nullopt});
  }
  return entry;
}

// Bit for bit, so that 0 and -0 differ.
void ExpectSameMaps(const ifs::Entry& got, const ifs::Entry& want) {
  // Sizes must agree before both lists are indexed by the same m.
  ASSERT_EQ(got.maps.size(), want.maps.size()) << want.name;
  for (size_t m = 0; m < got.maps.size(); ++m) {
    const ifs::Map& a = got.maps[m];
    const ifs::Map& b = want.maps[m];
    // An absent weight stands as -1 so it can join the bit comparison; the check on has_value
    // below still tells an absent weight from a present one with the same bits.
    const float left[] = {a.A, a.B, a.C, a.D, a.P, a.Q, a.weight.value_or(-1)};
    const float right[] = {b.A, b.B, b.C, b.D, b.P, b.Q, b.weight.value_or(-1)};
    // Comparing bit patterns makes 0 and -0 differ, which == on floats would not.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(left[i]), std::bit_cast<uint32_t>(right[i]))
          << want.name << " map " << m + 1 << " number " << i + 1 << ": " << left[i] << " against " << right[i];
    EXPECT_EQ(a.weight.has_value(), b.weight.has_value()) << want.name;
  }
}

const char* const kSixMaps =
    "carpet {\n"
    "  .33 0 0 .33 0 0\n  .33 0 0 .33 .33 0\n  .33 0 0 .33 .67 0\n"
    "  .33 0 0 .33 0 .33\n  .33 0 0 .33 .67 .33\n  .33 0 0 .33 0 .67\n"
    "}\n";

// Each case checks that the faulty entry is not among those read, and checks the first problem's
// line, entry and message.
TEST(IfsFile, RefusesEachFaultWithItsLineAndEntry) {
  struct Case {
    std::string text;
    int line;
    const char* entry;
    const char* message;
  };
  const Case cases[] = {
      {kSixMaps, 7, "carpet", "it has 6 maps; 5 is the limit"},
      {"cube (3D) {\n 1 0 0 0 1 0 0 0 1 0 0 0 1\n}\n", 1, "cube (3D)", "a 3D entry"},
      {"a {\n 1 2 3 4 5\n}\n", 2, "a", "a line of 5 numbers; a map takes 6 (a b c d e f), or 7 with its weight p"},
      {"a {\n 1 2 3 4 5 6 7 8\n}\n", 2, "a", "a line of 8 numbers"},
      {"a {\n .5 0 0 .5 0 0\n", 1, "a", "no '}' closes it"},
      {"a {\n .5 0 0 .5 0 0\nb {\n .5 0 0 .5 0 0\n}\n", 3, "a", "no '}' closes it before the next entry"},
      {"a\n .5 0 0 .5 0 0\n}\n", 1, "a", "no '{' follows its name"},
      {" .5 0 0 .5 0 0\n}\n", 1, "", "numbers outside an entry"},
      {"}\n", 1, "", "a '}' that closes no entry"},
      {"a {\n .5 0 x .5 0 0\n}\n", 2, "a", "\"x\" is not a number"},
      {"a {\n .5 0 0x1p3 .5 0 0\n}\n", 2, "a", "\"0x1p3\" is not a number"},
      {"a {\n .5 0 1e39 .5 0 0\n}\n", 2, "a", "\"1e39\" is not a finite number"},
      {"a {\n .5 0 inf .5 0 0\n}\n", 2, "a", "\"inf\" is not a finite number"},
      {"a {\n .5 0 NaN .5 0 0\n}\n", 2, "a", "\"NaN\" is not a finite number"},
      {"a {\n .5 0 0 .5 0 0 .5\n .5 0 0 .5 1 0 -.5\n}\n", 3, "a", "a negative weight, -0.5"},
      {"a {\n .5 0 0 .5 0 0 0\n .5 0 0 .5 1 0 0\n}\n", 1, "a", "its weights are all 0"},
      {"a {\n .5 0 0 .5 0 0 1\n .5 0 0 .5 1 0\n}\n", 1, "a", "only some of its maps have a weight"},
      {"a {\n}\n", 1, "a", "it has no maps"},
      {"", 0, "", "the file is empty"},
      {" \n; nothing but a comment\n\n", 0, "", "the file holds no entries"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, "", "the file is binary"},
      {std::string(ifs::kMaxFileBytes + 1, ' '), 0, "", "the file is larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    // Only the first 60 characters are shown in failure messages, since one text is over 64 MiB of
    // blanks.
    const std::string shown = c.text.substr(0, 60);
    const ifs::Reading reading = ifs::Read(c.text);
    // For the file-wide cases this checks that no entry with an empty name was read.
    for (const ifs::Entry& entry : reading.entries) EXPECT_NE(entry.name, c.entry) << shown;
    // ASSERT, because problems[0] is read right after.
    ASSERT_FALSE(reading.problems.empty()) << shown;
    const ifs::Problem& problem = reading.problems[0];
    EXPECT_EQ(problem.line, c.line) << shown;
    EXPECT_EQ(problem.entry, c.entry) << shown;
    // A substring match: the full message may say more, as "it is a 3D entry; only 2D sets can be
    // drawn" does.
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << shown << "\n" << problem.message;
    // The reason the back ends word says the same, line and entry too.
    EXPECT_EQ(console::English(ifs::ReasonOf(problem)), ifs::Describe(problem)) << shown;
  }
}

TEST(IfsFile, DescribesAProblemWithItsLineAndTheEntryLeftOut) {
  EXPECT_EQ(ifs::Describe({7, "carpet", "it has 6 maps; 5 is the limit"}),
            "line 7: \"carpet\" is left out: it has 6 maps; 5 is the limit");
  EXPECT_EQ(ifs::Describe({0, "", "the file is empty"}), "the file is empty");
}

// Comments, commas, tabs, CRLF, a name on its own line, weights that only
// nearly sum to 1, and entries that are left out among good ones.
TEST(IfsFile, OffersTheGoodEntriesOfAPartlyGoodFileAndNamesTheRest) {
  const std::string text = std::string("\xEF\xBB\xBF; sets of a survey\r\n") +
                           "fern { ; weighted\r\n"
                           "  0 0 0 .16 0 0 .01\r\n"
                           "  .85,.04,-.04,.85,0,1.6,.85\r\n"
                           "  .2\t-.26\t.23\t.22\t0\t1.6\t.07\r\n"
                           "  -.15 .28 .26 .24 0 .44 .07 }\r\n" +  // line 6
                           kSixMaps +                              // lines 7 to 14
                           "tetra (3D) {\n"                        // line 15
                           " .5 0 0 0 .5 0 0 0 .5 0 0 0 .25\n"
                           "}\n"
                           "gasket\n"  // line 18
                           "{\n"
                           " .5 0 0 .5 0 0\n .5 0 0 .5 .5 0\n .5 0 0 .5 .25 .433\n"
                           "}\n"
                           "broken {\n"  // line 24
                           " .5 0 0 .5 0\n"
                           "}\n";
  // Only fern and gasket are good; carpet, tetra and broken are left out but do not stop the
  // reading.
  const ifs::Reading reading = ifs::Read(text);
  ASSERT_EQ(reading.entries.size(), 2u);
  EXPECT_EQ(reading.entries[0].name, "fern");
  EXPECT_EQ(reading.entries[1].name, "gasket");
  // The file's six numbers a b c d e f land in A B C D P Q in that order, and the seventh is the
  // weight; commas and tabs separate like blanks.
  ExpectSameMaps(reading.entries[0], {"fern",
                                      {{0, 0, 0, .16f, 0, 0, .01f},
                                       {.85f, .04f, -.04f, .85f, 0, 1.6f, .85f},
                                       {.2f, -.26f, .23f, .22f, 0, 1.6f, .07f},
                                       {-.15f, .28f, .26f, .24f, 0, .44f, .07f}}});
  // Gasket's name stands on its own line with the brace on the next, and it has no weights.
  ExpectSameMaps(reading.entries[1], {"gasket",
                                      {{.5f, 0, 0, .5f, 0, 0, std::nullopt},
                                       {.5f, 0, 0, .5f, .5f, 0, std::nullopt},
                                       {.5f, 0, 0, .5f, .25f, .433f, std::nullopt}}});
  // Problems come in file order, one for each entry left out.
  ASSERT_EQ(reading.problems.size(), 3u);
  EXPECT_EQ(ifs::Describe(reading.problems[0]), "line 13: \"carpet\" is left out: it has 6 maps; 5 is the limit");
  EXPECT_EQ(ifs::Describe(reading.problems[1]),
            "line 15: \"tetra (3D)\" is left out: it is a 3D entry; only 2D sets can be drawn");
  EXPECT_EQ(reading.problems[2].line, 25);
  EXPECT_EQ(reading.problems[2].entry, "broken");
}

// Writing all built-in sets and reading them back must give no problems, the same names, and the
// same bits.
TEST(IfsFile, TheBuiltInSetsRoundTripExactly) {
  std::vector<ifs::Entry> entries;
  for (int n = 1; n <= kCatalogueSize; ++n) entries.push_back(CatalogueEntry(n));
  const ifs::Reading reading = ifs::Read(ifs::Write(entries, "the catalogue"));
  EXPECT_TRUE(reading.problems.empty());
  ASSERT_EQ(reading.entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(reading.entries[i].name, entries[i].name);
    ExpectSameMaps(reading.entries[i], entries[i]);
  }
  // Index 19 is entry 20, whose catalogue name carries full-width padding that WrittenName drops.
  EXPECT_EQ(entries[19].name, "高木関数");  // the padding of the selection screen is not part of the name
}

// Any finite float, subnormals and -0 among them, and weights of any size;
// also by the digit search that the page's build writes numbers with.
TEST(IfsFile, RandomFloatsRoundTripExactly) {
  // A fixed seed makes every run draw the same values.
  std::mt19937 random(26);
  // Random 32-bit patterns reinterpreted as floats reach every finite float, subnormals included;
  // infinities and NaNs are drawn again.
  const auto anyFinite = [&] {
    for (;;) {
      const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
      if (std::isfinite(value)) return value;
    }
  };
  std::vector<ifs::Entry> entries;
  for (int e = 0; e < 400; ++e) {
    ifs::Entry entry{"set " + std::to_string(e), {}};
    // Even entries are weighted. |x| + 1e-30f is never zero or negative, so none of the weight
    // refusals can fire.
    const bool weighted = e % 2 == 0;
    // Map counts cycle from 1 to kMapLimit as e grows.
    for (int m = 0; m < 1 + e % ifs::kMapLimit; ++m)
      entry.maps.push_back({anyFinite(), anyFinite(), anyFinite(), anyFinite(), anyFinite(), anyFinite(),
                            weighted ? std::optional<float>(std::fabs(anyFinite()) + 1e-30f) : std::nullopt});
    entries.push_back(entry);
  }
  // Edge values are planted in the first map: -0, the smallest subnormal, and the largest float
  // twice, since -lowest equals max.
  entries[0].maps[0].A = -0.0f;
  entries[0].maps[0].B = std::numeric_limits<float>::denorm_min();
  entries[0].maps[0].C = std::numeric_limits<float>::max();
  entries[0].maps[0].D = -std::numeric_limits<float>::lowest();
  const ifs::Reading reading = ifs::Read(ifs::Write(entries, "random"));
  // The streamed message is evaluated only when the expectation fails, so at(0) is reached only
  // when a problem exists.
  EXPECT_TRUE(reading.problems.empty()) << ifs::Describe(reading.problems.at(0));
  ASSERT_EQ(reading.entries.size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) ExpectSameMaps(reading.entries[i], entries[i]);
  // ShortestExactByDigits must give text that strtof turns back into the very same bits.
  for (int i = 0; i < 20000; ++i) {
    const float value = anyFinite();
    EXPECT_EQ(std::bit_cast<uint32_t>(std::strtof(ifs::ShortestExactByDigits(value).c_str(), nullptr)),
              std::bit_cast<uint32_t>(value));
  }
}

// Names keep what they can and lose what the format gives a meaning.
TEST(IfsFile, NamesAreWrittenSoThatTheyReadBack) {
  // Surrounding blanks go, braces become parentheses, ';' becomes ',', a (3D) or (3d) mark becomes
  // brackets, a line break becomes a blank, bad bytes become U+FFFD, and full-width padding is
  // trimmed.
  const std::pair<std::string, std::string> cases[] = {
      {"  fern\t", "fern"},           {"a {b} ; c", "a (b) , c"},
      {"cube (3D)", "cube [3D]"},     {"cube (3d)", "cube [3d]"},
      {"line\nbreak", "line break"},  {"\xff\xfe name", "\xEF\xBF\xBD\xEF\xBF\xBD name"},
      {"高木関数　　　", "高木関数"}, {"", ""},
  };
  for (const auto& [name, written] : cases) {
    EXPECT_EQ(ifs::WrittenName(name), written) << name;
    // Each name is written as a one-map entry and must read back as exactly one entry under its
    // written form, even when empty.
    const ifs::Reading reading = ifs::Read(ifs::Write({{name, {{.5f, 0, 0, .5f, 0, 0, std::nullopt}}}}, name));
    ASSERT_EQ(reading.entries.size(), 1u) << name;
    EXPECT_EQ(reading.entries[0].name, written);
  }
}

// Names are cut to kMaxNameBytes where a character ends, then trimmed
// again: a name read is its own plain name, and reads back as written.
TEST(IfsFile, LongNamesAreCutAtACharactersEnd) {
  // a200 is exactly at the name limit. U+3042 takes three bytes in UTF-8, so kana66 is 198 bytes.
  const std::string a199(199, 'a'), a200(200, 'a');
  std::string kana66;
  for (int i = 0; i < 66; ++i) kana66 += "\u3042";  // 198 bytes
  // Traced: kana66 + "ab" is 198 + 2 = 200 bytes and stays whole, while kana66 + U+3042 would be
  // 201 bytes, so the last character is dropped.
  const std::pair<std::string, std::string> cases[] = {
      {a200, a200},                                                // at the limit
      {a200 + "b", a200},                                          // one byte over
      {kana66 + "ab", kana66 + "ab"},                              // 200 bytes of characters
      {kana66 + "\u3042", kana66},                                 // a character across the limit
      {a199 + " b", a199},                                         // the cut leaves a blank
      {std::string(198, 'a') + "\u3000b", std::string(198, 'a')},  // and a full-width one
      {"  " + a200 + "b  ", a200},                                 // blanks around do not count
      {"a\x1A\tb\x7F", "a  b"},                                    // control characters
      {std::string(70, '\xff'), ""},                               // not UTF-8: U+FFFD, three bytes each
      {"   ", ""},
      {"", ""},
  };
  for (const auto& [name, plain] : cases) {
    const std::string got = ifs::PlainName(name);
    // The 70 bytes of 0xFF become 70 U+FFFD of three bytes each, 210 bytes; cutting at a
    // character's end keeps 66 of them, 198 bytes, so only the size is checked.
    if (name.starts_with("\xff")) {
      EXPECT_EQ(got.size(), 198u);
    } else {
      EXPECT_EQ(got, plain) << name.size();
    }
    // A plain name stays unchanged when made plain again.
    EXPECT_EQ(ifs::PlainName(got), got);
    // The name read back must equal PlainName of what was written.
    const ifs::Reading reading = ifs::Read(ifs::Write({{name, {{.5f, 0, 0, .5f, 0, 0, std::nullopt}}}}, ""));
    ASSERT_EQ(reading.entries.size(), 1u) << name.size();
    EXPECT_EQ(reading.entries[0].name, got);
  }
}

// DOS ended text files with ^Z: the mark ends the file, anywhere else it is
// a blank.
TEST(IfsFile, ADosEndOfFileMarkIsIgnored) {
  // A lone mark, one after CRLF, and two marks in a row all end the file cleanly.
  for (const char* ending : {"\x1A", "\r\n\x1A", "\x1A\x1A"}) {
    const ifs::Reading reading = ifs::Read(std::string("g {\n .5 0 0 .5 0 0\n}") + ending);
    EXPECT_TRUE(reading.problems.empty()) << ifs::Describe(reading.problems.at(0));
    EXPECT_EQ(reading.entries.size(), 1u);
  }
  // A file holding only the mark counts as empty.
  EXPECT_EQ(ifs::Read("\x1A").problems.at(0).message, "the file is empty");
  // Inside the text the mark reads as a blank, so the name becomes "g h".
  EXPECT_EQ(ifs::Read("g\x1Ah {\n .5 0 0 .5 0 0\n}\n").entries.at(0).name, "g h");
}

TEST(IfsFile, AFileLargerThan64MiBIsRefusedAndAFolderIsNoFile) {
  const std::string path = ::testing::TempDir() + "large.ifs";
  // Only a few real bytes are written; resize_file pads the file to one byte over the limit, so
  // the size alone must refuse it before the unclosed "a {" is ever read.
  std::ofstream(path) << "a {\n";
  std::filesystem::resize_file(path, ifs::kMaxFileBytes + 1);
  const ifs::Reading large = ifs::ReadFile(path);
  // Exactly one problem: the refusal by size stands alone.
  ASSERT_EQ(large.problems.size(), 1u);
  EXPECT_EQ(large.problems[0].message, "the file is larger than 64 MiB");
  std::filesystem::remove(path);
  // A folder and a missing path each get their own message.
  EXPECT_EQ(ifs::ReadFile(::testing::TempDir()).problems.at(0).message, "a folder, not a file of sets");
  EXPECT_EQ(ifs::ReadFile(::testing::TempDir() + "no such file.ifs").problems.at(0).message, "cannot open the file");
}

TEST(IfsFile, TheShippedFileHoldsTheBuiltInSetsExactlyAndTheClassicOnes) {
  // Each problem in the shipped file becomes a failure, described in full.
  const ifs::Reading reading = ifs::ReadFile(IFSDRAW_SETS_FILE);
  for (const ifs::Problem& problem : reading.problems) ADD_FAILURE() << ifs::Describe(problem);
  // The built-in sets come first, in catalogue order, followed by at least eight more.
  ASSERT_GE(reading.entries.size(), static_cast<size_t>(kCatalogueSize) + 8);
  for (int n = 1; n <= kCatalogueSize; ++n) {
    EXPECT_EQ(reading.entries[static_cast<size_t>(n - 1)].name, CatalogueEntry(n).name);
    ExpectSameMaps(reading.entries[static_cast<size_t>(n - 1)], CatalogueEntry(n));
  }
  std::vector<std::string> names;
  // A map without a weight counts 0 toward the sum, so an unweighted classic set fails here.
  for (size_t i = kCatalogueSize; i < reading.entries.size(); ++i) {
    const ifs::Entry& entry = reading.entries[i];
    names.push_back(entry.name);
    double sum = 0;
    for (const ifs::Map& map : entry.maps) sum += map.weight.value_or(0);
    EXPECT_NEAR(sum, 1, 1e-3) << entry.name << ": the classic sets carry their weights";
  }
  // Seven names are looked for among the entries after the built-in sets.
  for (const char* name :
       {"Barnsley fern", "Levy C curve", "Heighway dragon", "Koch curve", "Maple leaf", "Tree", "Spiral"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// The headless runner's --export-ifs writes the set on screen.
class HeadlessExport : public ::testing::Test {
 protected:
  // One file a test: ctest runs them side by side.
  const std::string file_ =
      ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ifs";
  // Removing any leftover file makes the existence check in the refusal test meaningful.
  void SetUp() override { std::filesystem::remove(file_); }
  int Export(const std::string& keys, const std::string& file) {
    // Keys and path are quoted for the shell, and --points 0 keeps the run from drawing; the
    // runner's exit code is returned.
    return RunHeadlessCli("--keys '" + keys + "' --points 0 --export-ifs '" + file + "'");
  }
};

TEST_F(HeadlessExport, ACatalogueSetUnderItsNameThatReadsBackToTheSameTable) {
  // Entry 20 is among those checked, the one whose catalogue name is padded.
  for (int n : {1, 9, 16, 20}) {
    ASSERT_EQ(Export(DemoKeys(n), file_), 0) << n;
    const std::string text = ReadFile(file_);
    // The written file carries a comment header naming the exporter and the built-in set's number
    // and name.
    EXPECT_NE(text.find("; exported by ifsdraw "), std::string::npos) << text;
    EXPECT_NE(text.find("built-in set " + std::to_string(n) + ", " + CatalogueEntry(n).name), std::string::npos);
    const ifs::Reading reading = ifs::Read(text);
    EXPECT_TRUE(reading.problems.empty());
    ASSERT_EQ(reading.entries.size(), 1u);
    EXPECT_EQ(reading.entries[0].name, CatalogueEntry(n).name);
    ExpectSameMaps(reading.entries[0], CatalogueEntry(n));
  }
}

TEST_F(HeadlessExport, ATypedSetWithTheNumbersTyped) {
  // Typed numbers come in the catalogue's order A B P C D Q, so ".5 .25 -1 0 .5 .125" gives A .5,
  // B .25, C 0, D .5, P -1, Q .125.
  ASSERT_EQ(Export(OwnEntry({".5 .25 -1 0 .5 .125", ".1 0 .7 0 .3 1E-07"}, "0,0"), file_), 0);
  const ifs::Reading reading = ifs::Read(ReadFile(file_));
  ASSERT_EQ(reading.entries.size(), 1u);
  EXPECT_EQ(reading.entries[0].name, "typed set");
  // The expected name is left empty because ExpectSameMaps uses it only in failure messages.
  ExpectSameMaps(reading.entries[0],
                 {"", {{.5f, .25f, 0, .5f, -1, .125f, std::nullopt}, {.1f, 0, 0, .3f, .7f, 1e-7f, std::nullopt}}});
  EXPECT_NE(ReadFile(file_).find("a set typed in by hand"), std::string::npos);
}

// No set to export is a refusal (2); a file that cannot be written is an
// output error (1), as for every other output.
TEST_F(HeadlessExport, RefusesWithoutASetAndFailsWhenTheFileCannotBeWritten) {
  // With no complete set on screen the runner refuses with 2.
  EXPECT_EQ(Export("", file_), 2);                      // the main menu
  EXPECT_EQ(Export("1", file_), 2);                     // the selection screen
  EXPECT_EQ(Export("22<Return>.5<Return>", file_), 2);  // a set half typed
  // A refusal leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(file_));
  // A path into a missing folder, or a folder as the path, fails with 1.
  EXPECT_EQ(Export(DemoKeys(1), ::testing::TempDir() + "no such folder/x.ifs"), 1);
  EXPECT_EQ(Export(DemoKeys(1), ::testing::TempDir()), 1);
  // /dev/full exists only on some systems, where every write to it fails; the check is skipped
  // elsewhere.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(Export(DemoKeys(1), "/dev/full"), 1);
  }
  // An empty export path is refused with 2 even without keys.
  EXPECT_EQ(RunHeadlessCli("--export-ifs ''"), 2);
}

}  // namespace
