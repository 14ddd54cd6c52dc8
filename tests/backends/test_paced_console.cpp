// The pace of --rate that the window and the canvas share: the program
// plots a slice of points, then the back end waits until the slice is due.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backends/paced_console.h"

namespace {

// A paced back end on a clock that moves only when it waits: each wait
// ends exactly when its slice is due.
class ClockedConsole : public backends::PacedConsole {
 public:
  explicit ClockedConsole(int64_t rate) : PacedConsole(rate) {}

  void Plot(int points) {
    for (int i = 0; i < points; ++i) PlotPoint(1, 1, 15);
  }
  void ArriveFromPrelude() { PreludeDone(); }

  std::vector<double> waits;  // the due time of each wait, in order
  std::vector<int64_t> pointsAtWaits;

 protected:
  int NextKey() override { throw console::RunEnded{}; }
  int Service() override { return 1 << 20; }
  double Now() const override { return now_; }
  void WaitForSlice(double due) override {
    waits.push_back(due);
    pointsAtWaits.push_back(PointsPlotted());
    now_ = due;
  }

 private:
  double now_ = 5.0;
};

TEST(PacedConsole, WaitsAfterEachSliceUntilItIsDue) {
  ClockedConsole paced(1000);  // slices of 10 points, each due 10 ms after the last
  paced.Plot(35);
  EXPECT_EQ(paced.pointsAtWaits, (std::vector<int64_t>{10, 20, 30}));
  ASSERT_EQ(paced.waits.size(), 3u);
  EXPECT_DOUBLE_EQ(paced.waits[0], 5.01);
  EXPECT_DOUBLE_EQ(paced.waits[1], 5.02);
  EXPECT_DOUBLE_EQ(paced.waits[2], 5.03);
  EXPECT_EQ(paced.PointsPlotted(), 35);
}

TEST(PacedConsole, WithoutARateNeverWaits) {
  ClockedConsole unpaced(0);
  unpaced.Plot(100000);
  EXPECT_TRUE(unpaced.waits.empty());
  EXPECT_EQ(unpaced.PointsPlotted(), 100000);
}

TEST(PacedConsole, ArrivingFromAPreludeStartsAFreshSlice) {
  ClockedConsole paced(1000);
  paced.Plot(15);  // one wait, and half of the next slice
  paced.ArriveFromPrelude();
  paced.Plot(9);
  EXPECT_EQ(paced.pointsAtWaits, (std::vector<int64_t>{10}));
  paced.Plot(1);
  EXPECT_EQ(paced.pointsAtWaits, (std::vector<int64_t>{10, 25}));
  EXPECT_EQ(paced.PointsPlotted(), 25);
}

}  // namespace
