// The poster engine: the same bytes on any number of threads, every point
// counted where a plain loop of the same arithmetic puts it, the maps
// chosen as often as on the screen, and the same pixels lit as the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/poster_run.h"
#include "poster/plan_internal.h"
#include "poster/poster.h"
#include "program/globals.h"
#include "support/key_scripts.h"

namespace {

using poster::Style;

const std::vector<std::string> kFern = {"0 0 0 0 .16 0", ".85 .04 0 -.04 .85 1.6", ".2 -.26 0 .23 .22 1.6",
                                        "-.15 .28 0 .26 .24 .44"};

// The poster of the moment a headless run of `keys` ends on.
poster::Input MomentOf(const std::string& keys, poster::Settings settings) {
  RunHeadless(keys, 0);
  auto input = PosterOfMoment(settings);
  EXPECT_TRUE(input) << console::English(input.reason());
  return input ? *input : poster::Input{};
}

poster::Settings Small(Style style, int threads) {
  poster::Settings settings;
  settings.width = 320;
  settings.style = style;
  settings.points = 3'000'000;
  settings.threads = threads;
  return settings;
}

TEST(Poster, SameBytesOnOneTwoAndFourThreads) {
  for (const Style style : {Style::kDensity, Style::kScreen}) {
    for (const bool transparent : {false, true}) {
      std::vector<uint8_t> first;
      for (const int threads : {1, 2, 4}) {
        poster::Settings settings = Small(style, threads);
        settings.transparent = transparent;
        const poster::Outcome outcome = poster::Render(MomentOf(OwnEntry(kFern, "0,0"), settings));
        ASSERT_EQ(outcome.status, poster::Outcome::Status::kDone) << outcome.error;
        EXPECT_EQ(outcome.plan.threads, threads);
        if (first.empty()) {
          first = outcome.picture.pixels;
          EXPECT_EQ(first.size(), 320u * outcome.picture.height * (transparent ? 4 : 3));
        } else {
          EXPECT_TRUE(outcome.picture.pixels == first) << threads << " threads, style " << static_cast<int>(style);
        }
      }
    }
  }
}

// A plain loop of the arithmetic the vector loop does, chain by chain:
// how many points of each map land inside the grid.
std::vector<int64_t> PlainLoopCounts(const poster::Input& input, const poster::Plan& plan, const poster::Grid& grid) {
  const poster::KernelMaps maps = poster::MakeKernelMaps(input.maps, input.weights);
  std::vector<int64_t> counts(input.maps.size(), 0);
  const int64_t steps = plan.points / poster::kChains;
  for (int group = 0; group < poster::kChains / poster::kLanes; ++group) {
    poster::ChainGroup seeds = poster::SeedChains(group * poster::kLanes);
    for (int lane = 0; lane < poster::kLanes; ++lane) {
      float x = 0, y = 0;
      uint32_t r = seeds.random[static_cast<size_t>(lane)];
      for (int64_t step = 0; step < poster::kWarmUpPoints + steps; ++step) {
        r ^= r << 13, r ^= r >> 17, r ^= r << 5;
        size_t m = 0;
        while (m + 1 < 8 && (r >> 16) >= maps.threshold[m + 1]) ++m;
        const float xd = (maps.a[m] * x + maps.b[m] * y) + maps.p[m];
        const float yd = (maps.c[m] * x + maps.d[m] * y) + maps.q[m];
        x = xd, y = yd;
        if (step < poster::kWarmUpPoints) continue;
        const float fx = xd * grid.scaleX + grid.offsetX, fy = yd * grid.scaleY + grid.offsetY;
        if (fx >= 0 && fx < static_cast<float>(grid.cellsX) && fy >= 0 && fy < static_cast<float>(grid.cellsY))
          ++counts[m];
      }
    }
  }
  return counts;
}

TEST(Poster, DensityCountsEqualThePointsThatFellInside) {
  poster::Settings settings = Small(Style::kDensity, 2);
  settings.width = 200;
  settings.points = 400'000;
  // The fern reaches above the frame.
  const poster::Input input = MomentOf(OwnEntry(kFern, "0,0"), settings);
  std::string error;
  const auto plan = poster::MakePlan(input, &error);
  ASSERT_TRUE(plan) << error;
  const poster::DrawnHistogram drawn = poster::DrawHistogram(input, *plan);
  ASSERT_TRUE(drawn.counters);
  const poster::Layout& layout = drawn.layout;
  ASSERT_EQ(layout.cells, 4);
  std::vector<int64_t> mapTotals(input.maps.size(), 0);
  int64_t cellTotal = 0;
  for (uint64_t pixel = 0; pixel < layout.pixels; ++pixel) {
    const uint32_t* counters = drawn.counters.get() + pixel * static_cast<uint64_t>(layout.stride);
    for (int cell = 0; cell < layout.cells; ++cell) cellTotal += counters[cell];
    for (size_t m = 0; m < mapTotals.size(); ++m) mapTotals[m] += counters[layout.cells + static_cast<int>(m)];
  }
  const std::vector<int64_t> expected = PlainLoopCounts(input, *plan, poster::GridOf(*plan, layout));
  int64_t inside = 0;
  for (size_t m = 0; m < expected.size(); ++m) {
    EXPECT_EQ(mapTotals[m], expected[m]) << "map " << m + 1;
    inside += expected[m];
  }
  EXPECT_EQ(cellTotal, inside);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, plan->points);
  const poster::Outcome outcome = poster::Render(input);
  EXPECT_EQ(outcome.picture.pointsInside, inside);
  EXPECT_EQ(outcome.picture.pointsDrawn, plan->points);
}

