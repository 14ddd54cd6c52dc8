// The picture in the window: the composed screen zoomed into the window's
// surface, centred on a black border. Only the rectangle that changed since
// the last frame need go to the display, so a frame stays cheap while the
// program draws, even where every pixel has to be copied by the CPU (as
// under a virtual X server). Plain pixels only: the window back end locks
// its surface, hands it over here and sends the result to the display.
#pragma once

#include <array>
#include <cstdint>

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
  void Layout(int width, int height, bool holds32BitPixels, const std::array<uint32_t, 16>& colours);
  bool Zoomed() const { return scale_ > 0; }
  // Places the picture on a surface of `width` x `height`: a whole-number
  // zoom where the screen fits and the surface holds 32-bit pixels (`colours`
  // is the palette in the surface's pixel format); otherwise the picture is
  // made at its own size for the window to shrink or convert (Zoomed false).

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
  int scale_ = 0;
  console::Rect fitted_{};
};

}  // namespace backends
