#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "console/utf8.h"
#include "support/program_fixture.h"

namespace {

int TextColumns(std::string_view text) {
  int columns = 0;
  for (size_t pos = 0; pos < text.size();) columns += console::CharColumns(console::DecodeUtf8(text, pos));
  return columns;
}

// Each entry has a name of its own that fits the selection screen's column
// of names, and a record of 1 to 5 maps.
TEST(Catalogue, EveryEntryHasADistinctNameThatFitsAndOneToFiveMaps) {
  for (int n = 0; n < kCatalogueSize; ++n) {
    const auto& entry = kCatalogue[static_cast<size_t>(n)];
    const int columns = TextColumns(entry.name);
    EXPECT_GT(columns, 0) << n + 1;
    EXPECT_LE(columns, 18) << n + 1;
    EXPECT_GE(entry.record[0], 1) << n + 1;
    EXPECT_LE(entry.record[0], 5) << n + 1;
    for (int other = 0; other < n; ++other)
      EXPECT_NE(std::string_view(entry.name), std::string_view(kCatalogue[static_cast<size_t>(other)].name)) << n + 1;
  }
}

// Loads entry `n` through the selection screen and stops at the start-point
// prompt.
Globals LoadThroughSelection(int n) { return ProgramRun(SelectionKeys(n)).G(); }

TEST(Catalogue, EveryEntryLoadsItsWholeRecordAndNothingMore) {
  for (int n = 1; n <= kCatalogueSize; ++n) {
    const Globals loaded = LoadThroughSelection(n);
    const auto& record = kCatalogue[static_cast<size_t>(n - 1)].record;
    ASSERT_EQ(loaded.K, record[0]) << n;
    EXPECT_EQ(loaded.DE, 1) << n;
    EXPECT_EQ(loaded.KK, n) << n;
    const int k = static_cast<int>(record[0]);
    for (int i = 1; i <= k; ++i) {
      const auto at = [&](int field) { return record[static_cast<size_t>(1 + 6 * (i - 1) + field)]; };
      const auto m = static_cast<size_t>(i);
      EXPECT_EQ(loaded.A[m], at(0)) << n;
      EXPECT_EQ(loaded.B[m], at(1)) << n;
      EXPECT_EQ(loaded.P[m], at(2)) << n;
      EXPECT_EQ(loaded.C[m], at(3)) << n;
      EXPECT_EQ(loaded.D[m], at(4)) << n;
      EXPECT_EQ(loaded.Q[m], at(5)) << n;
    }
    for (int i = k + 1; i <= 5; ++i) EXPECT_EQ(loaded.A[static_cast<size_t>(i)], 0) << n;  // fresh run: untouched
  }
}

TEST(Catalogue, DrawingSetUpShowsTheNameAtColumn40InColour1) {
  ProgramRun run("1<Down><Down><Down><Down><Down><Down><Right><Return>");  // entry 20
  // The start-point prompt takes columns 0 to 29 of the same row.
  EXPECT_EQ(run.Row(0), "初期値を入力して下さい  (X,Y)=" + std::string(10, ' ') + "高木関数　　　");
  EXPECT_EQ(run.Colours(0).substr(30, 24), std::string(10, '.') + std::string(14, '1'));
  EXPECT_EQ(run.G().OX, 395);
  EXPECT_EQ(run.G().OY, 225);
  EXPECT_EQ(run.G().RX, 100);
  EXPECT_EQ(run.G().RY, 100);
}

}  // namespace
