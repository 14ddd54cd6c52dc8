// The picture in the window: the composed screen zoomed into the window's
// surface, centred on a black border. Only the rectangle that changed since
// the last frame need go to the display, so a frame stays cheap while the
// program draws, even where every pixel has to be copied by the CPU (as
// under a virtual X server). Plain pixels only: the window back end locks
// its surface, hands it over here and sends the result to the display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/compose.h"
#include "console/screen.h"

namespace backends {

// Rows of 32-bit pixels, such as a locked window surface.
struct PixelRows {
  uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes from the start of one row to the next
};

class WindowPicture {
 public:
  void Layout(int width, int height, bool holds32BitPixels, const std::array<uint32_t, 16>& colours,
              bool wholeZoom = true);
  // Places the picture on a surface of `width` x `height` that holds 32-bit
  // pixels (`colours` is the palette in the surface's pixel format): where
  // the screen fits, the largest size that fits, or with `wholeZoom` the
  // largest whole-number zoom. Otherwise the picture is made at its own
  // size for the window to shrink or convert (Zoomed false).
  //
  // Between whole zooms the picture stays sharp: each window pixel takes
  // the screen pixels it covers in the share it covers them, as a whole
  // zoom above reduced smoothly would, so that the pixels keep even widths
  // and only their edges blend.
  bool Zoomed() const { return scale_ > 0 || !columns_.empty(); }

  const console::Rect& Fitted() const { return fitted_; }
  // Where the picture lies on the surface.

  console::Rect Compose(const console::Screen& screen) {
    picture_.Compose(screen);
    return picture_.Changed();
  }
  void MarkShown() { picture_.MarkShown(); }
  // Composes `screen` and returns the area that changed since MarkShown.

  console::Rect Draw(const console::Rect& area, PixelRows surface) const;
  // Zoomed: puts `area` of the composed picture on the surface; returns
  // where it went in window pixels.

  void DrawUnzoomed(PixelRows frame) const;
  // Not zoomed: the whole composed picture as 0xAARRGGBB at its own size.

 private:
  console::ComposedPicture picture_;
  std::array<uint32_t, 16> colours_{};
  // Where a window pixel of a zoom between whole ones takes its colour
  // from: screen pixel `first` for `weight` / kWhole of it and the next
  // for the rest; one a column and one a row of the fitted picture.
  struct Share {
    int first = 0;
    int weight = 0;
  };
  static constexpr int kWhole = 256;
  void DrawBetween(const console::Rect& area, PixelRows surface, console::Rect& drawn) const;

  int scale_ = 0;  // the whole zoom, or 0
  std::vector<Share> columns_, rows_;
  console::Rect fitted_{};
};

}  // namespace backends
