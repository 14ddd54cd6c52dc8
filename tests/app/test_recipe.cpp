// Pictures that carry their own recipe: the text chunks every PNG gets,
// replays that reach the very same screen, and files from elsewhere that
// must be refused without harm.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/recipe.h"
#include "app/state_dump.h"
#include "console/key_script.h"
#include "console/keys.h"
#include "console/number_format.h"
#include "console/utf8.h"
#include "picture/deflate.h"
#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "picture/screen_dump.h"
#include "program/globals.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

const std::string kGasket = DemoKeys(16);

struct Outcome {
  std::vector<uint8_t> png;  // with the recipe
  std::string state;
};

Outcome RunConsole(std::unique_ptr<backends::HeadlessConsole> console) {
  const ProgramRun run(std::move(console));
  return {picture::EncodePng(run.screen(), PictureChunks(run.console())), StateDump(run.G())};
}

Outcome RunKeys(const std::string& keys, int64_t points) {
  return RunConsole(std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript(keys), points));
}

std::string Text(const std::vector<uint8_t>& png, const std::string& keyword) {
  const auto chunks = picture::ReadTextChunks(png);
  if (!chunks) return "(unreadable)";
  for (const picture::TextChunk& chunk : *chunks)
    if (chunk.keyword == keyword) return chunk.text;
  return "(none)";
}

TEST(Recipe, ReplayReachesTheSameScreenAndState) {
  // Pictures taken at every kind of moment: while drawing, after F2 between
  // any two steps of a pass (<steps N> lands anywhere in it), after F1, at
  // prompts half typed, on the selection screen and at the overflow message.
  const std::pair<std::string, int64_t> cases[] = {
      {kGasket, 25000},
      {kGasket, 0},
      {kGasket + "<points 777><F2><points 5><F2>", 333},
      {kGasket + "<steps 12345><F2><steps 7><F2><steps 3>", 0},
      {kGasket + "<steps 1001><F2><steps 1002><F2><steps 1003><F2><steps 5>", 0},
      {kGasket + "<points 100><F1>0.5<Return>0", 0},
      {kGasket + "<points 100><F1><steps 40>", 0},
      {kGasket + "<points 50><F3>1<Right><Return>0,0<Return><steps 99><F2>", 10},
      {"1<Right><Down>", 0},
      {"2<Return>1<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>", 0},
      {"2<Return>1<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return><steps 3>", 0},
      {kDemo + "<points 10><F2><F2><F2>", 0},
      {"<revision 2>" + kGasket + "<points 700><move 1 0.2 0.1><points 300><zoom-in 300 300><ac 2 0.6 -0.2><undo>",
       5000},
      {"<revision 2>" + kGasket + "<points 700><add 1><set 4 P -0.3><pan 30 10><remove 2><fit>", 0},
      {"<revision 2>" + kGasket + "<points 70><move 1 0.1 0><move+ 1 0.2 0.1><ac+ 1 0.4 0.1><undo>", 0},
  };
  for (const auto& [keys, points] : cases) {
    SCOPED_TRACE(keys);
    const Outcome original = RunKeys(keys, points);
    auto script = picture::ReadRecipe(original.png);
    ASSERT_TRUE(script) << Why(script);
    const Outcome replay = RunConsole(std::make_unique<backends::HeadlessConsole>(std::move(*script), 0));
    EXPECT_EQ(replay.state, original.state);
    // The pixels and every chunk, the key script included, are the same.
    EXPECT_TRUE(replay.png == original.png);
  }
}

TEST(Recipe, ChunksDescribeTheDrawing) {
  const Outcome gasket = RunKeys(kGasket + "<points 10><F2>", 10);
  EXPECT_EQ(Text(gasket.png, "Software").rfind("ifsdraw ", 0), 0u);
  EXPECT_EQ(Text(gasket.png, "ifsdraw-keys").rfind("<revision 1><steps", 0), 0u);
}

