/*
 * Drives the program by scripted keys and checks what the count prompt, the coefficient entry
 * form, the coefficient table, the start-point line and the key hints leave on screen and in the
 * globals. Each test builds a fresh ProgramRun from a key string, then reads rows, per-cell colour
 * strings, pixels, the cursor and Globals fields. The first key "2" leads to the count prompt, and
 * Fields supplies finished answers for successive fields, so a test can stop partway through any
 * field.
 */
#include "support/program_fixture.h"

namespace {

const std::string kCountPrompt = "変換の個数はいくつですか（１～５）";

TEST(CountPrompt, AsksInColour4AndTakesAWholeCountFrom1To5) {
  ProgramRun run("2");
  EXPECT_EQ(run.Row(0), kCountPrompt);
  // The prompt's 17 full-width characters take two cells each, so its first 34 cells are colour 4.
  EXPECT_EQ(run.Colours(0).substr(0, 34), std::string(34, '4'));
  ProgramRun three("23<Return>");
  EXPECT_EQ(three.G().K, 3);
  EXPECT_EQ(three.Row(0), kFormHeading);
}

TEST(CountPrompt, RefusesAnyOtherAnswerInPlace) {
  // Zero, negatives, fractions, counts above 5, text, two values, a value past float range, an
  // empty answer and negative zero must all be refused.
  for (const char* answer : {"0", "-1", "2.5", "7", "6", "abc", "1,2", "1e39", "", "-0"}) {
    ProgramRun run(std::string("2") + answer + "<Return>");
    EXPECT_EQ(run.Row(0), kCountPrompt) << answer;  // the answer is erased
    EXPECT_EQ(run.G().K, 0) << answer;
    EXPECT_EQ(run.screen().cursorColour, 2) << answer;  // the refusal cue
    // A refusal prints nothing below the prompt: rows 1 to 23 stay blank.
    for (int row = 1; row < 24; ++row) EXPECT_EQ(run.Row(row), "") << answer;
  }
  // A refused 7 leaves the same prompt waiting, so the 5 that follows is taken.
  ProgramRun again("27<Return>5<Return>");
  EXPECT_EQ(again.G().K, 5);
}

TEST(EntryForm, OneMapAsksSixValuesAndTheTableShowsThemInColour6) {
  ProgramRun typing("21<Return>" + Fields({"0.5", "0", "0"}) + "1.25");
  EXPECT_EQ(typing.Row(0), kFormHeading);
  // The heading fills 38 cells in colour 4; the next cell is uncoloured.
  EXPECT_EQ(typing.Colours(0).substr(0, 39), std::string(38, '4') + ".");
  EXPECT_EQ(typing.Row(3), " 0.5    0      0");
  EXPECT_EQ(typing.Row(4), " 1.25");
  // While it is typed, an answer shows as entered (" 0.5") in colour 7; the finished table
  // reformats it ("  .5") in map 1's colour 6.
  EXPECT_EQ(typing.Colours(3).substr(1, 3), "777");

  ProgramRun run("21<Return>" + Fields({"0.5", "0", "0", "1.25", "-3", "99"}));
  EXPECT_EQ(run.Row(3), "  .5     0      0");
  EXPECT_EQ(run.Row(4), "  1.25  -3      99");
  EXPECT_EQ(run.Colours(3).substr(0, 20), "..66.....6......6...");
  // The start-point line covers the heading up to column 29; the rest of
  // the heading's full-width spaces stay.
  EXPECT_EQ(run.Row(0), "初期値を入力して下さい  (X,Y)=　　　　");
  // "初期値を入力して下さい" is 11 full-width characters, 22 cells of colour 4; two blank cells follow, then
  // "(X,Y)=" in colour 7.
  EXPECT_EQ(run.Colours(0).substr(0, 30), std::string(22, '4') + ".." + std::string(6, '7'));
  EXPECT_EQ(run.G().A[1], 0.5f);
  EXPECT_EQ(run.G().C[1], 1.25f);
  EXPECT_EQ(run.G().D[1], -3.0f);
  EXPECT_EQ(run.G().Q[1], 99.0f);
}

TEST(EntryForm, FiveMapsFillRows3To20InTheirColours) {
  std::string keys = "25<Return>";
  for (int i = 1; i <= 5; ++i) keys += Fields({"1", "2", "3", "4", "5", "6"});
  ProgramRun run(keys);
  const char colours[] = {'6', '5', '4', '3', '2'};
  // Map i takes rows 4i−1 and 4i in colour 7 − i. For example, map 5 uses rows 19 and 20 in colour
  // 2.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(run.Row(4 * i - 1), "  1      2      3") << i;
    EXPECT_EQ(run.Row(4 * i), "  4      5      6") << i;
    EXPECT_EQ(run.Colours(4 * i - 1)[2], colours[i - 1]) << i;
    EXPECT_EQ(run.Colours(4 * i)[16], colours[i - 1]) << i;
  }
  EXPECT_EQ(run.Row(21), "");
}

