/*
 * Checks the built-in catalogue and its loading. Each entry's name must match and fill a given
 * number of display columns, and its record must start with its map count. Loading an entry
 * through the selection screen must put its record into the globals' arrays, indexed from 1, and
 * leave later slots zero. Entry 20's drawing setup must show its name beside the start-point
 * prompt, with a given origin and scale.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "console/utf8.h"
#include "support/program_fixture.h"

namespace {

int TextColumns(std::string_view text) {
  int columns = 0;
  // DecodeUtf8 moves pos past one code point each call, and full-width characters count two
  // columns, so four of them give 8.
  for (size_t pos = 0; pos < text.size();) columns += console::CharColumns(console::DecodeUtf8(text, pos));
  return columns;
}

TEST(Catalogue, NamesAndWidthsAsListed) {
  const std::pair<const char*, int> names[] = {
      {"箒草", 4},
      {"奇妙な蛾", 8},
      {"エイの群れ", 10},
      {"カリフラワ－", 12},
      {"葉っぱの見える風景", 18},
      {"悪魔のバラ", 10},
      {"ヒバの木", 8},
      {"森のイメ－ジ", 12},
      {"コ－ラのビン底", 14},
      {"雪の結晶", 8},
      {"怪し気な雲", 10},
      {"ザ・ドラゴン", 12},
      {"コッホ曲線", 10},
      {"逆コッホ曲線", 12},
      {"チェッカ－ボ－ド", 16},
      {"Ｓ．ギャスケット", 16},
      {"カント－ル集合", 14},
      {"風にたなびく葉", 14},
      {"四角コッホ", 10},
      {"高木関数　　　", 14},
      {"コッホＩＩ", 10},
      {"奇妙な蛾ＩＩ", 12},
      {"奇妙なトンボ", 12},
      {"ひょうきんな鬼", 14},
  };
  // counts[n] is the map count of entry n + 1, checked against record[0].
  const int counts[] = {2, 3, 3, 2, 2, 3, 2, 2, 5, 2, 3, 2, 2, 5, 5, 3, 2, 2, 5, 4, 4, 3, 3, 3};
  for (int n = 0; n < kCatalogueSize; ++n) {
    EXPECT_EQ(kCatalogue[static_cast<size_t>(n)].name, names[n].first) << n + 1;
    EXPECT_EQ(TextColumns(kCatalogue[static_cast<size_t>(n)].name), names[n].second) << n + 1;
    EXPECT_EQ(kCatalogue[static_cast<size_t>(n)].record[0], static_cast<float>(counts[n])) << n + 1;
  }
}

// Loads entry `n` through the selection screen and stops at the start-point
// prompt.
Globals LoadThroughSelection(int n) { return ProgramRun(SelectionKeys(n)).G(); }

TEST(Catalogue, LoadingEntry1GivesItsTwelveCoefficients) {
  const Globals loaded = LoadThroughSelection(1);
  EXPECT_EQ(loaded.K, 2);
  EXPECT_EQ(loaded.DE, 1);
  EXPECT_EQ(loaded.KK, 1);
  // The record lists each map as A, B, P, C, D, Q, which is the order of these columns.
  const float expected[2][6] = {{0.5f, 0.2887f, 0, 0.2887f, -0.5f, 0}, {0.6667f, 0, 0.3333f, 0, -0.6667f, 0}};
  for (size_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(loaded.A[i], expected[i - 1][0]);
    EXPECT_EQ(loaded.B[i], expected[i - 1][1]);
    EXPECT_EQ(loaded.P[i], expected[i - 1][2]);
    EXPECT_EQ(loaded.C[i], expected[i - 1][3]);
    EXPECT_EQ(loaded.D[i], expected[i - 1][4]);
    EXPECT_EQ(loaded.Q[i], expected[i - 1][5]);
  }
  // Compared as doubles to show the stored value is exactly the float 0.2887f.
  EXPECT_EQ(static_cast<double>(loaded.B[1]), static_cast<double>(0.2887f));
}

TEST(Catalogue, EveryEntryLoadsItsWholeRecordAndNothingMore) {
  for (int n = 1; n <= kCatalogueSize; ++n) {
    const Globals loaded = LoadThroughSelection(n);
    const auto& record = kCatalogue[static_cast<size_t>(n - 1)].record;
    ASSERT_EQ(loaded.K, record[0]) << n;
    const int k = static_cast<int>(record[0]);
    for (int i = 1; i <= k; ++i) {
      // After the count come six values per map, so field f of map i is at 1 + 6(i - 1) + f. For
      // map 2, field 0 this is 7.
      const auto at = [&](int field) { return record[static_cast<size_t>(1 + 6 * (i - 1) + field)]; };
      const auto m = static_cast<size_t>(i);
      EXPECT_EQ(loaded.A[m], at(0)) << n;
      EXPECT_EQ(loaded.B[m], at(1)) << n;
      EXPECT_EQ(loaded.P[m], at(2)) << n;
      EXPECT_EQ(loaded.C[m], at(3)) << n;
      EXPECT_EQ(loaded.D[m], at(4)) << n;
      EXPECT_EQ(loaded.Q[m], at(5)) << n;
    }
    // Each load is a fresh run, so slots above K up to 5 are still 0.
    for (int i = k + 1; i <= 5; ++i) EXPECT_EQ(loaded.A[static_cast<size_t>(i)], 0) << n;  // fresh run: untouched
  }
}

TEST(Catalogue, DrawingSetUpShowsTheNameAtColumn40InColour1) {
  ProgramRun run("1<Down><Down><Down><Down><Down><Down><Right><Return>");  // entry 20
  // The start-point prompt takes columns 0 to 29 of the same row.
  EXPECT_EQ(run.Row(0), "初期値を入力して下さい  (X,Y)=" + std::string(10, ' ') + "高木関数　　　");
  // Columns 30 to 39 are blank and marked '.'. The 14 columns of the name, from 40, are in colour
  // 1.
  EXPECT_EQ(run.Colours(0).substr(30, 24), std::string(10, '.') + std::string(14, '1'));
  EXPECT_EQ(run.G().OX, 395);
  EXPECT_EQ(run.G().OY, 225);
  EXPECT_EQ(run.G().RX, 100);
  EXPECT_EQ(run.G().RY, 100);
}

}  // namespace