// What Title and Description say of the moment a picture is taken: numbers
// as the screen shows them, only the set the screen shows, and of a form
// only what has been typed.
TEST(Recipe, TheDescriptionTellsTheTruthAboutItsMoment) {
  struct Case {
    std::string keys;
    std::string title;        // "(none)": no title chunk
    std::string description;  // "(none)": no description chunk
  };
  const std::string kMenuAfterGasket = kGasket + "<points 10><F3>";
  const Case cases[] = {
      {kGasket + "<points 10><F2>", "Ｓ．ギャスケット",
       "K=3\n"
       "写像1: A=.5 B=0 P=0 C=0 D=.5 Q=0\n"
       "写像2: A=.5 B=0 P=.25 C=0 D=.5 Q=.433\n"
       "写像3: A=.5 B=0 P=.5 C=0 D=.5 Q=0\n"
       "倍率: RX=200 RY=200\n"
       "初期値: (X,Y)=(0,0)\n"},
      {SelectionKeys(16) + ".1,.1<Return><points 5>", "Ｓ．ギャスケット", "初期値: (X,Y)=(.1,.1)\n"},
      // The entry's name without the full-width spaces that pad it.
      {DemoKeys(20) + "<points 5>", "高木関数", "K="},
      {"", "(none)", "(none)"},
      {kMenuAfterGasket, "(none)", "(none)"},
      {kMenuAfterGasket + "1<Right>", "(none)", "(none)"},
      {kMenuAfterGasket + "2", "(none)", "(none)"},
      // Half a form: the second map has one value typed, the third
      // half-typed value is not yet a value.
      {kMenuAfterGasket + "2" + Fields({"2", "1", "2", "3", "4", "5", "6", "7"}) + ".9", "(none)",
       "K=2\n写像1: A=1 B=2 P=3 C=4 D=5 Q=6\n写像2: A=7\n"},
      // After F1 and new coefficients the old start point is gone, and the
      // new one is told once typed.
      {kGasket + "<points 10><F1>" + Fields({"1", "0", "0", "0", "1", "0"}), "(none)",
       "K=3\n写像1: A=1 B=0 P=0 C=0 D=1 Q=0\n"},
      {kGasket + "<points 10><F1>" +
           Fields({"1", "0", "0", "0", "1", "0", "2", "0", "0", "0", "2", "0", "3", "0", "0", "0", "3", "0"}) +
           "3,4<Return><points 5>",
       "(none)", "初期値: (X,Y)=(3,4)\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.keys);
    const Outcome outcome = RunKeys(test.keys, 0);
    EXPECT_EQ(Text(outcome.png, "Title"), test.title);
    const std::string description = Text(outcome.png, "Description");
    if (test.description == "(none)" || test.description.starts_with("K="))
      EXPECT_EQ(description.substr(0, test.description.size()), test.description) << description;
    else
      EXPECT_NE(description.find(test.description), std::string::npos) << description;
  }
}

TEST(Recipe, NumbersAreTheShortestThatReadBack) {
  const std::pair<float, const char*> cases[] = {
      {0.433f, ".433"},     {0.1f, ".1"},          {-0.5f, "-.5"},
      {0.0f, "0"},          {200.0f, "200"},       {1e8f, "100000000"},
      {1.5e-7f, "1.5E-07"}, {-1234.5f, "-1234.5"}, {0.33333334f, ".33333334"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(console::FormatShortest(value), text) << value;
}

TEST(Recipe, KeysThatNeedNamesAreWrittenSoTheyReadBack) {
  // '<' typed at a prompt is refused there, but it is a key the program
  // took, and the script must say it without starting a name.
  const Outcome typed = RunKeys("2<Return><lt>x>3<Return>", 0);
  const std::string keys = Text(typed.png, "ifsdraw-keys");
  EXPECT_NE(keys.find("<lt>"), std::string::npos) << keys;
  auto script = picture::ReadRecipe(typed.png);
  ASSERT_TRUE(script);
  EXPECT_EQ(RunConsole(std::make_unique<backends::HeadlessConsole>(std::move(*script), 0)).state, typed.state);
}

// The function keys are named by their number: each name reads back as its
// key; a number beyond them, or one written another way, names no key.
TEST(Recipe, FunctionKeysAreNamedByNumber) {
  for (int n = 1; n <= console::kFunctionKeys; ++n) {
    const std::string token = console::KeyToken(console::FunctionKeyCode(n));
    EXPECT_EQ(token, "<F" + std::to_string(n) + ">");
    const auto script = console::ParseKeyScript(token);
    ASSERT_TRUE(script && script->size() == 1) << token;
    EXPECT_EQ(script->front().key, console::FunctionKeyCode(n));
  }
  const std::string beyond = "<F" + std::to_string(console::kFunctionKeys + 1) + ">";
  for (const std::string& name :
       {beyond, std::string("<F0>"), std::string("<F01>"), std::string("<F>"), std::string("<F1x>")})
    EXPECT_FALSE(console::ParseKeyScript(name)) << name;
}

// A picture with the given texts in place of the program's own.
std::vector<uint8_t> PictureWith(const std::vector<picture::TextChunk>& chunks) {
  auto run = RunHeadless("", 0);
  return picture::EncodePng(run->screen(), chunks);
}

// PNG's chunk checksum, so that the tests can build chunks of their own.
uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  AppendWord(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> typeAndData(type.begin(), type.end());
  typeAndData.insert(typeAndData.end(), data.begin(), data.end());
  out.insert(out.end(), typeAndData.begin(), typeAndData.end());
  AppendWord(out, Crc32(typeAndData));
  return out;
}

// `text` in zlib's format, as a PNG optimiser would compress it.
std::vector<uint8_t> Zlib(const std::string& text) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<uint8_t> out = {0x78, 0x01};
  const std::vector<uint8_t> raw = picture::DeflateRaw(bytes);
  out.insert(out.end(), raw.begin(), raw.end());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  AppendWord(out, (b << 16) | a);
  return out;
}

// A compressed iTXt chunk: keyword, NUL, flag 1, `method`, empty language
// and translated keyword, then the compressed text.
std::vector<uint8_t> CompressedText(const std::string& keyword, const std::vector<uint8_t>& compressed,
                                    uint8_t method = 0) {
  std::vector<uint8_t> data(keyword.begin(), keyword.end());
  for (uint8_t byte : {uint8_t{0}, uint8_t{1}, method, uint8_t{0}, uint8_t{0}}) data.push_back(byte);
  data.insert(data.end(), compressed.begin(), compressed.end());
  return Chunk("iTXt", data);
}

// The program's picture with no texts, taken apart: signature, header
// chunk, the rest (image data and end).
struct Parts {
  std::vector<uint8_t> signature, header, rest;
  std::vector<uint8_t> With(std::initializer_list<std::vector<uint8_t>> middle, bool withHeader = true) const {
    std::vector<uint8_t> out = signature;
    if (withHeader) out.insert(out.end(), header.begin(), header.end());
    for (const auto& part : middle) out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
  }
};

Parts PartsOfPicture() {
  const std::vector<uint8_t> png = PictureWith({});
  return {{png.begin(), png.begin() + 8}, {png.begin() + 8, png.begin() + 33}, {png.begin() + 33, png.end()}};
}

std::vector<uint8_t> HeaderOfSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> data;
  AppendWord(data, width);
  AppendWord(data, height);
  for (int byte : {8, 3, 0, 0, 0}) data.push_back(static_cast<uint8_t>(byte));
  return Chunk("IHDR", data);
}

std::string Refusal(const std::vector<uint8_t>& png) {
  const auto script = picture::ReadRecipe(png);
  return script ? "(accepted)" : Why(script);
}

TEST(Recipe, DamagedAndHostileFilesAreRefused) {
  const std::vector<uint8_t> good = PictureWith({{"ifsdraw-keys", "1<Return>0,0<Return><points 5>"}});
  ASSERT_EQ(Refusal(good), "(accepted)");
  // The keys chunk starts right after the 8-byte signature and 25-byte header.
  constexpr size_t kKeysChunk = 33;

  std::vector<uint8_t> absurdLength = good;
  absurdLength[kKeysChunk] = 0xFF;
  std::vector<uint8_t> pastTheEnd = good;
  pastTheEnd[kKeysChunk] = 0x10;
  std::vector<uint8_t> flipped = good;
  flipped[kKeysChunk + 30] ^= 1;

  const std::pair<std::vector<uint8_t>, std::string> cases[] = {
      {{}, "not a PNG file"},
      {std::vector<uint8_t>(good.begin() + 1, good.end()), "not a PNG file"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 60), "cut short"},
      {std::vector<uint8_t>(good.begin(), good.end() - 12), "cut short"},
      {absurdLength, "more than PNG allows"},
      {pastTheEnd, "cut short inside a chunk"},
      {flipped, "damaged"},
      {PictureWith({{"ifsdraw-keys", "1\xff\xfe"}}), "not UTF-8"},
      {PictureWith({{"ifsdraw-keys", "\xc0\xb1"}}), "not UTF-8"},  // an overlong '1'
      {PictureWith({{"Title", "x"}}), "no key script"},
      {PictureWith({{"ifsdraw-keys", "1"}, {"ifsdraw-keys", "2"}}), "two key scripts"},
      {PictureWith({{"ifsdraw-keys", "1<Nope>"}}), "does not parse"},
      {PictureWith({{"ifsdraw-keys", "ダ"}}), "does not parse"},
      {PictureWith({{"ifsdraw-keys", std::string(1000000, '1')}}), "more than 100000 keys"},
      {PictureWith({{"ifsdraw-keys", "1<Return>0,0<Return><points 1000000000000000000>"}}), "does not parse"},
      {PictureWith({{"ifsdraw-keys", "<points 999999999999999>"}}), "more than 10^14 points"},
      {PictureWith({{"ifsdraw-keys", "<points 60000000000000><points 60000000000000>"}}), "more than 10^14 points"},
      {PictureWith({{"ifsdraw-keys", "<steps 999999999999999><steps 999999999999999>"}}), "more than 1.6*10^15 steps"},
  };
  for (const auto& [png, expected] : cases) {
    const std::string refusal = Refusal(png);
    EXPECT_NE(refusal.find(expected), std::string::npos) << expected << " / " << refusal;
  }
}

