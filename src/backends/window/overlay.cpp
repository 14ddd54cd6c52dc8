/*
 * Paints an Overlay over a screen drawn zoomed into the window rectangle `fitted`, and reports
 * where that paint lies. A screen point maps to the window as offset plus x * fitted.w /
 * kScreenWidth (likewise for y). OverlayBounds and DrawOverlay share Place, WalkLine,
 * LineThickness and HandleHalf, so the rectangles one reports cover what the other paints. Boxes
 * are clamped inside `fitted`, while lines and handles are clipped to the shape clip.
 * ScreenAreaUnder maps a window rectangle back to the screen pixels that must be drawn again
 * beneath it.
 */
#include "backends/window/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "console/glyphs.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace backends {
namespace {

// The size of one glyph pixel in window pixels.
int GlyphZoom(const console::Rect& fitted) { return fitted.w > 4 * console::kScreenWidth ? 2 : 1; }

// DecodeUtf8 advances `at` past each character; a narrow glyph counts 8 pixels and a wide one 16,
// times zoom, so "ab" at zoom 2 is 32.
int LineWidth(const std::string& line, int zoom) {
  int width = 0;
  for (size_t at = 0; at < line.size();) width += (console::FindGlyph(console::DecodeUtf8(line, at)).wide ? 16 : 8);
  return width * zoom;
}

struct Metrics {
  int pad, lineHeight, barHeight;
};
// At zoom 2 this gives a pad of 6, lines of 36 and a bar 12 high.
Metrics MetricsAt(int zoom) { return {3 * zoom, 18 * zoom, 6 * zoom}; }

// The width is the widest line plus a pad on each side, and the height is the lines plus two pads.
// For two lines of ten narrow glyphs at zoom 1 that is 86 by 42. A progress bar widens the box to
// at least half of `fitted` and adds its height and one more pad.
console::Rect Place(const OverlayBox& box, const console::Rect& fitted) {
  const int zoom = GlyphZoom(fitted);
  const Metrics m = MetricsAt(zoom);
  int w = 0;
  for (const std::string& line : box.lines) w = std::max(w, LineWidth(line, zoom));
  w += 2 * m.pad;
  int h = static_cast<int>(box.lines.size()) * m.lineHeight + 2 * m.pad;
  if (box.progress >= 0) {
    w = std::max(w, fitted.w / 2);
    h += m.barHeight + m.pad;
  }
  // The anchor's edges are mapped one by one, so its centre lies halfway between its window edges
  // even when the zoom is fractional.
  const auto wx = [&](int x) { return fitted.x + x * fitted.w / console::kScreenWidth; };
  const auto wy = [&](int y) { return fitted.y + y * fitted.h / console::kScreenHeight; };
  const console::Rect& a = box.anchor;
  const int centreX = (wx(a.x) + wx(a.x + a.w)) / 2, centreY = (wy(a.y) + wy(a.y + a.h)) / 2;
  int x = centreX - w / 2, y = centreY - h / 2;
  switch (box.place) {
    case OverlayBox::kAbove: y = wy(a.y) - h; break;
    case OverlayBox::kBelow: y = wy(a.y + a.h); break;
    case OverlayBox::kRightOf: x = wx(a.x + a.w); break;
    case OverlayBox::kCentred: break;
  }
  // Shrinking first keeps each clamp's upper bound at or above its lower one, which std::clamp
  // requires.
  w = std::min(w, fitted.w);
  h = std::min(h, fitted.h);
  x = std::clamp(x, fitted.x, fitted.x + fitted.w - w);
  y = std::clamp(y, fitted.y, fitted.y + fitted.h - h);
  return {x, y, w, h};
}

// The pitch counts bytes per row, so the offset is taken in bytes before the row is read as 32-bit
// pixels; the cast to ptrdiff_t makes the multiplication happen in that wider type.
uint32_t* Row(PixelRows surface, int y) {
  return reinterpret_cast<uint32_t*>(surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

void Fill(PixelRows surface, const console::Rect& r, uint32_t colour) {
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(Row(surface, y) + r.x, r.w, colour);
}

// A quarter of the light of what lies under the box, so that the screen
// still shows through but the words stand out.
void Darken(PixelRows surface, const console::Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint32_t* row = Row(surface, y);
    // Shifting moves each channel's low bits into the channel below; the mask drops them, so
    // 0x00FF8040 becomes 0x003F2010.
    for (int x = r.x; x < r.x + r.w; ++x) row[x] = (row[x] >> 2) & 0x3F3F3F3Fu;
  }
}

// The border is one pixel wide and lies just inside r.
void Frame(PixelRows surface, const console::Rect& r, uint32_t colour) {
  Fill(surface, {r.x, r.y, r.w, 1}, colour);
  Fill(surface, {r.x, r.y + r.h - 1, r.w, 1}, colour);
  Fill(surface, {r.x, r.y, 1, r.h}, colour);
  Fill(surface, {r.x + r.w - 1, r.y, 1, r.h}, colour);
}

// Writes `line` from (x, y), clipped to `clip`.
void Write(PixelRows surface, const std::string& line, int x, int y, int zoom, uint32_t colour,
           const console::Rect& clip) {
  for (size_t at = 0; at < line.size();) {
    const console::GlyphEntry glyph = console::FindGlyph(console::DecodeUtf8(line, at));
    const int width = glyph.wide ? 16 : 8;
    for (int gy = 0; gy < 16; ++gy)
      for (int gx = 0; gx < width; ++gx) {
        // Glyph rows keep their leftmost pixel in the top bit of 16, so narrow glyphs use only the
        // first 8 bits.
        if ((glyph.rows[gy] & (0x8000u >> gx)) == 0) continue;
        for (int zy = 0; zy < zoom; ++zy)
          for (int zx = 0; zx < zoom; ++zx) {
            // Each set glyph bit becomes a zoom by zoom block, and each of its pixels is tested
            // against the clip on its own.
            const int px = x + gx * zoom + zx, py = y + gy * zoom + zy;
            if (px >= clip.x && px < clip.x + clip.w && py >= clip.y && py < clip.y + clip.h)
              Row(surface, py)[px] = colour;
          }
      }
    x += width * zoom;
  }
}

// --- Lines and handles ---

struct WindowPoint {
  double x, y;
};

// This is the same mapping as Place's wx and wy, but in doubles, so fractional points keep their
// position between window pixels.
WindowPoint ToWindow(const console::Rect& fitted, double x, double y) {
  return {fitted.x + x * fitted.w / console::kScreenWidth, fitted.y + y * fitted.h / console::kScreenHeight};
}

// Window pixels a line's pixel square spans, and a handle's half side.
int LineThickness(const console::Rect& fitted, bool bold) {
  // Lines are one pixel thick until `fitted` is twice the screen's width; at 2560 wide a thin line
  // is 2 pixels and a bold one 4.
  const int thin = std::max(1, fitted.w / (2 * console::kScreenWidth));
  return bold ? 2 * thin : thin;
}
// At 2560 wide the half side is 6, so a handle is a 13-pixel square.
int HandleHalf(const console::Rect& fitted) { return 2 + fitted.w / console::kScreenWidth; }

console::Rect Intersect(const console::Rect& a, const console::Rect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  // When the rectangles do not meet, the width or height comes out as zero, never negative.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Where shapes may go in window pixels: the clip, inside the picture.
console::Rect ShapeArea(const Overlay& overlay, const console::Rect& fitted) {
  const WindowPoint from = ToWindow(fitted, overlay.shapeClip.x, overlay.shapeClip.y);
  const WindowPoint to =
      ToWindow(fitted, overlay.shapeClip.x + overlay.shapeClip.w, overlay.shapeClip.y + overlay.shapeClip.h);
  const console::Rect clip{static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x - from.x),
                           static_cast<int>(to.y - from.y)};
  return Intersect(clip, fitted);
}

// A line is drawn and bounded in pieces this long (window pixels).
constexpr double kPieceLength = 24;

template <class Square>
void WalkLine(const OverlayLine& line, const console::Rect& fitted, Square square) {
  const WindowPoint a = ToWindow(fitted, line.x0, line.y0), b = ToWindow(fitted, line.x1, line.y1);
  // Lines that run far off the screen (a map blown up) are not walked pixel by pixel.
  const double reach = 4.0 * (fitted.w + fitted.h);
  if (std::fabs(a.x) > reach || std::fabs(a.y) > reach || std::fabs(b.x) > reach || std::fabs(b.y) > reach) return;
  // The step count is the longer span in window pixels, so neighbouring squares touch. Both ends
  // are plotted, and a line of zero length still plots one square. For example, (0, 0) to (10.5,
  // 3) takes 11 steps.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))));
  for (int n = 0; n <= steps; ++n) {
    const double t = static_cast<double>(n) / steps;
    square(static_cast<int>(std::floor(a.x + (b.x - a.x) * t)), static_cast<int>(std::floor(a.y + (b.y - a.y) * t)), n);
  }
}

}  // namespace

std::vector<console::Rect> OverlayBounds(const Overlay& overlay, const console::Rect& fitted) {
  std::vector<console::Rect> bounds;
  for (const OverlayBox& box : overlay.boxes) bounds.push_back(Place(box, fitted));
  const console::Rect area = ShapeArea(overlay, fitted);
  // With no shape area, every line and handle would be clipped away, so only the boxes are
  // reported.
  if (area.Empty()) return bounds;
  const auto add = [&](const console::Rect& r) {
    const console::Rect kept = Intersect(r, area);
    if (!kept.Empty()) bounds.push_back(kept);
  };
  for (const OverlayLine& line : overlay.lines) {
    const int t = LineThickness(fitted, line.bold);
    int left = 0, top = 0, right = 0, bottom = 0;
    WalkLine(line, fitted, [&](int x, int y, int n) {
      // Every 24 steps the current piece is closed and a new one starts at this square. A 60-step
      // line thus gives pieces for steps 0–23, 24–47 and 48–60, the last one added after the walk.
      if (n % static_cast<int>(kPieceLength) == 0) {
        if (n > 0) add({left, top, right - left, bottom - top});
        left = x, top = y, right = x + t, bottom = y + t;
      }
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + t), bottom = std::max(bottom, y + t);
    });
    add({left, top, right - left, bottom - top});
  }
  const int half = HandleHalf(fitted);
  for (const OverlayHandle& handle : overlay.handles) {
    const WindowPoint at = ToWindow(fitted, handle.x, handle.y);
    add({static_cast<int>(at.x) - half, static_cast<int>(at.y) - half, 2 * half + 1, 2 * half + 1});
  }
  return bounds;
}

