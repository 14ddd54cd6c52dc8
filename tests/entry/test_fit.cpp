// Fit frames the whole attractor: for every built-in set and every set of
// the shipped file, weighted or not, the points drawn after Fit fall inside
// the frame.
#include <random>

#include "app/ifs_open.h"
#include "catalogue/catalogue.h"
#include "catalogue/ifs_file.h"
#include "drawing/frame.h"
#include "support/program_fixture.h"

namespace {

// Of a million points of the attractor of the run's maps, chosen by their
// weights as the renderer chooses them, the share that the run's view puts
// outside the frame's inside.
double ShareOutside(const Globals& g) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  const int maps = static_cast<int>(g.K);
  double total = 0;
  for (int i = 1; i <= maps; ++i) total += g.W[static_cast<size_t>(i)];
  double x = 0, y = 0;
  constexpr int kPoints = 1000000;
  int outside = 0;
  for (int n = 0; n < kPoints; ++n) {
    size_t i = 1 + static_cast<size_t>(uniform(random) * maps);
    if (g.weighted && total > 0) {
      double pick = uniform(random) * total;
      for (i = 1; i < static_cast<size_t>(maps) && pick >= g.W[i]; ++i) pick -= g.W[i];
    }
    const double nx = g.A[i] * x + g.B[i] * y + g.P[i];
    y = g.C[i] * x + g.D[i] * y + g.Q[i];
    x = nx;
    const double px = g.OX + x * g.RX, py = g.OY - y * g.RY;
    outside += !(px >= kInsideLeft && px < kInsideRight + 1 && py >= kInsideTop && py < kInsideBottom + 1);
  }
  return static_cast<double>(outside) / kPoints;
}

// The run of `keys` on the shipped file's set `chosen` (from 1).
ProgramRun ShippedSetRun(int chosen, const std::string& keys) {
  OpenedFile file = OpenedFileOf(ifs::ReadFile(IFSDRAW_SETS_FILE).entries);
  file.chosen = chosen;
  OpenedFileScope scope(std::move(file));
  return ProgramRun(keys, 1);
}

const std::string kFit = "0,0<Return><fit>";

TEST(Fit, EveryBuiltInSetFitsInsideTheFrame) {
  for (int n = 1; n <= kCatalogueSize; ++n) {
    const ProgramRun run("<revision 4>" + SelectionKeys(n) + kFit, 1);
    EXPECT_LE(ShareOutside(run.G()), 0.001) << n << " " << kCatalogue[static_cast<size_t>(n) - 1].name;
  }
}

TEST(Fit, EverySetOfTheShippedFileFitsInsideTheFrame) {
  const auto entries = ifs::ReadFile(IFSDRAW_SETS_FILE).entries;
  ASSERT_GT(entries.size(), 30u);
  for (size_t n = 1; n <= entries.size(); ++n) {
    const ProgramRun run = ShippedSetRun(static_cast<int>(n), "<revision 4>" + kFit);
    ASSERT_GE(run.G().K, 1) << entries[n - 1].name;
    EXPECT_LE(ShareOutside(run.G()), 0.001) << entries[n - 1].name;
  }
}

TEST(Fit, TheFernsTopStaysInsideHoweverOftenFitIsPressed) {
  const auto entries = ifs::ReadFile(IFSDRAW_SETS_FILE).entries;
  int fern = 0;
  for (size_t n = 0; n < entries.size(); ++n)
    if (entries[n].name == "Barnsley fern") fern = static_cast<int>(n) + 1;
  ASSERT_GT(fern, 0);
  const ProgramRun once = ShippedSetRun(fern, "<revision 4>" + kFit);
  const ProgramRun thrice = ShippedSetRun(fern, "<revision 4>" + kFit + "<fit><fit>");
  // The fern's tip, the fixed point of its main map, lies near (2.66, 9.99).
  EXPECT_GT(once.G().OY - 9.99f * once.G().RY, kInsideTop);
  EXPECT_EQ(once.G().OX, thrice.G().OX);
  EXPECT_EQ(once.G().OY, thrice.G().OY);
  EXPECT_EQ(once.G().RX, thrice.G().RX);
  // Revision 3's fit, by the chaos game chosen evenly, stays as it was: the
  // tip above the frame.
  const ProgramRun old = ShippedSetRun(fern, "<revision 3>" + kFit);
  EXPECT_LT(old.G().OY - 9.99f * old.G().RY, kInsideTop);
}

}  // namespace