// What is not a whole PNG the program could have written is refused, and
// legal iTXt that other programs write (compressed) is read.
TEST(Recipe, OnlyWholePicturesAreRead) {
  const Parts parts = PartsOfPicture();
  const std::vector<uint8_t> keys = Chunk("iTXt", [] {
    const std::string data = std::string("ifsdraw-keys") + std::string(5, '\0') + "1<Return>0,0<Return>";
    return std::vector<uint8_t>(data.begin(), data.end());
  }());
  const std::vector<uint8_t> end = Chunk("IEND", {});
  std::vector<uint8_t> afterEnd = parts.With({keys});
  afterEnd.push_back(0);
  std::vector<uint8_t> bomb = Zlib(std::string(picture::kMaxInflatedText + 1, '1'));
  std::vector<uint8_t> cutZlib = Zlib("1<Return>0,0<Return>");
  cutZlib.resize(cutZlib.size() - 6);

  const std::pair<std::vector<uint8_t>, std::string> cases[] = {
      {parts.With({keys}), "(accepted)"},
      {parts.With({CompressedText("ifsdraw-keys", Zlib("1<Return>0,0<Return>"))}), "(accepted)"},
      // The signature, a text and the end: no header, no image.
      {[&] {
         std::vector<uint8_t> out = parts.signature;
         for (const auto& chunk : {keys, end}) out.insert(out.end(), chunk.begin(), chunk.end());
         return out;
       }(),
       "does not begin with a PNG header"},
      {[&] {
         std::vector<uint8_t> out = parts.signature;
         for (const auto& chunk : {parts.header, keys, end}) out.insert(out.end(), chunk.begin(), chunk.end());
         return out;
       }(),
       "no image data"},
      {parts.With({HeaderOfSize(0x7FFFFFFF, 0x7FFFFFFF), keys}, false), "larger than any that ifsdraw writes"},
      {parts.With({HeaderOfSize(16385, 400), keys}, false), "larger than any that ifsdraw writes"},
      {parts.With({HeaderOfSize(0, 400), keys}, false), "empty"},
      {parts.With({keys, parts.header}), "second PNG header"},
      {afterEnd, "goes on after the end"},
      {parts.With({CompressedText("ifsdraw-keys", Zlib("1"), 1)}), "unknown method"},
      {parts.With({CompressedText("ifsdraw-keys", cutZlib)}), "does not inflate"},
      {parts.With({CompressedText("ifsdraw-keys", bomb)}), "does not inflate"},
      {[&] {
         std::vector<uint8_t> texts;
         for (int i = 0; i < 9; ++i) {
           const std::vector<uint8_t> chunk = CompressedText("Comment", Zlib("x"));
           texts.insert(texts.end(), chunk.begin(), chunk.end());
         }
         return parts.With({keys, texts});
       }(),
       "too many compressed texts"},
  };
  for (const auto& [png, expected] : cases) {
    const std::string refusal = Refusal(png);
    EXPECT_NE(refusal.find(expected), std::string::npos) << expected << " / " << refusal;
  }
}

