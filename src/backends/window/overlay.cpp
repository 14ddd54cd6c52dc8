#include "backends/window/overlay.h"

#include <algorithm>
#include <cstddef>

#include "console/glyphs.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace backends {
namespace {

// The size of one glyph pixel in window pixels.
int GlyphZoom(const console::Rect& fitted) { return fitted.w > 4 * console::kScreenWidth ? 2 : 1; }

int LineWidth(const std::string& line, int zoom) {
  int width = 0;
  for (size_t at = 0; at < line.size();) width += (console::FindGlyph(console::DecodeUtf8(line, at)).wide ? 16 : 8);
  return width * zoom;
}

struct Metrics {
  int pad, lineHeight, barHeight;
};
Metrics MetricsAt(int zoom) { return {3 * zoom, 18 * zoom, 6 * zoom}; }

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
  w = std::min(w, fitted.w);
  h = std::min(h, fitted.h);
  x = std::clamp(x, fitted.x, fitted.x + fitted.w - w);
  y = std::clamp(y, fitted.y, fitted.y + fitted.h - h);
  return {x, y, w, h};
}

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
    for (int x = r.x; x < r.x + r.w; ++x) row[x] = (row[x] >> 2) & 0x3F3F3F3Fu;
  }
}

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
    const console::GlyphEntry& glyph = console::FindGlyph(console::DecodeUtf8(line, at));
    const int width = glyph.wide ? 16 : 8;
    for (int gy = 0; gy < 16; ++gy)
      for (int gx = 0; gx < width; ++gx) {
        if ((glyph.rows[gy] & (0x8000u >> gx)) == 0) continue;
        for (int zy = 0; zy < zoom; ++zy)
          for (int zx = 0; zx < zoom; ++zx) {
            const int px = x + gx * zoom + zx, py = y + gy * zoom + zy;
            if (px >= clip.x && px < clip.x + clip.w && py >= clip.y && py < clip.y + clip.h)
              Row(surface, py)[px] = colour;
          }
      }
    x += width * zoom;
  }
}

}  // namespace

std::vector<console::Rect> OverlayBounds(const Overlay& overlay, const console::Rect& fitted) {
  std::vector<console::Rect> bounds;
  for (const OverlayBox& box : overlay.boxes) bounds.push_back(Place(box, fitted));
  return bounds;
}

void DrawOverlay(const Overlay& overlay, const console::Rect& fitted, const OverlayColours& colours,
                 PixelRows surface) {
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
      const int done = static_cast<int>(std::clamp(box.progress, 0.0, 1.0) * (bar.w - 2));
      Fill(surface, {bar.x + 1, bar.y + 1, done, bar.h - 2}, colours.bar);
    }
  }
}

console::Rect ScreenAreaUnder(const console::Rect& window, const console::Rect& fitted) {
  if (fitted.w <= 0 || fitted.h <= 0) return {};
  const int left = std::max(0, (window.x - fitted.x) * console::kScreenWidth / fitted.w - 1);
  const int top = std::max(0, (window.y - fitted.y) * console::kScreenHeight / fitted.h - 1);
  const int right =
      std::min(console::kScreenWidth, (window.x + window.w - fitted.x) * console::kScreenWidth / fitted.w + 2);
  const int bottom =
      std::min(console::kScreenHeight, (window.y + window.h - fitted.y) * console::kScreenHeight / fitted.h + 2);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace backends