TEST(Poster, MapsAreChosenAsOftenAsOnTheScreen) {
  // Share of the ten digits each map takes for K = 1 to 5.
  const std::vector<std::vector<int>> digits = {{10}, {5, 5}, {4, 3, 3}, {3, 3, 2, 2}, {2, 2, 2, 2, 2}};
  for (const auto& shares : digits) {
    poster::Input input;
    // Maps that all shrink onto the middle of the view.
    for (size_t m = 0; m < shares.size(); ++m) input.maps.push_back({.5f, 0, 0, 0, .5f, 0, 12});
    input.view = {-1, 1, -1, 1};
    input.settings.width = 64, input.settings.height = 64;
    input.settings.style = Style::kScreen;
    input.settings.points = 2'560'000;
    std::string error;
    const auto plan = poster::MakePlan(input, &error);
    ASSERT_TRUE(plan) << error;
    const poster::DrawnHistogram drawn = poster::DrawHistogram(input, *plan);
    std::vector<double> totals(shares.size(), 0);
    for (uint64_t pixel = 0; pixel < drawn.layout.pixels; ++pixel)
      for (size_t m = 0; m < shares.size(); ++m)
        totals[m] += drawn.counters[pixel * static_cast<uint64_t>(drawn.layout.stride) + m];
    for (size_t m = 0; m < shares.size(); ++m)
      EXPECT_NEAR(totals[m] / static_cast<double>(plan->points), shares[m] / 10.0, 0.002)
          << "K=" << shares.size() << " map " << m + 1;
  }
}

// A set with weights: each map takes its share of the points, whatever the
// weights add up to; a map of weight 0 takes none.
TEST(Poster, MapsWithWeightsAreChosenByTheirShares) {
  const std::vector<std::vector<float>> cases = {{0.8f, 0.1f, 0.1f}, {0.01f, 0.85f, 0.07f, 0.07f}, {2, 0, 2}, {3}};
  for (const auto& weights : cases) {
    poster::Input input;
    for (size_t m = 0; m < weights.size(); ++m) input.maps.push_back({.5f, 0, 0, 0, .5f, 0, 12});
    input.weights = weights;
    input.view = {-1, 1, -1, 1};
    input.settings.width = 64, input.settings.height = 64;
    input.settings.style = Style::kScreen;
    input.settings.points = 2'560'000;
    std::string error;
    const auto plan = poster::MakePlan(input, &error);
    ASSERT_TRUE(plan) << error;
    const poster::DrawnHistogram drawn = poster::DrawHistogram(input, *plan);
    double sum = 0;
    for (const float w : weights) sum += w;
    for (size_t m = 0; m < weights.size(); ++m) {
      double total = 0;
      for (uint64_t pixel = 0; pixel < drawn.layout.pixels; ++pixel)
        total += drawn.counters[pixel * static_cast<uint64_t>(drawn.layout.stride) + m];
      EXPECT_NEAR(total / static_cast<double>(plan->points), weights[m] / sum, 0.002)
          << weights.size() << " maps, map " << m + 1;
    }
  }
}

