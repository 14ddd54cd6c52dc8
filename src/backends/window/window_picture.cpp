/*
 * Turns the composed screen into 32-bit window pixels in one of three ways that Layout chooses. A
 * whole zoom repeats each screen pixel scale_ times; a zoom between whole ones sends Draw to
 * DrawBetween, where each window pixel blends up to four screen pixels by the shares SharesOf
 * worked out; no zoom leaves DrawUnzoomed to write the picture at its own size. Layout must run
 * before Draw, which reads the scale, place, shares and palette Layout sets.
 */
#include "backends/window/window_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "console/palette.h"

namespace backends {

namespace {

// The shares of `count` window pixels over `screen` screen pixels, the
// window's pixels each at most one screen pixel wide.
template <typename Share>
std::vector<Share> SharesOf(int count, int screen, int whole) {
  // Window pixel i spans screen/count screen pixels from i * screen / count, so the count is kept
  // in units of 1/count. With count 3 over screen 2, pixel 1 runs from 2 to 4. Its first is 0 and
  // the boundary is 3, so one of its two units lies in pixel 0 and its weight is 128 of 256.
  // Pixels 0 and 2 get 256.
  std::vector<Share> shares(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The pixel covers [i, i + 1) * screen / count of the screen, in
    // units of 1 / count.
    const int64_t from = int64_t{i} * screen, to = from + screen;
    const int first = static_cast<int>(from / count);
    const int64_t boundary = int64_t{first + 1} * count;
    const int64_t inFirst = std::min(to, boundary) - from;
    const int last = screen - 1;
    shares[static_cast<size_t>(i)] = Share{std::min(first, last), static_cast<int>(inFirst * whole / screen)};
  }
  return shares;
}

// `a` for `weight` / whole of it, `b` for the rest, byte by byte.
uint32_t Blend(uint32_t a, uint32_t b, int weight, int whole) {
  // Equal colours or a full weight give a, and no weight gives b, with no byte loop. Each byte,
  // alpha included, is a rounded average: 255 against 0 at weight 128 of 256 gives (32640 + 128) /
  // 256 = 128.
  if (a == b || weight >= whole) return a;
  if (weight <= 0) return b;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto ca = static_cast<int>((a >> shift) & 0xFFu), cb = static_cast<int>((b >> shift) & 0xFFu);
    out |= static_cast<uint32_t>((ca * weight + cb * (whole - weight) + whole / 2) / whole) << shift;
  }
  return out;
}

}  // namespace

void WindowPicture::Layout(int width, int height, bool holds32BitPixels, const std::array<uint32_t, 16>& colours,
                           bool wholeZoom) {
  colours_ = colours;
  columns_.clear();
  rows_.clear();
  // The largest whole zoom that fits both ways. Below 1, as without 32-bit pixels, only the last
  // branch applies.
  const int whole = std::min(width / console::kScreenWidth, height / console::kScreenHeight);
  if (whole >= 1 && holds32BitPixels && !wholeZoom) {
    int w = width, h = height;
    // The fitted size keeps the screen's shape. A window relatively taller than the screen has its
    // height cut to suit its width; otherwise its width is cut.
    if (w * console::kScreenHeight < h * console::kScreenWidth)
      h = w * console::kScreenHeight / console::kScreenWidth;
    else
      w = h * console::kScreenWidth / console::kScreenHeight;
    // (A whole zoom that fills the window is drawn as one.)
    if (w != console::kScreenWidth * whole || h != console::kScreenHeight * whole) {
      scale_ = 0;
      fitted_ = console::Rect{(width - w) / 2, (height - h) / 2, w, h};
      columns_ = SharesOf<Share>(w, console::kScreenWidth, kWhole);
      rows_ = SharesOf<Share>(h, console::kScreenHeight, kWhole);
      return;
    }
  }
  // Reached with wholeZoom, or when the fitted size is exactly a whole zoom, so that the copying
  // path draws it.
  if (whole >= 1 && holds32BitPixels) {
    scale_ = whole;
    fitted_ = console::Rect{(width - console::kScreenWidth * whole) / 2, (height - console::kScreenHeight * whole) / 2,
                            console::kScreenWidth * whole, console::kScreenHeight * whole};
    return;
  }
  // With scale_ 0 and no shares, Zoomed() is false; fitted_ still gives a centred rectangle of the
  // screen's shape.
  scale_ = 0;
  int w = width, h = height;
  if (w * console::kScreenHeight < h * console::kScreenWidth)
    h = w * console::kScreenHeight / console::kScreenWidth;
  else
    w = h * console::kScreenWidth / console::kScreenHeight;
  fitted_ = console::Rect{(width - w) / 2, (height - h) / 2, w, h};
}

console::Rect WindowPicture::Draw(const console::Rect& area, PixelRows surface) const {
  if (!columns_.empty()) {
    console::Rect drawn;
    DrawBetween(area, surface, drawn);
    return drawn;
  }
  const std::vector<uint8_t>& composed = picture_.pixels();
  // A whole zoom only. Each composed byte is a palette index masked to 16 colours and written
  // scale_ times across; the finished row is then copied to the scale_ - 1 rows below.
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

// The window pixels that `area` of the screen touches, each from the
// screen pixels it covers.
void WindowPicture::DrawBetween(const console::Rect& area, PixelRows surface, console::Rect& drawn) const {
  const std::vector<uint8_t>& composed = picture_.pixels();
  // Shares' first values never fall as the index rises, so one forward scan is enough. It also
  // takes in window pixels that blend a changed screen pixel in as their second.
  const auto span = [](const std::vector<Share>& shares, int from, int to) {
    // The window pixels whose first or second screen pixel lies in [from, to).
    int begin = 0, end = static_cast<int>(shares.size());
    while (begin < end && shares[static_cast<size_t>(begin)].first + 1 < from) ++begin;
    int last = begin;
    while (last < end && shares[static_cast<size_t>(last)].first < to) ++last;
    return std::pair{begin, last};
  };
  const auto [left, right] = span(columns_, area.x, area.x + area.w);
  const auto [top, bottom] = span(rows_, area.y, area.y + area.h);
  const auto colourAt = [&](int x, int y) {
    return colours_[composed[static_cast<size_t>(y) * console::kScreenWidth + static_cast<size_t>(x)] & 15u];
  };
  const int lastColumn = console::kScreenWidth - 1, lastRow = console::kScreenHeight - 1;
  for (int y = top; y < bottom; ++y) {
    const Share row = rows_[static_cast<size_t>(y)];
    // Clamped so that window pixels over the last screen row or column read only inside the
    // screen.
    const int y2 = std::min(row.first + 1, lastRow);
    auto* out =
        reinterpret_cast<uint32_t*>(surface.pixels + static_cast<ptrdiff_t>(fitted_.y + y) * surface.pitch) + fitted_.x;
    for (int x = left; x < right; ++x) {
      const Share column = columns_[static_cast<size_t>(x)];
      const int x2 = std::min(column.first + 1, lastColumn);
      // Two horizontal blends, one per screen row, then a vertical one. A window pixel over a
      // single screen pixel copies it, so only edges mix.
      const uint32_t upper = Blend(colourAt(column.first, row.first), colourAt(x2, row.first), column.weight, kWhole);
      const uint32_t lower = Blend(colourAt(column.first, y2), colourAt(x2, y2), column.weight, kWhole);
      out[x] = Blend(upper, lower, row.weight, kWhole);
    }
  }
  drawn = console::Rect{fitted_.x + left, fitted_.y + top, right - left, bottom - top};
}

// Takes opaque 0xAARRGGBB from the palette itself rather than colours_, which hold the surface's
// format.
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
