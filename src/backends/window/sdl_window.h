// The window itself, through SDL2: opening it, its events in the window
// back end's own terms, its title, full screen, and putting the composed
// picture on its surface. sdl_window.cpp is the one file that includes
// SDL; everything that decides what to do lives elsewhere.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/window/overlay.h"
#include "backends/window/window_keys.h"
#include "backends/window/window_picture.h"
#include "console/screen.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace backends {

// The window's title while it tells nothing.
constexpr const char* kWindowTitle = "ifsdraw";

// Thrown by the constructor when no window can be opened because there is
// no display to open it on.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An event of the window, in the terms the back end needs.
struct WindowEvent {
  enum Kind {
    kOther,
    kClosed,           // the user closed the window
    kNeedsRedraw,      // exposed, resized, restored: draw it afresh
    kText,             // text typed (`text`, UTF-8)
    kKey,              // a key went down (`press`)
    kDropped,          // a file (its path in `text`) or a text was dropped on the window
    kPointerMoved,     // the pointer moved to (x, y); `held`: with the left button down
    kPointerPressed,   // the left button went down at (x, y), `clicks` in a row
    kPointerReleased,  // the left button went up
    kPointerLeft,      // the pointer left the window
    kWheel,            // the wheel turned `clicks` notches (away from the user: more than 0) at (x, y)
  } kind = kOther;
  KeyPress press;
  int x = 0, y = 0;  // window pixels
  int clicks = 0;
  bool held = false;
  bool shift = false;  // Shift was down
  std::string text;
};

class SdlWindow {
 public:
  SdlWindow(int scale, bool fullscreen, bool wholeZoom);
  // Opens the window at `scale` times the screen's size, or less if the
  // display is smaller: with `wholeZoom`, a smaller whole zoom; otherwise
  // the largest size the display has room for, which the screen fills.
  // Throws NoDisplay without a display, runtime_error when the window
  // cannot be opened.
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  // Opens the window at `scale` times the screen's size, or less if the
  // display is smaller. Throws NoDisplay without a display, runtime_error
  // when the window cannot be opened.

  double RefreshInterval() const { return refreshInterval_; }
  // The display's refresh interval in seconds (1/60 if it does not say).

  bool WaitEvent(int timeoutMs, WindowEvent& event);
  void PumpEvents();
  bool TakeEvent(WindowEvent& event);
  // Events: WaitEvent sleeps up to `timeoutMs` for one; PumpEvents gathers
  // what has arrived, for TakeEvent to hand out one by one.

  void SetTitle(const std::string& title);
  // Sets the title (UTF-8) where window managers look for it.

  void ToggleFullscreen();

  bool Redraw(const console::Screen& screen);
  // Draws the whole screen afresh, borders included. False when the window
  // has no surface to draw on at the moment.

  bool Update(const console::Screen& screen, const std::function<void()>& betweenBands);
  // Sends what changed since the last frame, if anything did; a large
  // change goes in bands, with `betweenBands` called between them. False
  // when the window's surface has gone (resized) and wants a Redraw.

  const console::Rect& Fitted() const { return picture_.Fitted(); }
  // Where the screen lies on the window, in window pixels.

  void SetOverlay(const Overlay& overlay);
  // What the window draws over the screen from the next Redraw or Update
  // on (see overlay.h); the screen itself is not touched.

 private:
  console::Rect DrawPicture(const console::Rect& area);
  bool Touches(const console::Rect& drawn) const;
  void RepaintOverlay(std::vector<SDL_Rect>& sent);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window's, where the picture goes
  SDL_Surface* frame_ = nullptr;    // the picture at its own size, for SDL to shrink or convert
  WindowPicture picture_;
  // The overlay, where it was last drawn in window pixels, and whether it
  // changed since.
  Overlay overlay_;
  OverlayColours overlayColours_;
  std::vector<console::Rect> overlayShown_;
  bool overlayStale_ = false;
  bool wholeZoom_ = false;  // the screen only at whole-number zooms (--scale N)
  double refreshInterval_ = 1.0 / 60;
  bool coveringDisplay_ = false;  // full screen made by hand, without a window manager
  console::Rect windowedArea_{};  // where the window was before that
};

}  // namespace backends