void DrawOverlay(const Overlay& overlay, const console::Rect& fitted, const OverlayColours& colours,
                 PixelRows surface) {
  const console::Rect area = ShapeArea(overlay, fitted);
  const auto plot = [&](const console::Rect& r, uint32_t colour) {
    const console::Rect kept = Intersect(r, area);
    if (!kept.Empty()) Fill(surface, kept, colour);
  };
  for (const OverlayLine& line : overlay.lines) {
    const int t = LineThickness(fitted, line.bold);
    // The mask makes any int pick one of the 16 entries; 17 picks entry 1.
    const uint32_t colour = colours.palette[static_cast<size_t>(line.colour) & 15u];
    WalkLine(line, fitted, [&](int x, int y, int) { plot({x, y, t, t}, colour); });
  }
  const int half = HandleHalf(fitted);
  for (const OverlayHandle& handle : overlay.handles) {
    const WindowPoint at = ToWindow(fitted, handle.x, handle.y);
    const console::Rect square{static_cast<int>(at.x) - half, static_cast<int>(at.y) - half, 2 * half + 1,
                               2 * half + 1};
    const uint32_t colour = colours.palette[static_cast<size_t>(handle.colour) & 15u];
    plot(square, colour);
    // An unfilled handle has its inside painted in palette entry 0, which leaves a one-pixel
    // outline.
    if (!handle.filled) plot({square.x + 1, square.y + 1, square.w - 2, square.h - 2}, colours.palette[0]);
  }
  const int zoom = GlyphZoom(fitted);
  const Metrics m = MetricsAt(zoom);
  for (const OverlayBox& box : overlay.boxes) {
    const console::Rect r = Place(box, fitted);
    if (r.Empty()) continue;
    Darken(surface, r);
    Frame(surface, r, colours.edge);
    int y = r.y + m.pad;
    for (const std::string& line : box.lines) {
      // Glyphs are 16 pixels high in lines of 18: the gap goes above.
      Write(surface, line, r.x + m.pad, y + zoom, zoom, colours.text, r);
      y += m.lineHeight;
    }
    if (box.progress >= 0) {
      const console::Rect bar{r.x + m.pad, y, r.w - 2 * m.pad, m.barHeight};
      Frame(surface, bar, colours.edge);
      // The fill spans the bar's inside, which is two pixels narrower than the bar; with a bar 322
      // wide and progress 0.5 it fills 160.
      const int done = static_cast<int>(std::clamp(box.progress, 0.0, 1.0) * (bar.w - 2));
      Fill(surface, {bar.x + 1, bar.y + 1, done, bar.h - 2}, colours.bar);
    }
  }
}

console::Rect ScreenAreaUnder(const console::Rect& window, const console::Rect& fitted) {
  // An empty `fitted` returns an empty area before the divisions below, which would divide by
  // zero.
  if (fitted.w <= 0 || fitted.h <= 0) return {};
  // Edges map back by integer division, then widen by one pixel on the top and left and by two on
  // the right and bottom. With `fitted` 1600 wide and a window x span of 100 to 110, the screen x
  // span is 39 to 46.
  const int left = std::max(0, (window.x - fitted.x) * console::kScreenWidth / fitted.w - 1);
  const int top = std::max(0, (window.y - fitted.y) * console::kScreenHeight / fitted.h - 1);
  const int right =
      std::min(console::kScreenWidth, (window.x + window.w - fitted.x) * console::kScreenWidth / fitted.w + 2);
  const int bottom =
      std::min(console::kScreenHeight, (window.y + window.h - fitted.y) * console::kScreenHeight / fitted.h + 2);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace backends