// Whether any pixel of `lit` (width x height) within `reach` of (x, y) is set.
bool LitNear(const std::vector<bool>& lit, int width, int height, int x, int y, int reach) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < width && ny < height && lit[static_cast<size_t>(ny * width + nx)]) return true;
    }
  return false;
}

// At 640x400 in the screen style the poster shows the frame's view a little
// larger (8/7: its 350 rows become 400) and a little wider. A pixel lit on
// one must have a lit pixel within one pixel on the other, as the two grids
// do not line up. Both draw the same number of points, but the screen's one
// chain and the poster's many are different samples of the same attractor:
// a pixel where about one point is expected is lit in one and not in the
// other about half the time. Such pixels are few except where the attractor
// is thin (1.4 % of the lit pixels of the fern zoomed in, none of entries 1
// and 16), so at most 1 in 50 lit pixels may miss.
TEST(Poster, ScreenStyleLightsThePixelsTheScreenLights) {
  for (const std::string& keys : {DemoKeys(1), DemoKeys(16), OwnEntry(kFern, "0,0") + "<F2>"}) {
    const std::unique_ptr<backends::HeadlessConsole> run = RunHeadless(keys, 4'000'000);
    std::vector<bool> screenLit(640 * 400, false);
    for (int y = 51; y < 399; ++y)
      for (int x = 181; x < 639; ++x) {
        const uint8_t colour = run->screen().plane[static_cast<size_t>(y * 640 + x)];
        // The axes are drawn under the points in colour 1; every map colour is even.
        screenLit[static_cast<size_t>(y * 640 + x)] = colour != 0 && colour % 2 == 0;
      }
    poster::Settings settings;
    settings.width = 640, settings.height = 400;
    settings.style = Style::kScreen;
    settings.points = 4'000'000;
    const auto input = PosterOfMoment(settings);
    ASSERT_TRUE(input) << console::English(input.reason());
    const poster::Outcome outcome = poster::Render(*input);
    ASSERT_EQ(outcome.status, poster::Outcome::Status::kDone);
    const poster::View& view = outcome.plan.view;
    std::vector<bool> posterLit(640 * 400);
    for (size_t i = 0; i < posterLit.size(); ++i) {
      const uint8_t* rgb = &outcome.picture.pixels[i * 3];
      posterLit[i] = rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
    }
    const double perPixelX = (view.right - view.left) / 640, perPixelY = (view.top - view.bottom) / 400;
    // From a plane point to each picture's pixel.
    const auto onScreen = [&](double x, double y) {
      return std::pair{static_cast<int>(std::floor(G.OX + x * G.RX)), static_cast<int>(std::floor(G.OY - y * G.RY))};
    };
    const auto onPoster = [&](double x, double y) {
      return std::pair{static_cast<int>(std::floor((x - view.left) / perPixelX)),
                       static_cast<int>(std::floor((view.top - y) / perPixelY))};
    };
    int lit = 0, missed = 0, posterMissed = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 640; ++x) {
        const double planeX = view.left + (x + 0.5) * perPixelX, planeY = view.top - (y + 0.5) * perPixelY;
        const auto [sx, sy] = onScreen(planeX, planeY);
        if (sx <= 181 || sx >= 638 || sy <= 51 || sy >= 398) continue;  // near the frame's edge
        if (posterLit[static_cast<size_t>(y * 640 + x)]) {
          ++lit;
          if (!LitNear(screenLit, 640, 400, sx, sy, 1)) ++missed;
        }
      }
    for (int y = 52; y < 398; ++y)
      for (int x = 182; x < 638; ++x) {
        if (!screenLit[static_cast<size_t>(y * 640 + x)]) continue;
        const auto [px, py] = onPoster((x + 0.5 - G.OX) / G.RX, (G.OY - (y + 0.5)) / G.RY);
        ++lit;
        if (!LitNear(posterLit, 640, 400, px, py, 1)) ++missed, ++posterMissed;
      }
    EXPECT_GT(lit, 1000) << keys;
    EXPECT_LE(missed * 50, lit) << keys << ": " << missed << " of " << lit << " lit pixels have no match, "
                                << posterMissed << " of them the screen's";
  }
}

