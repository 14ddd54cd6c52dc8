#include <cmath>

#include "console/rng.h"
#include "support/program_fixture.h"

namespace {

// The digit of pass n (1-based) of the seeded sequence.
int Digit(int n) {
  console::Rng rng;
  rng.Seed(1000);
  float r = 0;
  for (int i = 0; i < n; ++i) r = rng.NextUnit();
  return static_cast<int>(r * 10.0f);
}

// Own entry of three maps that move every point somewhere different.
const std::string kThreeMaps = OwnMaps({".5 0 0 0 .5 0", ".5 0 .5 0 .5 0", ".5 0 .25 0 .5 .5"});

// The run stops inside the PlotPoint of its last point: XD, YD is that
// point, R its map, CO its colour, and X, Y still the point it came from.
void ExpectLastPointIsTheImageOfTheCurrentPoint(const ProgramRun& run) {
  const Globals& g = run.G();
  const auto r = static_cast<size_t>(g.R);
  const float xd = (g.A[r] * g.X + g.B[r] * g.Y) + g.P[r];
  const float yd = (g.C[r] * g.X + g.D[r] * g.Y) + g.Q[r];
  EXPECT_EQ(g.XD, xd);
  EXPECT_EQ(g.YD, yd);
  EXPECT_EQ(g.CO, (7 - g.R) * 2);
  const float px = g.OX + g.XD * g.RX;
  const float py = g.OY - g.YD * g.RY;
  if (px >= 0 && px < 640 && py >= 0 && py < 400) {
    EXPECT_EQ(run.Pixel(static_cast<int>(px), static_cast<int>(py)), g.CO);
  }
}

TEST(Renderer, TheFirstPointIsTheStartPointsImageUnderTheFirstChosenMap) {
  ProgramRun run(kThreeMaps + "0.5,-0.5<Return>", 1);
  EXPECT_EQ(run.G().X, 0.5f);  // the start point itself is never plotted
  EXPECT_EQ(run.G().Y, -0.5f);
  EXPECT_EQ(run.G().R, Digit(1) % 3 + 1);
  ExpectLastPointIsTheImageOfTheCurrentPoint(run);
}

TEST(Renderer, TheDigitChoosesTheMapAndItsColourColoursTheNextPoint) {
  // With K = 3 the digits 0, 3, 6, 9 choose map 1; 1, 4, 7 map 2; 2, 5, 8 map 3.
  const int expectedMap[10] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
  for (int n = 1; n <= 40; ++n) {
    ProgramRun run(kThreeMaps + "0,0<Return>", n);
    ASSERT_EQ(run.G().R, expectedMap[Digit(n)]) << "pass " << n;
    ExpectLastPointIsTheImageOfTheCurrentPoint(run);
  }
  // K = 5 (catalogue entry 9): digits 0 and 5 choose map 1, and so on.
  for (int n = 1; n <= 20; ++n) {
    ProgramRun run(SelectionKeys(9) + "0.3,0.1<Return>", n);
    ASSERT_EQ(run.G().R, Digit(n) % 5 + 1) << "pass " << n;
    ExpectLastPointIsTheImageOfTheCurrentPoint(run);
  }
}

TEST(Renderer, OneMapPlotsEveryPointInColour12) {
  ProgramRun run(OwnEntry({".5 0 .5 0 .5 .5"}, "0,0"), 2000);
  EXPECT_EQ(run.G().R, 1);
  EXPECT_EQ(run.G().CO, 12);
  // The points converge on (1, 1), pixel (495, 125), in the map's colour.
  EXPECT_EQ(run.Pixel(495, 125), 12);
  for (int colour : {10, 8, 6, 4}) EXPECT_EQ(run.CountPixels(colour), 0) << colour;
}

TEST(Renderer, EveryRunDrawsTheSamePointsAndLaterDrawingsContinueTheSequence) {
  ProgramRun first(kDemo, 5000);
  ProgramRun second(kDemo, 5000);
  EXPECT_EQ(second.screen().plane, first.screen().plane);
  EXPECT_EQ(second.G().X, first.G().X);
  EXPECT_EQ(second.G().Y, first.G().Y);

  // A second drawing in the same run takes the next numbers of the sequence:
  // after h points its first map comes from digit h + 1, not digit 1. Pick an
  // h where the two would choose different maps.
  int h = 1000;
  while (Digit(h + 1) % 2 == Digit(1) % 2) ++h;
  ProgramRun again(kDemo + "<points " + std::to_string(h) + "><F3>" + kDemo, 1);
  EXPECT_EQ(again.G().R, Digit(h + 1) % 2 + 1);
}

TEST(Renderer, PointsOffTheDrawingAreaArePlottedOverTheTable) {
  // x' = x - 3 sends the point from (0, 0) far to the left, to pixel
  // (95, 225), where the coefficient table is.
  ProgramRun run(OwnEntry({"1 0 -3 0 1 0"}, "0,0"), 1);
  EXPECT_EQ(run.G().XD, -3);
  EXPECT_EQ(run.Pixel(95, 225), 12);
}

}  // namespace

namespace {

TEST(Renderer, TheDigitInWholeNumbersIsTheDigitOfTheProduct) {
  // Every value the generator's top 24 bits can take: the renderer's
  // drawing passes take the digit in whole numbers, its other passes from
  // the single-precision product, and the two must never differ.
  for (uint32_t top = 0; top < (1u << 24); ++top) {
    const float scaled = static_cast<float>(top) * (1.0f / 16777216.0f) * 10.0f;
    const auto expected = static_cast<unsigned>(static_cast<int>(scaled));
    if (console::Rng::DigitOf(top) != expected) {
      ADD_FAILURE() << "top " << top << ": " << console::Rng::DigitOf(top) << " instead of " << expected;
      return;
    }
  }
}

}  // namespace
