#include "entry/attractor_bounds.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Random iteration reaches a tip such as the fern's only through long runs
// of one map, which it seldom makes: its box falls short. The extreme points
// of the attractor are followed instead. The attractor is the union of its
// images, so the point furthest in direction u is the image by some map of
// the point furthest in that map's turned direction; keeping the furthest
// point found in each of many directions and mapping them again converges on
// the attractor's outline from inside (every point kept lies on it).
constexpr int kDirections = 128;
constexpr int kRounds = 400;
constexpr double kRunAway = 1e30;

struct Point {
  double x, y;
};

struct Map {
  double a, b, p, c, d, q;
  Point operator()(Point v) const { return {a * v.x + b * v.y + p, c * v.x + d * v.y + q}; }
};

std::vector<Map> DrawnMaps(const Globals& g) {
  std::vector<Map> maps;
  const auto count = static_cast<size_t>(g.K);
  for (size_t i = 1; i <= count; ++i)
    if (!g.weighted || g.W[i] > 0) maps.push_back({g.A[i], g.B[i], g.P[i], g.C[i], g.D[i], g.Q[i]});
  if (maps.empty())  // weights that choose none: the renderer falls back on all
    for (size_t i = 1; i <= count; ++i) maps.push_back({g.A[i], g.B[i], g.P[i], g.C[i], g.D[i], g.Q[i]});
  return maps;
}

// A point of the attractor to start from: a map's fixed point, or where a
// few rounds of the first map lead when it has none.
Point StartPoint(const Map& m) {
  const double det = (1 - m.a) * (1 - m.d) - m.b * m.c;
  if (std::fabs(det) > 1e-12) return {(m.p * (1 - m.d) + m.b * m.q) / det, (m.q * (1 - m.a) + m.c * m.p) / det};
  Point v{0, 0};
  for (int n = 0; n < 64; ++n) v = m(v);
  return v;
}

bool Finite(Point v) { return std::fabs(v.x) < kRunAway && std::fabs(v.y) < kRunAway; }

}  // namespace

std::optional<Box> AttractorBox(const Globals& g) {
  const std::vector<Map> maps = DrawnMaps(g);
  if (maps.empty()) return std::nullopt;
  std::array<Point, kDirections> direction{}, furthest{};
  std::array<double, kDirections> reach{};
  const Point start = StartPoint(maps.front());
  if (!Finite(start)) return std::nullopt;
  for (int k = 0; k < kDirections; ++k) {
    const double angle = 2 * M_PI * k / kDirections;
    direction[k] = {std::cos(angle), std::sin(angle)};
    furthest[k] = start;
    reach[k] = direction[k].x * start.x + direction[k].y * start.y;
  }
  std::vector<Point> found;
  for (int round = 0; round < kRounds; ++round) {
    found.clear();
    for (const Point& v : furthest)
      for (const Map& m : maps) found.push_back(m(v));
    if (round == 0)
      for (const Map& m : maps) found.push_back(StartPoint(m));
    bool grew = false;
    for (const Point& v : found) {
      if (!Finite(v)) return std::nullopt;
      for (int k = 0; k < kDirections; ++k) {
        const double along = direction[k].x * v.x + direction[k].y * v.y;
        if (along > reach[k] + 1e-12 * (1 + std::fabs(reach[k]))) reach[k] = along, furthest[k] = v, grew = true;
      }
    }
    if (!grew) break;
  }
  Box box{INFINITY, -INFINITY, INFINITY, -INFINITY};
  for (const Point& v : furthest) {
    box.left = std::min(box.left, v.x), box.right = std::max(box.right, v.x);
    box.bottom = std::min(box.bottom, v.y), box.top = std::max(box.top, v.y);
  }
  return box;
}