// A day of drawing in the window is about 2*10^13 points: its picture is
// within the limits.
TEST(Recipe, TheLimitsAdmitADayOfDrawing) {
  const std::string day = kGasket + "<points 20000000000000><F2><steps 300000000000000>";
  EXPECT_EQ(Refusal(PictureWith({{"ifsdraw-keys", day}})), "(accepted)");
}

TEST(Recipe, TextChunksRoundTrip) {
  const std::vector<picture::TextChunk> chunks = {{"Title", "Ｓ．ギャスケット"}, {"Empty", ""}, {"ifsdraw-keys", "1"}};
  const auto read = picture::ReadTextChunks(PictureWith(chunks));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ((*read)[i].keyword, chunks[i].keyword);
    EXPECT_EQ((*read)[i].text, chunks[i].text);
  }
}

TEST(Recipe, Utf8Validation) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"abc", true},
      {"初期値", true},
      {"\xf0\x9f\x98\x80", true},
      {"\x80", false},
      {"\xe5\x88", false},
      {"\xc0\x80", false},
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xf8\x88\x80\x80\x80", false},
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(console::IsUtf8(text), valid) << text;
}

TEST(Recipe, AHoldThatKeepsTheProgramWaitingForEverEnds) {
  // The main menu polls while a <steps N> hold runs; the poll limit ends it.
  auto console = std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript("<steps 900000000000000>"), 0);
  console->LimitPolls(1000);
  auto run = RunHeadless(std::move(console));
  EXPECT_TRUE(run->PollLimitReached());
}

// --- The command line ---

TEST(Recipe, ReplayFromTheCommandLine) {
  const std::string dir = ::testing::TempDir();
  ASSERT_EQ(
      RunHeadlessCli(std::string("--keys '") + kGasket + "<points 300><F2>' --points 4321 --png " + dir + "a.png"), 0);
  ASSERT_EQ(RunHeadlessCli("--replay " + dir + "a.png --png " + dir + "b.png"), 0);
  EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "b.png"));

  {
    std::ofstream text(dir + "not.png");
    text << "hello";
  }
  const std::pair<std::string, int> cases[] = {
      {"--replay " + dir + "missing.png", 2},
      {"--replay " + dir + "not.png", 2},
      {"--replay ''", 2},
      {"--replay " + dir, 2},
      {"--replay " + dir + "a.png --keys 1", 2},
      {"--replay " + dir + "a.png --points 10 --png " + dir + "c.png", 0},
  };
  for (const auto& [arguments, status] : cases) EXPECT_EQ(RunHeadlessCli(arguments), status) << arguments;
}

}  // namespace