TEST(Poster, RefusesWhatItCannotDraw) {
  poster::Input input;
  input.maps = {{.5f, 0, 0, 0, .5f, 0, 12}};
  input.view = {-1, 1, -1, 1};
  struct Case {
    const char* what;
    std::function<void(poster::Input&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"no maps", [](poster::Input& in) { in.maps.clear(); }, "1 to 5 maps"},
      {"too narrow", [](poster::Input& in) { in.settings.width = 63; }, "from 64 to 16384"},
      {"height from the shape too tall",
       [](poster::Input& in) {
         in.settings.width = 1000;
         in.view = {-1, 1, -100, 100};
       },
       "1000x100000"},
      {"too wide", [](poster::Input& in) { in.settings.width = 16385, in.settings.height = 100; }, "16385x100"},
      {"over the memory cap", [](poster::Input& in) { in.settings.memoryCap = 1 << 20; }, "more than the memory cap"},
      {"too many points", [](poster::Input& in) { in.settings.points = poster::kMaxPoints + 1; }, "at most"},
      {"runs away", [](poster::Input& in) { in.maps[0].a = 2, in.maps[0].p = 1; }, "run away"},
      {"not finite", [](poster::Input& in) { in.maps[0].b = NAN; }, "finite"},
      {"empty view",
       [](poster::Input& in) {
         in.view = {1, 1, -1, 1};
       },
       "empty"},
  };
  for (const Case& c : cases) {
    poster::Input changed = input;
    c.change(changed);
    const poster::Outcome outcome = poster::Render(changed);
    EXPECT_EQ(outcome.status, poster::Outcome::Status::kRefused) << c.what;
    EXPECT_NE(outcome.error.find(c.message), std::string::npos) << c.what << ": " << outcome.error;
  }
}

TEST(Poster, AllPointsOutsideStillGiveAPosterWithAWarning) {
  poster::Input input;
  input.maps = {{.5f, 0, 50, 0, .5f, 0, 12}};  // its fixed point is (100, 0)
  input.view = {-1, 1, -1, 1};
  input.settings.width = 64;
  input.settings.points = 10'000;
  const poster::Outcome outcome = poster::Render(input);
  ASSERT_EQ(outcome.status, poster::Outcome::Status::kDone);
  EXPECT_EQ(outcome.picture.pointsInside, 0);
  EXPECT_NE(outcome.warning.find("no point"), std::string::npos);
  EXPECT_EQ(outcome.picture.pixels, std::vector<uint8_t>(64 * 64 * 3, 0));
}

TEST(Poster, FitTakesInTheWholeAttractor) {
  // Entry 1 zoomed in four times leaves most of it outside the frame.
  poster::Settings settings = Small(Style::kDensity, 2);
  settings.fitAttractor = true;
  const poster::Outcome outcome = poster::Render(MomentOf(DemoKeys(1) + "<F2><F2><F2><F2>", settings));
  ASSERT_EQ(outcome.status, poster::Outcome::Status::kDone);
  EXPECT_EQ(outcome.picture.pointsInside, outcome.picture.pointsDrawn);
}

TEST(Poster, CancelStopsTheDrawing) {
  poster::Input input = MomentOf(DemoKeys(1), Small(Style::kDensity, 2));
  std::atomic<bool> cancel{false};
  input.cancel = &cancel;
  input.settings.points = poster::kMaxPoints;
  input.progress = [&cancel](double done) {
    if (done > 0) cancel = true;
  };
  const poster::Outcome outcome = poster::Render(input);
  EXPECT_EQ(outcome.status, poster::Outcome::Status::kCancelled);
}

}  // namespace
