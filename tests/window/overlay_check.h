// Screenshots of the window at its default zoom with something laid over
// the screen (the help layer, an opening's progress): where they differ
// from the headless runner's screen, zoomed twice.
#pragma once

#include <string>

#include "console/palette.h"
#include "window_reference.h"
#include "window_session.h"

namespace window_test {

// The window at its default zoom: screen pixel (x, y) covers window pixels
// (2x .. 2x + 1, 2y .. 2y + 1).
constexpr int kZoom = 2;

// Where a screenshot differs from the headless screen zoomed twice, the
// input cursor aside: the count of differing window pixels in `inside`
// (screen pixels) and the first one found outside it and outside
// `allowed`.
struct Differences {
  int inside = 0;
  std::string outside;
};

struct ScreenBox {
  int left, top, right, bottom;  // screen pixels, right and bottom excluded
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline Differences Compare(const Picture& shot, const Reference& expected, const ScreenBox& inside,
                           const ScreenBox& allowed) {
  Differences found;
  if (shot.width < console::kScreenWidth * kZoom || shot.height < console::kScreenHeight * kZoom) {
    found.outside = "the window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
    return found;
  }
  for (int wy = 0; wy < console::kScreenHeight * kZoom; ++wy)
    for (int wx = 0; wx < console::kScreenWidth * kZoom; ++wx) {
      const int x = wx / kZoom, y = wy / kZoom;
      const console::Rgb want = console::kPalette[static_cast<size_t>(expected.At(x, y))];
      const uint8_t* got = &shot.rgb[(static_cast<size_t>(wy) * static_cast<size_t>(shot.width) + wx) * 3];
      if (got[0] == want.r && got[1] == want.g && got[2] == want.b) continue;
      if (expected.UnderCursor(x, y)) continue;
      if (inside.Holds(x, y))
        ++found.inside;
      else if (!allowed.Holds(x, y) && found.outside.empty())
        found.outside = "window pixel (" + std::to_string(wx) + ", " + std::to_string(wy) + ") differs";
    }
  return found;
}

}  // namespace window_test
