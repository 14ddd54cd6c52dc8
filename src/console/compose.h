// Turns the screen model into the picture a user sees: the pixel plane with
// the text drawn over it (only a glyph's set pixels cover the graphics).
// Every back end presents the screen through these, so that all of them
// show the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace console {

// kScreenWidth x kScreenHeight palette indices, row by row. The input
// cursor is drawn when `withCursor` is set and the cursor is visible.
void ComposeScreen(const Screen& screen, bool withCursor, std::vector<uint8_t>& out);

// A rectangle of picture pixels; empty when w or h is 0.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// The smallest rectangle that holds every pixel in which two composed
// pictures differ: empty when they are alike, the whole picture when
// `before` is not a composed picture (nothing shown yet).
Rect ChangedArea(const std::vector<uint8_t>& now, const std::vector<uint8_t>& before);

// The picture a back end presents, with the one it presented last, so that
// only what changed needs to go to the display. A frame: Compose, send
// Changed() (or everything) from pixels(), then MarkShown.
class ComposedPicture {
 public:
  // Composes the screen as the user sees it, input cursor included.
  void Compose(const Screen& screen) { ComposeScreen(screen, true, composed_); }

  // Where the composed picture differs from the one last marked shown.
  Rect Changed() const { return ChangedArea(composed_, shown_); }

  // The composed picture: kScreenWidth x kScreenHeight palette indices,
  // row by row (see palette.h for their colours).
  const std::vector<uint8_t>& pixels() const { return composed_; }

  // The composed picture is now what the display shows.
  void MarkShown() { composed_.swap(shown_); }

  // The picture last marked shown (empty before the first).
  const std::vector<uint8_t>& shown() const { return shown_; }

 private:
  std::vector<uint8_t> composed_;
  std::vector<uint8_t> shown_;
};

}  // namespace console
