#include "entry/runaway.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Far short of the largest single-precision number (3.4e38): a point
// beyond it is on its way out, and its pixel soon overflows.
constexpr double kFar = 1e36;
// Points followed: a set whose points grow by two thousandths a step on
// average is past kFar within some 42 000 of them.
constexpr int kPoints = 1 << 16;

// The running shares of maps 1 to K: the renderer's choice among them.
std::array<double, kMaxMaps + 1> RunningShares(const Globals& g, int maps) {
  std::array<double, kMaxMaps + 1> upTo{};
  double total = 0;
  for (int m = 1; m <= maps; ++m) {
    double share = 0;
    if (g.weighted) {
      share = std::isfinite(g.W[static_cast<size_t>(m)]) ? std::fmax(0.0, g.W[static_cast<size_t>(m)]) : 0;
    } else {
      for (int digit = 0; digit < 10; ++digit) share += digit % maps + 1 == m ? 0.1 : 0;
    }
    total += share;
    upTo[static_cast<size_t>(m)] = total;
  }
  for (int m = 1; m <= maps; ++m) upTo[static_cast<size_t>(m)] /= total > 0 ? total : 1;
  return upTo;
}

bool Far(double value) { return !(std::fabs(value) < kFar); }

}  // namespace

bool DrawingRunsAway(const Globals& g) {
  const int maps = static_cast<int>(g.K);
  if (maps < 1 || maps > kMaxMaps) return false;
  const auto upTo = RunningShares(g, maps);
  uint64_t state = 0x2545f4914f6cdd1dULL;
  double x = g.startX, y = g.startY;
  for (int n = 0; n < kPoints; ++n) {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    const double draw = static_cast<double>(state >> 11) * 0x1.0p-53;
    size_t i = 1;
    while (i < static_cast<size_t>(maps) && draw >= upTo[i]) ++i;
    const double nx = g.A[i] * x + g.B[i] * y + g.P[i];
    const double ny = g.C[i] * x + g.D[i] * y + g.Q[i];
    x = nx, y = ny;
    if (Far(x) || Far(y) || Far(g.OX + x * g.RX) || Far(g.OY - y * g.RY)) return true;
  }
  return false;
}
