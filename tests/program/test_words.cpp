// The screen in English: every text the program shows has English words,
// shown in the Japanese layout, and the language is the viewer's: it
// changes nothing the program does, draws or records.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/moment.h"
#include "catalogue/catalogue.h"
#include "console/key_script.h"
#include "console/snapshot.h"
#include "console/utf8.h"
#include "picture/moment_codec.h"
#include "program/words.h"
#include "support/program_fixture.h"

namespace {

using console::Language;

std::unique_ptr<backends::HeadlessConsole> Headless(const std::string& keys, int64_t points) {
  return std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript(keys), points);
}

ProgramRun RunIn(Language language, const std::string& keys, int64_t points = INT64_MAX) {
  auto headless = Headless(keys, points);
  headless->ShowIn(language);
  return ProgramRun(std::move(headless));
}

bool AllAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int Columns(std::string_view text) {
  int columns = 0;
  for (size_t pos = 0; pos < text.size();) columns += console::CharColumns(console::DecodeUtf8(text, pos));
  return columns;
}

const std::string kDoubling = OwnEntry({"2 0 0 0 2 0"}, "1,1");

// Every screen of the program, as a user reaches it.
struct Stop {
  const char* what;
  std::string keys;
  int64_t points;
};
const Stop kTour[] = {
    {"main menu", "", INT64_MAX},
    {"selection screen", "1", INT64_MAX},
    {"selection screen, highlight moved", "1<Down><Right><Right>", INT64_MAX},
    {"count prompt", "2", INT64_MAX},
    {"entry form", "22<Return>0.5<Return>0<Return>", INT64_MAX},
    {"start point after the form", OwnMaps({"0.5 0 0 0 0.5 0", "0.5 0 0.5 0 0.5 0.5"}), INT64_MAX},
    {"start point of a demo", SelectionKeys(16), INT64_MAX},
    {"drawing", DemoKeys(16), 5000},
    {"drawing after F2", DemoKeys(16) + "<points 2000><F2>", 5000},
    {"entry form after F1", DemoKeys(12) + "<points 2000><F1>", INT64_MAX},
    {"overflow and determinants", kDoubling, 1000},
    {"five determinants",
     OwnEntry({"2 0 0 0 2 0", "1 2 0 2 4 0", "0.5 0 0 0 0.5 0", "-3 1 0 2 0.25 0", "1e20 0 0 0 1e20 0"}, "1,1"),
     100000},
    {"main menu after the overflow", kDoubling + "<points 1000>1<points 0>", 0},
};

TEST(Words, EveryScreenInEnglishHasNoJapaneseAndDrawsWhatJapaneseDraws) {
  for (const Stop& stop : kTour) {
    SCOPED_TRACE(stop.what);
    const ProgramRun english = RunIn(Language::kEnglish, stop.keys, stop.points);
    const ProgramRun japanese = RunIn(Language::kJapanese, stop.keys, stop.points);
    const std::string text = picture::TextDump(english.screen());
    EXPECT_TRUE(AllAscii(text)) << text;
    // The same run: the plane, where the program is and the next points.
    EXPECT_TRUE(english.screen().plane == japanese.screen().plane);
    EXPECT_EQ(english.console().StepsTaken(), japanese.console().StepsTaken());
    EXPECT_EQ(console::Snapshot::RandomState(english.console()), console::Snapshot::RandomState(japanese.console()));
    EXPECT_EQ(english.G().X, japanese.G().X);
    EXPECT_EQ(english.G().Y, japanese.G().Y);
    // Its picture carries the same moment and its link is the same.
    const auto englishMoment = MomentNow(english.console(), false);
    const auto japaneseMoment = MomentNow(japanese.console(), false);
    ASSERT_TRUE(englishMoment && japaneseMoment);
    EXPECT_EQ(picture::LinkOf(*englishMoment), picture::LinkOf(*japaneseMoment));
  }
}

TEST(Words, EnglishStandsWhereTheJapaneseStands) {
  const ProgramRun menu = RunIn(Language::kEnglish, "");
  EXPECT_EQ(menu.Row(10), std::string(15, ' ') + "1. Demos                    2. Your own");

  const ProgramRun grid = RunIn(Language::kEnglish, "1<Right>");
  EXPECT_EQ(grid.Row(2), std::string(25, ' ') + "Arrow keys, then Return");
  EXPECT_EQ(grid.Row(7), "     Broom grass              Strange moth             School of rays");
  // The highlight shows in its colour over the whole English name, wider
  // than the Japanese one.
  EXPECT_EQ(grid.Colours(7).substr(30, 13), std::string(7, '4') + "." + std::string(4, '4') + ".");
  EXPECT_EQ(grid.Row(21), "     Strange moth II          Strange dragonfly        Comical ogre");

  const ProgramRun count = RunIn(Language::kEnglish, "23");
  EXPECT_EQ(count.Row(0), "Number of maps in the set (1 to 5)3");
  EXPECT_EQ(count.Colours(0).substr(0, 6), "444444");

  // The demo's name at column 40 of row 0, the prompt before the answer.
  const ProgramRun start = RunIn(Language::kEnglish, SelectionKeys(16) + "0,0");
  EXPECT_EQ(start.Row(0), "Type the start point    (X,Y)=0,0       Sierpinski gasket");

  const ProgramRun drawing = RunIn(Language::kEnglish, DemoKeys(16), 100);
  EXPECT_EQ(drawing.Row(22), "[F2] Zoom in x2");
  EXPECT_EQ(drawing.Row(23), "[F3] Main menu");

  const ProgramRun overflow = RunIn(Language::kEnglish, kDoubling, 1000);
  EXPECT_EQ(overflow.Row(10), std::string(30, ' ') + "Overflow. Please type the maps again.");
  EXPECT_EQ(overflow.Row(12), std::string(30, ' ') + "det A  1 = 4");
  EXPECT_EQ(overflow.Row(0), "Type the start point    (X,Y)=     HIT ANY KEY");
}