TEST(EntryForm, ALastValueOf100OrMoreAsksTheWholeFormAgain) {
  const std::string first = Fields({"1", "2", "3", "4", "5", "6"}) + Fields({"7", "8", "9", "10", "11", "12"});
  struct Case {
    const char* lastQ;
    bool restarts;
  };
  for (const Case& c : {Case{"100", true}, Case{"250.5", true}, Case{"99.5", false}, Case{"-500", false}}) {
    // The trailing "9" goes to whichever field is asked next: A(1) after a restart, otherwise the
    // start point.
    ProgramRun run("23<Return>" + first + Fields({"13", "14", "15", "16", "17", c.lastQ}) + "9");
    if (c.restarts) {
      // Back at A(1), typing over the old value; the other fields still show
      // what was typed, the heading stays and no table was printed.
      EXPECT_EQ(run.G().I, 1) << c.lastQ;
      EXPECT_EQ(run.Row(3), " 9      2      3") << c.lastQ;
      EXPECT_EQ(run.Row(0), kFormHeading) << c.lastQ;
      // Without a finished table, map 1's second row keeps the typing colour 7.
      EXPECT_EQ(run.Colours(4)[1], '7') << c.lastQ;
    } else {
      // The typed 9 blanks the half of the heading's space it covers.
      EXPECT_EQ(run.Row(0), "初期値を入力して下さい  (X,Y)=9 　　　") << c.lastQ;
    }
  }
  // A Q of 100 in any other map is taken without a remark.
  ProgramRun other("23<Return>" + Fields({"1", "2", "3", "4", "5", "500"}) + Fields({"7", "8", "9", "10", "11", "12"}) +
                   Fields({"13", "14", "15", "16", "17", "18"}));
  // Only the last map's Q is checked, so map 1's Q of 500 ends the form normally.
  EXPECT_EQ(other.Row(0), "初期値を入力して下さい  (X,Y)=　　　　");
  EXPECT_EQ(other.G().Q[1], 500);
}

