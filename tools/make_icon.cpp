// Build-time tool: draws the program's icon with the program itself. It runs
// the headless program on the Sierpinski gasket of the catalogue, zoomed once
// with F2, takes the plotted points out of the drawing area (without the
// frame and the axes) onto a transparent square of 256 pixels, one screen
// pixel per icon pixel, and writes that square and smaller ones, each
// averaged down from it, or larger ones, whole multiples of it, each pixel
// a square (the web page's icons).
//
//   make_icon OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/ifsdraw.png
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "console/palette.h"

#include <stb/stb_image_write.h>

namespace {

// Catalogue entry 16 (the gasket) from (0, 0), F2 after a few points so
// that it is drawn at 200 pixels per unit, then enough points to fill it.
constexpr const char* kKeys = "1<Down><Down><Down><Down><Down><Return>0,0<Return><points 10><F2>";
constexpr int64_t kPoints = 400000;

constexpr int kCanvas = 256;
// The coefficient brackets on the left are drawn in the maps' colours too;
// the drawing area starts to the right of them.
constexpr int kDrawingAreaLeft = 200;

struct Rgba {
  std::vector<uint8_t> pixels;  // size * size * 4, straight alpha
  int size = 0;
};

// The three maps of the gasket plot in colours 12, 10 and 8; anything else
// in the drawing area is the frame, the axes or the background.
bool IsPointColour(uint8_t colour) { return colour == 12 || colour == 10 || colour == 8; }

Rgba DrawGasket() {
  const auto run = RunHeadless(kKeys, kPoints);
  const console::Screen& screen = run->screen();
  const auto at = [&](int x, int y) { return screen.plane[y * console::kPlaneWidth + x]; };

  int left = console::kPlaneWidth, right = -1, top = console::kPlaneHeight, bottom = -1;
  for (int y = 0; y < console::kPlaneHeight; ++y)
    for (int x = kDrawingAreaLeft; x < console::kPlaneWidth; ++x)
      if (IsPointColour(at(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  const int width = right - left + 1, height = bottom - top + 1;
  if (right < 0 || width > kCanvas || height > kCanvas) {
    std::cerr << "make_icon: the drawing does not fit the icon (" << width << "x" << height << ")\n";
    std::exit(1);
  }

  Rgba icon{std::vector<uint8_t>(kCanvas * kCanvas * 4, 0), kCanvas};
  const int offsetX = (kCanvas - width) / 2, offsetY = (kCanvas - height) / 2;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      if (!IsPointColour(at(x, y))) continue;
      const console::Rgb colour = console::PaletteColour(at(x, y));
      uint8_t* out = &icon.pixels[((y - top + offsetY) * kCanvas + (x - left + offsetX)) * 4];
      out[0] = colour.r, out[1] = colour.g, out[2] = colour.b, out[3] = 255;
    }
  return icon;
}

// Each source pixel goes to the target pixel its centre falls in; colours
// are averaged weighted by alpha, so transparent pixels do not darken edges.
Rgba Shrink(const Rgba& source, int size) {
  const size_t cells = static_cast<size_t>(size) * size;
  std::vector<std::array<uint64_t, 4>> sums(cells, {0, 0, 0, 0});
  std::vector<uint32_t> counts(cells, 0);
  for (int y = 0; y < source.size; ++y)
    for (int x = 0; x < source.size; ++x) {
      const size_t cell = static_cast<size_t>(y * size / source.size) * size + x * size / source.size;
      const uint8_t* in = &source.pixels[(y * source.size + x) * 4];
      for (int c = 0; c < 3; ++c) sums[cell][c] += uint64_t{in[c]} * in[3];
      sums[cell][3] += in[3];
      ++counts[cell];
    }
  Rgba out{std::vector<uint8_t>(cells * 4, 0), size};
  for (size_t cell = 0; cell < cells; ++cell) {
    const uint64_t alpha = sums[cell][3];
    if (alpha == 0) continue;
    for (int c = 0; c < 3; ++c) out.pixels[cell * 4 + c] = static_cast<uint8_t>(sums[cell][c] / alpha);
    out.pixels[cell * 4 + 3] = static_cast<uint8_t>(alpha / counts[cell]);
  }
  return out;
}

// Each pixel becomes a square of factor x factor pixels.
Rgba Enlarge(const Rgba& source, int factor) {
  const int size = source.size * factor;
  Rgba out{std::vector<uint8_t>(static_cast<size_t>(size) * size * 4), size};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      for (int c = 0; c < 4; ++c)
        out.pixels[(static_cast<size_t>(y) * size + x) * 4 + c] =
            source.pixels[(static_cast<size_t>(y / factor) * source.size + x / factor) * 4 + c];
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_icon OUTDIR SIZE...\n";
    return 2;
  }
  const Rgba full = DrawGasket();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || (size > kCanvas && size % kCanvas != 0) || size > 4 * kCanvas) {
      std::cerr << "make_icon: sizes run from 1 to " << kCanvas << ", or are whole multiples of it up to "
                << 4 * kCanvas << "\n";
      return 2;
    }
    const Rgba icon = size == kCanvas ? full : size > kCanvas ? Enlarge(full, size / kCanvas) : Shrink(full, size);
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "ifsdraw.png").string();
    if (!stbi_write_png(path.c_str(), size, size, 4, icon.pixels.data(), size * 4)) {
      std::cerr << "make_icon: could not write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
