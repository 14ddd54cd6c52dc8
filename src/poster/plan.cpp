// What a poster will be: its size, the plane it shows, its points, its
// threads and the memory it needs, all settled before anything is drawn.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

#include "poster/chain_kernel.h"
#include "poster/plan_internal.h"
#include "poster/poster.h"

namespace poster {
namespace {

// Points a pixel by default. Measured: doubling them changes no pixel of a
// 3840-wide density poster of the catalogue's entries by more than a few
// levels of 255 (see the README).
constexpr int64_t kDefaultPointsPerPixel = 64;

// Points of the short run that finds the attractor's extent: one group of
// chains after their warm-up.
constexpr int64_t kExtentSteps = 8192;
// Margin around the attractor's extent, as a share of its size.
constexpr double kExtentMargin = 0.03;

std::string MiB(uint64_t bytes) { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; }

// The extent of the points of one group of chains, or nothing when they
// overflow.
std::optional<View> AttractorExtent(const KernelMaps& maps) {
  ChainGroup chains = SeedChains(0);
  const Grid none{};
  if (!StepChains(maps, none, chains, kWarmUpPoints, nullptr)) return std::nullopt;
  View extent{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
              std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  for (int64_t step = 0; step < kExtentSteps; ++step) {
    if (!StepChains(maps, none, chains, 1, nullptr)) return std::nullopt;
    for (int lane = 0; lane < kLanes; ++lane) {
      const double x = chains.x[static_cast<size_t>(lane)], y = chains.y[static_cast<size_t>(lane)];
      extent.left = std::min(extent.left, x), extent.right = std::max(extent.right, x);
      extent.bottom = std::min(extent.bottom, y), extent.top = std::max(extent.top, y);
    }
  }
  // A set that shrinks to a point or a line still gets an extent.
  const double size = std::max({extent.right - extent.left, extent.top - extent.bottom, 1e-3});
  const double marginX = std::max(extent.right - extent.left, size * 0.01) * kExtentMargin + size * 0.005;
  const double marginY = std::max(extent.top - extent.bottom, size * 0.01) * kExtentMargin + size * 0.005;
  return View{extent.left - marginX, extent.right + marginX, extent.bottom - marginY, extent.top + marginY};
}

// Whether points that start away from the origin run away (overflow). The
// poster's chains start at the origin, which a set such as x' = 2x,
// y' = 2y never leaves: they would draw one dot of a set whose every other
// point runs away, as the screen's did.
bool RunsAway(const KernelMaps& maps) {
  ChainGroup chains = SeedChains(0);
  for (int lane = 0; lane < kLanes; ++lane) {
    const double angle = 2 * std::numbers::pi * (lane + 0.5) / kLanes;
    chains.x[static_cast<size_t>(lane)] = static_cast<float>(std::cos(angle));
    chains.y[static_cast<size_t>(lane)] = static_cast<float>(std::sin(angle));
  }
  return !StepChains(maps, Grid{}, chains, kWarmUpPoints + kExtentSteps, nullptr);
}

// `view` widened about its centre to the shape of a width x height picture.
View ShapedLike(const View& view, int width, int height) {
  const double w = view.right - view.left, h = view.top - view.bottom;
  const double shape = static_cast<double>(width) / height;
  const double cx = (view.left + view.right) / 2, cy = (view.bottom + view.top) / 2;
  if (w / h < shape) {
    const double half = h * shape / 2;
    return View{cx - half, cx + half, view.bottom, view.top};
  }
  const double half = w / shape / 2;
  return View{view.left, view.right, cy - half, cy + half};
}

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

bool ValidView(const View& v) {
  return std::isfinite(v.left) && std::isfinite(v.right) && std::isfinite(v.bottom) && std::isfinite(v.top) &&
         v.right > v.left && v.top > v.bottom;
}

}  // namespace

int64_t DefaultPoints(int64_t pixels) { return std::min(pixels * kDefaultPointsPerPixel, kMaxPoints); }

uint64_t DefaultMemoryCap() {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return uint64_t{4} << 30;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 2;
}

KernelMaps MakeKernelMaps(const std::vector<Map>& maps, const std::vector<float>& weights) {
  KernelMaps k{};
  const int count = static_cast<int>(maps.size());
  for (size_t slot = 0; slot < 8; ++slot) {
    const Map& m = maps[slot < maps.size() ? slot : 0];
    k.a[slot] = m.a, k.b[slot] = m.b, k.p[slot] = m.p, k.c[slot] = m.c, k.d[slot] = m.d, k.q[slot] = m.q;
  }
  // Map j takes the digits d from 0 to 9 with d mod K = j: digits[j] of
  // them. 16 random bits r give the digit r·10 / 65536, which is below a
  // whole number n exactly when r is below ceil(n·65536 / 10).
  if (weights.size() == maps.size() && !weights.empty()) {
    // Map j takes its share of the 65536 values, one run of them after the
    // runs of the maps before it; a map of no weight takes none.
    double total = 0;
    for (const float w : weights) total += std::max(0.0f, w);
    if (total > 0) {
      double sum = 0;
      for (size_t j = 0; j < 8; ++j) {
        if (j == 0 || static_cast<int>(j) >= count) {
          k.threshold[j] = j == 0 ? 0u : 65536u;
          continue;
        }
        sum += std::max(0.0f, weights[j - 1]);
        k.threshold[j] = static_cast<uint32_t>(std::lround(sum / total * 65536));
      }
      return k;
    }
  }
  int digitsBefore = 0;
  for (size_t j = 0; j < 8; ++j) {
    k.threshold[j] = j == 0 ? 0u : 65536u;
    if (j == 0 || static_cast<int>(j) >= count) continue;
    for (int digit = 0; digit < 10; ++digit)
      if (digit % count == static_cast<int>(j) - 1) ++digitsBefore;
    k.threshold[j] = static_cast<uint32_t>((digitsBefore * 65536 + 9) / 10);
  }
  return k;
}

Layout LayoutOf(const Plan& plan, int maps, Style style) {
  Layout layout;
  layout.cells = style == Style::kDensity ? plan.supersample * plan.supersample : 0;
  layout.stride = layout.cells + maps;
  layout.pixels = static_cast<uint64_t>(plan.width) * static_cast<uint64_t>(plan.height);
  // One more pixel counts the points that fall outside.
  layout.counters = (layout.pixels + 1) * static_cast<uint64_t>(layout.stride);
  layout.blocks = (layout.pixels >> kBlockShift) + 1;
  return layout;
}

std::optional<Plan> MakePlan(const Input& input, std::string* error) {
  const Settings& s = input.settings;
  const int maps = static_cast<int>(input.maps.size());
  if (maps < 1 || maps > kMaxMaps) {
    Fail(error, "a poster needs a transform set of 1 to " + std::to_string(kMaxMaps) + " maps");
    return std::nullopt;
  }
  for (const Map& m : input.maps) {
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.p) || !std::isfinite(m.c) ||
        !std::isfinite(m.d) || !std::isfinite(m.q)) {
      Fail(error, "the transform set's coefficients are not all finite numbers");
      return std::nullopt;
    }
  }
  const KernelMaps kernelMaps = MakeKernelMaps(input.maps, input.weights);
  const std::optional<View> extent = RunsAway(kernelMaps) ? std::nullopt : AttractorExtent(kernelMaps);
  if (!extent) {
    Fail(error, "the transform set's points run away (an arithmetic overflow): it has no attractor to draw");
    return std::nullopt;
  }
  Plan plan;
  const View view = s.fitAttractor ? *extent : input.view;
  if (!ValidView(view)) {
    Fail(error, "the view of the plane is empty");
    return std::nullopt;
  }
  const double shape = (view.right - view.left) / (view.top - view.bottom);
  const auto inRange = [](double side) { return side >= kMinSide && side <= kMaxSide; };
  double width = s.width, height = s.height;
  if (s.width <= 0 && s.height <= 0) width = kDefaultWidth;
  const auto side = [](double v) { return std::to_string(static_cast<long long>(std::clamp(v, 0.0, 1e15))); };
  const auto outOfRange = [&](const std::string& size) {
    Fail(error, "the poster would be " + size + ": each side must be from " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide));
    return std::nullopt;
  };
  if (!inRange(width <= 0 ? height : width) || !inRange(height <= 0 ? width : height))
    return outOfRange(width <= 0    ? side(height) + " pixels high"
                      : height <= 0 ? side(width) + " pixels wide"
                                    : side(width) + "x" + side(height) + " pixels");
  // A side that follows the view's shape is at least the least side, the
  // view widened about its centre to fit: 64 wide gives 64x64, not 64x49.
  if (width <= 0) width = std::max(std::round(height * shape), double{kMinSide});
  if (height <= 0) height = std::max(std::round(width / shape), double{kMinSide});
  if (!inRange(width) || !inRange(height)) return outOfRange(side(width) + "x" + side(height) + " pixels");
  plan.width = static_cast<int>(width), plan.height = static_cast<int>(height);
  plan.view = ShapedLike(view, plan.width, plan.height);
  plan.supersample = s.style == Style::kDensity ? 2 : 1;
  if (s.points > kMaxPoints) {
    Fail(error, "a poster draws at most " + std::to_string(kMaxPoints) + " points");
    return std::nullopt;
  }
  const int64_t points = s.points > 0 ? s.points : DefaultPoints(int64_t{plan.width} * plan.height);
  plan.points = (points + kChains - 1) / kChains * kChains;

  const Layout layout = LayoutOf(plan, maps, s.style);
  const uint64_t histogram = layout.counters * sizeof(uint32_t);
  const uint64_t picture = layout.pixels * (s.transparent ? 4u : 3u);
  // Encoding holds the picture, its filtered rows, the compressed stream
  // and the file's bytes at once: about four pictures.
  const uint64_t encoding = 4 * picture;
  const uint64_t cap = s.memoryCap > 0 ? s.memoryCap : DefaultMemoryCap();
  const int wanted = s.threads > 0 ? s.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  plan.threads = std::clamp(wanted, 1, kChains / kLanes);
  const auto need = [&](int threads) { return std::max({threads * histogram, histogram + picture, encoding}); };
  // Fewer threads, each with a histogram of its own, where memory is short.
  while (plan.threads > 1 && need(plan.threads) > cap) --plan.threads;
  plan.memoryBytes = need(plan.threads);
  if (plan.memoryBytes > cap) {
    Fail(error, "a poster of " + std::to_string(plan.width) + "x" + std::to_string(plan.height) + " needs " +
                    MiB(plan.memoryBytes) + ", more than the memory cap of " + MiB(cap));
    return std::nullopt;
  }
  return plan;
}

}  // namespace poster