TEST(EntryForm, OutlinesAreOnScreenWhileTypingAndTheFrameOnlyAfter) {
  ProgramRun typing("22<Return>" + Fields({"1", "2"}));
  // Colours 12 and 10 are those of maps 1 and 2, (7 − R)·2. Frame pixels of colour 1 must not
  // appear until the form is finished.
  EXPECT_EQ(typing.Pixel(0, 50), 12);
  EXPECT_EQ(typing.Pixel(0, 122), 10);
  EXPECT_EQ(typing.CountPixels(1), 0);
  ProgramRun done("22<Return>" + Fields({"1", "2", "3", "4", "5", "6", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(done.Pixel(180, 50), 1);
  EXPECT_EQ(done.Pixel(395, 225), 1);
}

TEST(EntryForm, RefusedValuesAreErasedAndAskedAgainInTheSameField) {
  ProgramRun run("21<Return>abc<Return>1e39<Return>1,2<Return>0.25<Return>");
  EXPECT_EQ(run.G().A[1], 0.25f);
  EXPECT_EQ(run.Row(3), " 0.25");
  // After the accepted answer, the cursor waits at column 8, the start of field B on the same row.
  EXPECT_EQ(run.screen().cursorRow, 3);
  EXPECT_EQ(run.screen().cursorColumn, 8);
}

TEST(EntryForm, BackspaceEditsTheAnswer) {
  // Two backspaces erase "12", and one more erases the "x", leaving "3.5".
  ProgramRun run("21<Return>12<Backspace><Backspace>3x<Backspace>.5<Return>");
  EXPECT_EQ(run.G().A[1], 3.5f);
}

TEST(CoefficientTable, EveryValueFitsItsFieldAndCoversWhatWasThere) {
  struct Case {
    std::string keys;
    std::vector<std::pair<int, std::string>> rows;  // row, text it must show
  };
  // F1 reopens the form over a demonstration's table, so short new values must blank the longer
  // ones they replace.
  const std::string demoThenF1 = kDemo + "<points 1000><F1>";
  const Case cases[] = {
      // Too wide for the usual form: fewer digits or an exponent, never
      // past the next value, the bar (column 14) or the bracket (21).
      {"21<Return>" + Fields({"123456789", "-0.123456", "0.333333333", "1e-7", "3.4e38", "-1234.567"}),
       {{3, "  1E+08 -.1235  .3333"}, {4, "  1E-07  3E+38 -1235"}}},
      {"21<Return>" + Fields({"-0.123456", "0.12345", "-0.00012", "99999.7", "123456", "0.000123456"}),
       {{3, " -.12346 .1235 -.0001"}, {4, "  1E+05  1E+05  .0001"}}},
      // Short values over the longer ones of a demonstration's table.
      {demoThenF1 + Fields({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}),
       {{3, "  1      2      3"}, {4, "  4      5      6"}, {7, "  7      8      9"}, {8, "  10     11     12"}}},
  };
  for (const Case& c : cases) {
    ProgramRun run(c.keys);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(run.Row(row), text) << c.keys;
  }
}

TEST(TypedAnswers, StayInTheirFieldsAndShowTheirEnd) {
  const std::string zeros(250, '0');
  struct Case {
    std::string keys;
    int row;
    std::string text;  // what that row shows
    int cursorColumn;
    std::vector<int> untouched;  // rows that show what they showed before the answer
    std::string before;          // the keys before the answer
  };
  const Case cases[] = {
      {"21<Return>1<Return>0.123456789", 3, " 1      56789", 13, {}, ""},
      {"21<Return>-0.000123456", 3, " 123456", 7, {}, ""},
      // A restarted form: the field asked is blank, the others still show
      // the first pass.
      {"21<Return>" + Fields({"123", "2", "3", "4", "5", "100"}) + "9", 3, " 9      2      3", 2, {4}, ""},
      {"1<Return>" + zeros + "1,2",
       0,
       "初期値を入力して下さい  (X,Y)=" + zeros.substr(0, 46) + "1,2",
       79,
       {1, 2, 3, 4, 7, 8},
       "1<Return>"},
      {"2" + std::string(60, '1'), 0, "変換の個数はいくつですか（１～５）" + std::string(45, '1'), 79, {1}, "2"},
  };
  for (const Case& c : cases) {
    ProgramRun run(c.keys);
    EXPECT_EQ(run.Row(c.row), c.text) << c.keys;
    EXPECT_EQ(run.screen().cursorRow, c.row) << c.keys;
    EXPECT_EQ(run.screen().cursorColumn, c.cursorColumn) << c.keys;
    if (c.untouched.empty()) continue;
    // An empty before-key string stands for the first pass of the restarted form.
    ProgramRun before(c.before.empty() ? "21<Return>" + Fields({"123", "2", "3", "4", "5", "100"}) : c.before);
    for (int row : c.untouched) EXPECT_EQ(run.Row(row), before.Row(row)) << c.keys << " row " << row;
  }
}

TEST(TypedAnswers, AKeyPastTheLongestAnswerIsRefusedWithTheCue) {
  // The count's answer holds exactly kMaxAnswer characters, spaces included.
  const std::string longest = "2" + std::string(console::kMaxAnswer - 1, ' ') + "3";
  ProgramRun full(longest);
  EXPECT_EQ(full.screen().cursorColour, 4);
  ProgramRun refused(longest + "9");
  EXPECT_EQ(refused.screen().cursorColour, 2);
  // The refused 9 never joins the answer, and the spaces are ignored, so Return takes 3.
  ProgramRun taken(longest + "9<Return>");
  EXPECT_EQ(taken.G().K, 3);
}

TEST(StartPoint, TheTypedPointBecomesTheCurrentPoint) {
  // Spaces around the values are allowed, and an exponent is read.
  ProgramRun run("1<Return> -1.5 , 2e-1 <Return>", 1);
  EXPECT_EQ(run.G().X, -1.5f);
  EXPECT_EQ(run.G().Y, 0.2f);
  EXPECT_EQ(run.Row(22), "［ｆ．２］２倍拡大");
  EXPECT_EQ(run.Row(23), "［ｆ．３］終了");
  // The hint's 9 full-width characters fill 18 cells of colour 7.
  EXPECT_EQ(run.Colours(22).substr(0, 19), std::string(18, '7') + ".");
}

}  // namespace