TEST(Words, ATextPartlyCoveredLeavesNoEnglishBehind) {
  // The form's heading is longer than the start-point prompt that covers
  // it; what is left of it holds only blanks (full-width in Japanese).
  const std::string keys = OwnMaps({"0.5 0 0 0 0.5 0"});
  EXPECT_EQ(RunIn(Language::kEnglish, keys).Row(0), "Type the start point    (X,Y)=");
  EXPECT_EQ(RunIn(Language::kJapanese, keys).Row(0), "初期値を入力して下さい  (X,Y)=　　　　");
  // An answer typed over the demo's name leaves the rest of it, as in
  // Japanese (where the full-width character it cut in half goes too).
  const ProgramRun long_answer = RunIn(Language::kEnglish, SelectionKeys(16) + "0.000000000,0");
  EXPECT_EQ(long_answer.Row(0), "Type the start point    (X,Y)=0.000000000,0 pinski gasket");
}

TEST(Words, SwitchingWhileDrawingKeepsTheDrawingAndItsNextPoints) {
  for (const Language first : {Language::kJapanese, Language::kEnglish}) {
    const Language second = first == Language::kJapanese ? Language::kEnglish : Language::kJapanese;
    backends::HeadlessConsole* self = nullptr;
    bool switched = false;
    auto refill = [&](bool) {
      if (switched) return std::vector<console::ScriptItem>{};
      switched = true;
      self->ShowIn(second);
      return *console::ParseKeyScript("<points 3000><F2><points 3000>");
    };
    auto headless =
        std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript(DemoKeys(7) + "<points 4000>"), 0, refill);
    self = headless.get();
    headless->ShowIn(first);
    const ProgramRun switching(std::move(headless));
    const ProgramRun straight = RunIn(second, DemoKeys(7) + "<points 4000><points 3000><F2><points 3000>", 0);
    EXPECT_TRUE(switched);
    EXPECT_TRUE(switching.screen().plane == straight.screen().plane);
    EXPECT_EQ(switching.console().PointsPlotted(), straight.console().PointsPlotted());
    EXPECT_EQ(console::Snapshot::RandomState(switching.console()), console::Snapshot::RandomState(straight.console()));
    EXPECT_EQ(switching.G().X, straight.G().X);
    EXPECT_EQ(switching.G().Y, straight.G().Y);
    // The texts already on the screen are shown in the new language.
    EXPECT_EQ(picture::TextDump(switching.screen()), picture::TextDump(straight.screen()));
  }
}

TEST(Words, SwitchingAtAPromptShowsThePromptInTheOtherLanguageAndKeepsTheAnswer) {
  backends::HeadlessConsole* self = nullptr;
  int refills = 0;
  auto refill = [&](bool) {
    if (refills++ > 0) return std::vector<console::ScriptItem>{};
    self->ShowIn(Language::kEnglish);
    return *console::ParseKeyScript("5");
  };
  auto headless = std::make_unique<backends::HeadlessConsole>(*console::ParseKeyScript("2<points 1>1"), 0, refill);
  self = headless.get();
  const ProgramRun run(std::move(headless));
  EXPECT_EQ(run.Row(0), "Number of maps in the set (1 to 5)15");
}

TEST(Words, EveryPhraseIsPlainEnglishThatFitsItsPlace) {
  for (const console::Phrase& phrase : AllWords()) {
    SCOPED_TRACE(std::string(phrase.japanese));
    EXPECT_TRUE(AllAscii(std::string(phrase.english)));
    EXPECT_FALSE(AllAscii(std::string(phrase.japanese)));
    EXPECT_EQ(FindWords(phrase.japanese), &phrase);
  }
  // The catalogue's names end their lines: each has English that fits
  // before the next column of the selection grid.
  for (const CatalogueEntry& entry : kCatalogue) {
    const console::Phrase* words = FindWords(entry.name);
    ASSERT_NE(words, nullptr) << entry.name;
    EXPECT_LT(words->english.size(), 25u) << entry.name;
  }
  // The other texts take no more columns than their Japanese.
  for (const console::Phrase& phrase : AllWords().first(AllWords().size() - kCatalogue.size()))
    EXPECT_LE(static_cast<int>(phrase.english.size()), Columns(phrase.japanese)) << phrase.japanese;
  EXPECT_EQ(FindWords("  (X,Y)="), nullptr);
  EXPECT_EQ(FindWords("     "), nullptr);
}

}  // namespace
