/*
 * Builds the expected screen for window tests by running the program headlessly, and compares
 * screenshots of the real window with it. FromScreen composes a headless screen twice: once whole,
 * and once with the plane cleared so only the text layer remains. It also records the cursor cell
 * and the map colours. Unplace turns a whole-zoom screenshot back into palette indices for
 * SameScreen and SameDrawing. SameFilledScreen and SameShrunkScreen judge windows at other sizes
 * straight from their RGB pixels. The Points functions count map-coloured pixels inside a fixed
 * rectangle where the pointless reference is blank.
 */
#include "window_reference.h"

#include <algorithm>
#include <cstring>

#include "console/compose.h"
#include "console/key_script.h"
#include "console/palette.h"
#include "support/program_fixture.h"

namespace window_test {

using console::kScreenHeight;
using console::kScreenWidth;

namespace {

// Searches only the first 16 palette entries and returns the first exact RGB match, or -1 when
// none matches.
int PaletteIndex(uint8_t r, uint8_t g, uint8_t b) {
  for (int i = 0; i < 16; ++i) {
    const console::Rgb c = console::kPalette[static_cast<size_t>(i)];
    if (c.r == r && c.g == g && c.b == b) return i;
  }
  return -1;
}

Indices Widen(const std::vector<uint8_t>& composed) { return Indices(composed.begin(), composed.end()); }

// The composed buffer is reused for the second call. Clearing `plane` leaves only glyphs, so
// `text` holds 0 wherever no character is drawn. For maps = 3 the loop inserts colours 12, 10 and
// 8.
Reference FromScreen(const console::Screen& screen, int maps) {
  Reference reference;
  std::vector<uint8_t> composed;
  console::ComposeScreen(screen, false, composed);
  reference.screen = Widen(composed);
  console::Screen textOnly = screen;
  textOnly.plane.fill(0);
  console::ComposeScreen(textOnly, false, composed);
  reference.text = Widen(composed);
  reference.cursorColumn = screen.cursorColumn;
  reference.cursorRow = screen.cursorRow;
  for (int i = 1; i <= maps; ++i) reference.mapColours.insert((7 - i) * 2);
  return reference;
}

}  // namespace

namespace {

// Row-major RGB, three bytes per pixel. The caller keeps (x, y) inside the picture.
const uint8_t* PixelAt(const Picture& shot, int x, int y) {
  return &shot.rgb[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 3];
}

int ColourAt(const Picture& shot, int x, int y) {
  const uint8_t* p = PixelAt(shot, x, y);
  return PaletteIndex(p[0], p[1], p[2]);
}

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Empty when the screenshot has the window's size and is black outside
// the w x h rectangle at (left, top).
std::string BlackAround(const Picture& shot, int width, int height, int left, int top, int w, int h) {
  // The size check comes first, so the pixel loop below and the callers' later reads stay inside
  // `shot.rgb`.
  if (shot.width != width || shot.height != height)
    return "a screenshot of " + Size(shot.width, shot.height) + ", expected " + Size(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= left && x < left + w && y >= top && y < top + h;
      if (!inside && ColourAt(shot, x, y) != 0)
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of the window, around the screen, is " +
               std::to_string(ColourAt(shot, x, y)) + ", not black";
    }
  return "";
}

}  // namespace

// Taking the surroundings first also confirms the shot has the placement's size before any pixel
// is read.
std::optional<Indices> Unplace(const Picture& shot, const Placement& placement, std::string& problem) {
  const int scale = placement.scale;
  problem = BlackAround(shot, placement.width, placement.height, placement.left, placement.top, kScreenWidth * scale,
                        kScreenHeight * scale);
  if (!problem.empty()) return std::nullopt;
  Indices out(static_cast<size_t>(kScreenWidth * kScreenHeight));
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      // Each screen pixel covers a scale x scale block. At zoom 2, screen pixel (3, 1) starts at
      // window pixel (left + 6, top + 2), and the block's top-left pixel is the colour every other
      // pixel of the block must equal byte for byte.
      const int left = placement.left + x * scale, top = placement.top + y * scale;
      const uint8_t* colour = PixelAt(shot, left, top);
      // Every window pixel of a screen pixel has its colour.
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
          if (std::memcmp(PixelAt(shot, left + dx, top + dy), colour, 3) != 0) {
            problem = "window pixels (" + std::to_string(left) + ", " + std::to_string(top) + ") and (" +
                      std::to_string(left + dx) + ", " + std::to_string(top + dy) +
                      ") differ, though both show screen pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") at zoom " + std::to_string(scale);
            return std::nullopt;
          }
      out[static_cast<size_t>(y * kScreenWidth + x)] = ColourAt(shot, left, top);
    }
  return out;
}

