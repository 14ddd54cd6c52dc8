// The window's overlay: boxes of words (and a bar of progress) drawn over
// the zoomed screen, in window pixels, after the screen's own pixels. They
// are never part of the screen model, so nothing the program keeps, saves
// or records sees them. The help layer puts its explanations here, an
// opening its progress; shapes such as a map's parallelogram belong here too.
// Plain pixels only, like window_picture.h: no SDL.
#pragma once

#include <array>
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

// A straight line between two points of the screen (pixels, fractions
// allowed), in palette colour `colour`; `bold` lines are twice as thick.
struct OverlayLine {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int colour = 7;
  bool bold = false;
  bool operator==(const OverlayLine&) const = default;
};

// A small square handle centred on a point of the screen: an outline in
// palette colour `colour`, filled with it when `filled`.
struct OverlayHandle {
  float x = 0, y = 0;
  int colour = 7;
  bool filled = false;
  bool operator==(const OverlayHandle&) const = default;
};

// Lines and handles are drawn first, clipped to `shapeClip` (screen
// pixels); the boxes of words go over them.
struct Overlay {
  std::vector<OverlayBox> boxes;
  std::vector<OverlayLine> lines = {};
  std::vector<OverlayHandle> handles = {};
  console::Rect shapeClip{};
  bool Empty() const { return boxes.empty() && lines.empty() && handles.empty(); }
  bool operator==(const Overlay& other) const {
    const console::Rect& c = other.shapeClip;
    return lines == other.lines && handles == other.handles && boxes == other.boxes && shapeClip.x == c.x &&
           shapeClip.y == c.y && shapeClip.w == c.w && shapeClip.h == c.h;
  }
};

// The colours the overlay paints with, in the surface's pixel format.
struct OverlayColours {
  uint32_t text = 0;
  uint32_t edge = 0;
  uint32_t bar = 0;
  std::array<uint32_t, 16> palette{};  // for lines and handles
};

std::vector<console::Rect> OverlayBounds(const Overlay& overlay, const console::Rect& fitted);
// Where the overlay lies in window pixels, for a screen drawn in `fitted`,
// kept inside it: each box in order first, then small rectangles that hold
// the lines and handles (a long line in pieces, so that what is drawn again
// under it stays little). The words are the font's own size up to a zoom of 4 and
// twice that above, so that they stay small beside the screen's text.

void DrawOverlay(const Overlay& overlay, const console::Rect& fitted, const OverlayColours& colours, PixelRows surface);
// Paints the boxes over what the surface holds: each box darkens what is
// under it, so it must be drawn on fresh pixels of the screen, not on an
// earlier drawing of itself.

console::Rect ScreenAreaUnder(const console::Rect& window, const console::Rect& fitted);
// The screen pixels whose drawing covers the window rectangle `window`
// (with the neighbours a zoom between whole ones blends in).

}  // namespace backends
