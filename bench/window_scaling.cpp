// What one frame of the window costs in its own pixel work: the whole
// screen zoomed into the window's surface, at whole zooms and at the zooms
// between them that fill common displays sharply. The surface is plain
// memory (no display), so the figure is the CPU's share of a frame; the
// display's copy comes on top in either case.
//
//   ifsdraw-window-scaling [--frames N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "backends/window/window_picture.h"
#include "console/palette.h"
#include "console/screen.h"

namespace {

struct Case {
  const char* name;
  int width, height;  // the window's surface
  bool wholeZoom;
};

// The worst case: a different colour at every pixel of the plane and text
// on every row, so that no window pixel is one colour throughout. And a
// usual one: a twentieth of the plane lit, text on four rows.
console::Screen NoisyScreen() {
  console::Screen screen;
  std::mt19937 random(1);
  for (uint8_t& pixel : screen.plane) pixel = static_cast<uint8_t>(random() % 16);
  for (console::Cell& cell : screen.text) cell = console::Cell{static_cast<char32_t>('!' + random() % 90), 7};
  return screen;
}

console::Screen UsualScreen() {
  console::Screen screen;
  std::mt19937 random(2);
  for (uint8_t& pixel : screen.plane) pixel = random() % 20 == 0 ? static_cast<uint8_t>(4 + 2 * (random() % 5)) : 0;
  for (const int row : {0, 3, 4, 22})
    for (int column = 0; column < 40; ++column)
      screen.At(column, row) = console::Cell{static_cast<char32_t>('A' + column % 26), 7};
  return screen;
}

double MedianMs(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 200;
  if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) frames = std::max(1, std::atoi(argv[2]));
  const Case cases[] = {
      {"whole zoom 2 (1280x864)", 1280, 864, true},
      {"1366x768 full screen (1138x768, between 1 and 2)", 1366, 768, false},
      {"1920x1080 full screen (1600x1080, between 2 and 3)", 1920, 1080, false},
      {"whole zoom 3 (1920x1296)", 1920, 1296, true},
      {"2560x1440 full screen (2133x1440, between 3 and 4)", 2560, 1440, false},
  };
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const console::Rgb c = console::kPalette[i];
    colours[i] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  }
  const struct {
    const char* name;
    console::Screen screen;
  } screens[] = {{"a usual drawing", UsualScreen()}, {"noise at every pixel (worst case)", NoisyScreen()}};
  std::printf("window frame, whole screen redrawn, CPU only (median of %d frames)\n", frames);
  for (const auto& [screenName, screen] : screens) {
    std::printf(" %s\n", screenName);
    for (const Case& c : cases) {
      backends::WindowPicture picture;
      picture.Layout(c.width, c.height, true, colours, c.wholeZoom);
      std::vector<uint32_t> surface(static_cast<size_t>(c.width) * static_cast<size_t>(c.height));
      const backends::PixelRows rows{reinterpret_cast<uint8_t*>(surface.data()), c.width * 4};
      picture.Compose(screen);
      std::vector<double> times;
      for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        picture.Draw(console::Rect{0, 0, console::kScreenWidth, console::kScreenHeight}, rows);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      std::printf("  %-52s %6.2f ms\n", c.name, MedianMs(times));
    }
  }
}