// Fits the screen's shape inside the window. When the window is relatively taller than the screen,
// h shrinks to w * kScreenHeight / kScreenWidth; otherwise w shrinks to match h. The fitted
// rectangle is then centred.
std::string SameFilledScreen(const Picture& shot, const Reference& expected) {
  int w = shot.width, h = shot.height;
  if (w * kScreenHeight < h * kScreenWidth)
    h = w * kScreenHeight / kScreenWidth;
  else
    w = h * kScreenWidth / kScreenHeight;
  // A fitted rectangle smaller than the screen is left to SameShrunkScreen.
  if (w < kScreenWidth || h < kScreenHeight) return "the window is " + Size(shot.width, shot.height);
  const int left = (shot.width - w) / 2, top = (shot.height - h) / 2;
  std::string problem = BlackAround(shot, shot.width, shot.height, left, top, w, h);
  if (!problem.empty()) return problem;
  int checked = 0;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) {
      // The screen pixels the window pixel covers, and one more each way.
      const int sx = (x - left) * kScreenWidth / w, sy = (y - top) * kScreenHeight / h;
      // A window pixel is judged only when its screen pixel and all eight neighbours share one
      // colour and none lies under the cursor, so blended edges are skipped.
      const int expectedColour = expected.At(sx, sy);
      bool uniform = true;
      for (int ny = std::max(0, sy - 1); ny <= std::min(kScreenHeight - 1, sy + 1); ++ny)
        for (int nx = std::max(0, sx - 1); nx <= std::min(kScreenWidth - 1, sx + 1); ++nx)
          uniform = uniform && expected.At(nx, ny) == expectedColour && !expected.UnderCursor(nx, ny);
      if (!uniform) continue;
      ++checked;
      const int got = ColourAt(shot, x, y);
      if (got != expectedColour) return Describe(x, y, got, expectedColour);
    }
  // If skipping edges left fewer than half the fitted pixels checked, the comparison counts as too
  // weak and fails.
  if (checked < w * h / 2) return "only " + std::to_string(checked) + " pixels away from an edge";
  return "";
}

std::string SameShrunkScreen(const Picture& shot, const Shrunk& placement, const Reference& expected) {
  const Shrunk& p = placement;
  // The rectangle's edges may round either way.
  std::string problem =
      BlackAround(shot, p.width, p.height, p.left - 1, p.top - 1, p.shownWidth + 2, p.shownHeight + 2);
  if (!problem.empty()) return problem;
  // Shrinking keeps one screen pixel of a few, the nearest.
  int litShown = 0, litScreen = 0;
  for (int y = p.top; y < p.top + p.shownHeight; ++y)
    for (int x = p.left; x < p.left + p.shownWidth; ++x) {
      const int got = ColourAt(shot, x, y);
      // Maps the shown pixel back to the screen pixel it stands for. Any colour found in that
      // pixel's 3x3 neighbourhood passes, as does any pixel near the cursor.
      const int sx = (x - p.left) * kScreenWidth / p.shownWidth, sy = (y - p.top) * kScreenHeight / p.shownHeight;
      bool near = false, nearCursor = false;
      for (int ny = std::max(0, sy - 1); ny <= std::min(kScreenHeight - 1, sy + 1); ++ny)
        for (int nx = std::max(0, sx - 1); nx <= std::min(kScreenWidth - 1, sx + 1); ++nx) {
          near = near || expected.At(nx, ny) == got;
          nearCursor = nearCursor || expected.UnderCursor(nx, ny);
        }
      if (!near && !nearCursor)
        return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " + std::to_string(got) +
               ", which the screen has nowhere near (" + std::to_string(sx) + ", " + std::to_string(sy) + ")";
      litShown += got != 0;
    }
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) litScreen += expected.At(x, y) != 0;
  // The fraction of screen pixels the shrunk picture can keep. At half width and half height, kept
  // is 0.25, so a screen with 10000 lit pixels needs at least 0.4 * 0.25 * 10000 = 1000 lit shown
  // pixels.
  const double kept = static_cast<double>(p.shownWidth) * p.shownHeight / (kScreenWidth * kScreenHeight);
  if (litShown < 0.4 * kept * litScreen)
    return "only " + std::to_string(litShown) + " lit pixels of the screen's " + std::to_string(litScreen) + " show";
  return "";
}

Picture ToPicture(const Indices& indices) {
  Picture picture{kScreenWidth, kScreenHeight, std::vector<uint8_t>(indices.size() * 3)};
  for (size_t i = 0; i < indices.size(); ++i) {
    const console::Rgb c = indices[i] < 0 ? console::Rgb{0x40, 0x20, 0x00} : console::PaletteColour(indices[i]);
    picture.rgb[i * 3] = c.r;
    picture.rgb[i * 3 + 1] = c.g;
    picture.rgb[i * 3 + 2] = c.b;
  }
  return picture;
}

