// The window's overlay: boxes of words (and a bar of progress) drawn over
// the zoomed screen, in window pixels, after the screen's own pixels. They
// are never part of the screen model, so nothing the program keeps, saves
// or records sees them. The help layer puts its explanations here, an
// opening its progress; shapes such as a map's parallelogram belong here too.
// Plain pixels only, like window_picture.h: no SDL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/window/window_picture.h"
#include "console/compose.h"

namespace backends {

// A box of words placed against a rectangle of the screen.
struct OverlayBox {
  // Screen pixels (640 x 432) the box is placed against.
  console::Rect anchor;
  // Above or below the anchor, centred on it; at its right, centred on its
  // height; or centred on it.
  enum Place { kAbove, kBelow, kRightOf, kCentred } place = kCentred;
  std::vector<std::string> lines;  // UTF-8, in the program's glyphs
  double progress = -1;            // 0 to 1: a bar under the lines; below 0: none
  bool operator==(const OverlayBox& other) const {
    const console::Rect& a = other.anchor;
    return anchor.x == a.x && anchor.y == a.y && anchor.w == a.w && anchor.h == a.h && place == other.place &&
           lines == other.lines && progress == other.progress;
  }
};

struct Overlay {
  std::vector<OverlayBox> boxes;
  bool Empty() const { return boxes.empty(); }
  bool operator==(const Overlay&) const = default;
};

// The colours the overlay paints with, in the surface's pixel format.
struct OverlayColours {
  uint32_t text = 0;
  uint32_t edge = 0;
  uint32_t bar = 0;
};

std::vector<console::Rect> OverlayBounds(const Overlay& overlay, const console::Rect& fitted);
// Where each box lies in window pixels, for a screen drawn in `fitted`:
// kept inside it. The words are the font's own size up to a zoom of 4 and
// twice that above, so that they stay small beside the screen's text.

void DrawOverlay(const Overlay& overlay, const console::Rect& fitted, const OverlayColours& colours, PixelRows surface);
// Paints the boxes over what the surface holds: each box darkens what is
// under it, so it must be drawn on fresh pixels of the screen, not on an
// earlier drawing of itself.

console::Rect ScreenAreaUnder(const console::Rect& window, const console::Rect& fitted);
// The screen pixels whose drawing covers the window rectangle `window`
// (with the neighbours a zoom between whole ones blends in).

}  // namespace backends
