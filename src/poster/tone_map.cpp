#include "poster/tone_map.h"

#include <algorithm>
#include <cmath>

#include "console/palette.h"

namespace poster {
namespace {

// The count a cell of the density style is measured against: a high
// percentile of the lit cells rather than the brightest, so that one dense
// spot (a map's fixed point) does not leave the rest of the picture dim.
// Worked out from a fixed sample of the cells, so it is the same every run.
constexpr double kReferencePercentile = 0.995;
constexpr size_t kMaxSample = size_t{1} << 22;
constexpr double kGamma = 2.2;
// A cell's light is the log of its count measured against the reference,
// over this range: a cell with a thousandth of the reference's points gets a
// tenth of full light. Against the reference rather than in points, so that
// more points leave the picture as it was.
constexpr double kDynamicRange = 1000;
const double kLogDynamicRange = std::log1p(kDynamicRange);

uint32_t CellCount(const Histogram& h, const uint32_t* pixel, int cell) {
  if (h.cells > 0) return pixel[cell];
  uint32_t total = 0;
  for (int m = 0; m < h.maps; ++m) total += pixel[m];
  return total;
}

uint32_t ReferenceCount(const Histogram& h) {
  const size_t stride = static_cast<size_t>(h.cells + h.maps);
  const size_t cellsPerPixel = static_cast<size_t>(std::max(h.cells, 1));
  const size_t cellCount = static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * cellsPerPixel;
  const size_t step = std::max<size_t>(1, cellCount / kMaxSample);
  std::vector<uint32_t> lit;
  for (size_t i = 0; i < cellCount; i += step) {
    if (h.blocks[(i / cellsPerPixel) >> kBlockShift] == 0) continue;
    const uint32_t n = CellCount(h, h.counters + (i / cellsPerPixel) * stride, static_cast<int>(i % cellsPerPixel));
    if (n != 0) lit.push_back(n);
  }
  if (lit.empty()) return 0;
  const auto at = static_cast<size_t>(kReferencePercentile * static_cast<double>(lit.size() - 1));
  std::nth_element(lit.begin(), lit.begin() + static_cast<ptrdiff_t>(at), lit.end());
  return lit[at];
}

uint8_t Channel(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0))); }

void DensityPixel(const Histogram& h, const uint32_t* pixel, double reference, bool transparent, uint8_t* out) {
  const int cells = std::max(h.cells, 1);
  double brightness = 0;
  for (int cell = 0; cell < cells; ++cell) {
    const uint32_t n = CellCount(h, pixel, cell);
    if (n != 0)
      brightness += std::min(1.0, std::log1p(kDynamicRange * static_cast<double>(n) / reference) / kLogDynamicRange);
  }
  // Worked out as light, then encoded as a PNG's (sRGB) values are: a pixel
  // half covered shows as bright as half its light, not darker.
  brightness = std::pow(brightness / cells, 1 / kGamma);
  const uint32_t* maps = pixel + h.cells;
  double r = 0, g = 0, b = 0, total = 0;
  for (int m = 0; m < h.maps; ++m) {
    if (maps[m] == 0) continue;
    const console::Rgb colour = console::PaletteColour(h.colours[static_cast<size_t>(m)]);
    const double n = maps[m];
    r += n * colour.r, g += n * colour.g, b += n * colour.b, total += n;
  }
  if (total == 0) {
    std::fill(out, out + (transparent ? 4 : 3), uint8_t{0});
    return;
  }
  const double scale = transparent ? 1.0 / total : brightness / total;
  out[0] = Channel(r * scale), out[1] = Channel(g * scale), out[2] = Channel(b * scale);
  if (transparent) out[3] = Channel(255.0 * brightness);
}

// The colour of the map with the most points (the lowest numbered of a
// tie), at full brightness.
void ScreenPixel(const Histogram& h, const uint32_t* pixel, bool transparent, uint8_t* out) {
  const uint32_t* maps = pixel + h.cells;
  int best = -1;
  uint32_t most = 0;
  for (int m = 0; m < h.maps; ++m)
    if (maps[m] > most) most = maps[m], best = m;
  if (best < 0) {
    std::fill(out, out + (transparent ? 4 : 3), uint8_t{0});
    return;
  }
  const console::Rgb colour = console::PaletteColour(h.colours[static_cast<size_t>(best)]);
  out[0] = colour.r, out[1] = colour.g, out[2] = colour.b;
  if (transparent) out[3] = 255;
}

}  // namespace

std::vector<uint8_t> ToneMap(const Histogram& h, Style style, bool transparent) {
  const size_t channels = transparent ? 4 : 3;
  const size_t stride = static_cast<size_t>(h.cells + h.maps);
  const size_t pixels = static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
  std::vector<uint8_t> out(pixels * channels);
  if (style == Style::kScreen) {
    for (size_t i = 0; i < pixels; ++i)
      if (h.blocks[i >> kBlockShift] != 0) ScreenPixel(h, h.counters + i * stride, transparent, &out[i * channels]);
    return out;
  }
  const uint32_t reference = ReferenceCount(h);
  const double referenceCount = static_cast<double>(std::max<uint32_t>(reference, 1));
  for (size_t i = 0; i < pixels; ++i)
    if (h.blocks[i >> kBlockShift] != 0)
      DensityPixel(h, h.counters + i * stride, referenceCount, transparent, &out[i * channels]);
  return out;
}

}  // namespace poster