// True only in the bottom two pixel rows of the cursor's cell. The column is found by integer
// division of x by the cell width.
bool Reference::UnderCursor(int x, int y) const {
  return x / console::kCellWidth == cursorColumn && y >= cursorRow * console::kCellHeight + console::kCellHeight - 2 &&
         y < (cursorRow + 1) * console::kCellHeight;
}

Reference HeadlessAfter(const std::string& keys, int64_t points) {
  const ProgramRun run(keys, points);
  // The count passed as maps comes from run.G().K.
  return FromScreen(run.screen(), static_cast<int>(run.G().K));
}

Reference HeadlessAfterIn(console::Language language, const std::string& keys) {
  auto script = console::ParseKeyScript(keys);
  // Runs with no limit on points, like HeadlessAfter's default.
  auto headless = std::make_unique<backends::HeadlessConsole>(std::move(*script), INT64_MAX);
  headless->ShowIn(language);
  const ProgramRun run(std::move(headless));
  return FromScreen(run.screen(), static_cast<int>(run.G().K));
}

// The text and cursor come from a run stopped after one point. The plane is swapped for the one
// from a separate run that only reaches the prompt, so the reference holds no points.
Reference DrawingAfter(const std::string& keys, const std::string& prompt) {
  const ProgramRun drawing(keys, 1);
  console::Screen screen = drawing.screen();
  screen.plane = ProgramRun(prompt).screen().plane;
  return FromScreen(screen, static_cast<int>(drawing.G().K));
}

std::string Describe(int x, int y, int got, int expected) {
  return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is colour " + std::to_string(got) +
         ", expected " + std::to_string(expected);
}

// Compares every pixel outside the input cursor; `allowed(x, y, got)` lets
// a differing pixel pass.
template <class Allowed>
std::string Differences(const Indices& window, const Reference& reference, Allowed allowed) {
  // Only the first difference is described; the rest are only counted.
  int wrong = 0;
  std::string first;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const int got = window[static_cast<size_t>(y * kScreenWidth + x)];
      // Pixels under the cursor are never compared, because only the window draws it.
      if (reference.UnderCursor(x, y) || got == reference.At(x, y) || allowed(x, y, got)) continue;
      if (wrong++ == 0) first = Describe(x, y, got, reference.At(x, y));
    }
  return wrong == 0 ? "" : std::to_string(wrong) + " pixels differ; first: " + first;
}

std::string SameScreen(const Indices& window, const Reference& reference) {
  return Differences(window, reference, [](int, int, int) { return false; });
}

std::string SameDrawing(const Indices& window, const Reference& reference) {
  // Points may lie anywhere on the plane where no text covers it.
  return Differences(window, reference, [&](int x, int y, int got) {
    // A point may stand only where the reference has no glyph and the row lies on the plane, and
    // only in one of the maps' colours.
    const bool mayBePoint = reference.TextAt(x, y) == 0 && y < console::kPlaneHeight;
    return mayBePoint && reference.mapColours.count(got) != 0;
  });
}

// Scans the fixed rectangle x 181 to 638, y 51 to 398, counting only pixels that are blank in the
// pointless reference.
int PointsInDrawingArea(const Indices& window, const Reference& pointless, int colour) {
  int count = 0;
  for (int y = 51; y < 399; ++y)
    for (int x = 181; x < 639; ++x)
      count += window[static_cast<size_t>(y * kScreenWidth + x)] == colour && pointless.At(x, y) == 0;
  return count;
}

// Each point widens the box to three pixels past it on every side. With no points the box keeps
// its inverted defaults, so Holds is false everywhere and PointsOutside then counts every point.
Box PointsBox(const Reference& drawn, const Reference& pointless) {
  Box box;
  for (int y = 51; y < 399; ++y)
    for (int x = 181; x < 639; ++x)
      if (pointless.At(x, y) == 0 && drawn.mapColours.count(drawn.At(x, y)) != 0) {
        box.left = std::min(box.left, x - 3);
        box.right = std::max(box.right, x + 3);
        box.top = std::min(box.top, y - 3);
        box.bottom = std::max(box.bottom, y + 3);
      }
  return box;
}

// A window pixel counts when it is outside the box, blank in the reference, and in one of the
// maps' colours.
int PointsOutside(const Indices& window, const Reference& pointless, const Box& box) {
  int count = 0;
  for (int y = 51; y < 399; ++y)
    for (int x = 181; x < 639; ++x)
      count += !box.Holds(x, y) && pointless.At(x, y) == 0 &&
               pointless.mapColours.count(window[static_cast<size_t>(y * kScreenWidth + x)]) != 0;
  return count;
}

}  // namespace window_test
