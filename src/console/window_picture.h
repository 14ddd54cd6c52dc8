// The picture in the window: the composed screen zoomed into the window's
// surface, centred on a black border. Only the rectangle that changed since
// the last frame goes to the display, so a frame stays cheap while the
// program draws, even where every pixel has to be copied by the CPU (as
// under a virtual X server).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "console/compose.h"
#include "console/screen.h"

struct SDL_Window;
struct SDL_Surface;

namespace console {

class WindowPicture {
 public:
  WindowPicture() = default;
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // Draws everything afresh, borders included. False when the window has
  // no surface to draw on at the moment.
  bool Redraw(SDL_Window* window, const Screen& screen);

  // Sends what changed since the last frame, if anything did, calling
  // `between` between the bands of a large change. False when the
  // window's surface has gone (resized) and wants a Redraw.
  bool Update(SDL_Window* window, const Screen& screen, const std::function<void()>& between);

  // Lets go of the surfaces; call before the window is destroyed.
  void Release();

 private:
  void Layout();
  Rect Draw(const Rect& area);
  void DrawShrunk();

  SDL_Surface* target_ = nullptr;  // the window's surface
  SDL_Surface* frame_ = nullptr;   // the picture at its own size, for SDL to shrink
  ComposedPicture picture_;
  std::array<uint32_t, 16> colours_{};  // the palette in the surface's pixel format
  int scale_ = 0;
  Rect fitted_{};  // where the picture lies on the surface
};

}  // namespace console
