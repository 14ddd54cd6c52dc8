#include "backends/window/window_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console/palette.h"

namespace backends {

void WindowPicture::Layout(int width, int height, bool holds32BitPixels, const std::array<uint32_t, 16>& colours) {
  colours_ = colours;
  const int whole = std::min(width / console::kScreenWidth, height / console::kScreenHeight);
  if (whole >= 1 && holds32BitPixels) {
    scale_ = whole;
    fitted_ = console::Rect{(width - console::kScreenWidth * whole) / 2, (height - console::kScreenHeight * whole) / 2,
                            console::kScreenWidth * whole, console::kScreenHeight * whole};
    return;
  }
  scale_ = 0;
  int w = width, h = height;
  if (w * console::kScreenHeight < h * console::kScreenWidth)
    h = w * console::kScreenHeight / console::kScreenWidth;
  else
    w = h * console::kScreenWidth / console::kScreenHeight;
  fitted_ = console::Rect{(width - w) / 2, (height - h) / 2, w, h};
}

console::Rect WindowPicture::Draw(const console::Rect& area, PixelRows surface) const {
  const std::vector<uint8_t>& composed = picture_.pixels();
  const size_t rowBytes = static_cast<size_t>(area.w * scale_) * sizeof(uint32_t);
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint8_t* row = surface.pixels + static_cast<ptrdiff_t>(fitted_.y + y * scale_) * surface.pitch;
    auto* out = reinterpret_cast<uint32_t*>(row) + fitted_.x + area.x * scale_;
    const uint8_t* in = &composed[static_cast<size_t>(y) * console::kScreenWidth + static_cast<size_t>(area.x)];
    uint32_t* p = out;
    for (int x = 0; x < area.w; ++x) {
      const uint32_t colour = colours_[in[x] & 15u];
      for (int k = 0; k < scale_; ++k) *p++ = colour;
    }
    for (int k = 1; k < scale_; ++k)
      std::memcpy(
          row + static_cast<ptrdiff_t>(k) * surface.pitch + static_cast<ptrdiff_t>(fitted_.x + area.x * scale_) * 4,
          out, rowBytes);
  }
  return console::Rect{fitted_.x + area.x * scale_, fitted_.y + area.y * scale_, area.w * scale_, area.h * scale_};
}

void WindowPicture::DrawUnzoomed(PixelRows frame) const {
  const std::vector<uint8_t>& composed = picture_.pixels();
  for (int y = 0; y < console::kScreenHeight; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch);
    const uint8_t* in = &composed[static_cast<size_t>(y) * console::kScreenWidth];
    for (int x = 0; x < console::kScreenWidth; ++x) {
      const console::Rgb c = console::PaletteColour(in[x]);
      out[x] = 0xFF000000u | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
}

}  // namespace backends
