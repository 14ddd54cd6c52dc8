#include "backends/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/window/x11_workarounds.h"
#include "console/palette.h"

namespace backends {
namespace {

constexpr int kBandRows = console::kScreenHeight / 4;  // screen rows sent to the display at once

SDL_Rect ToSdl(const console::Rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

// Xlib's view of the window, when it is an X11 window; defined at the end
// of the file.
struct X11Window {
  Display* display = nullptr;
  unsigned long window = 0;
};
X11Window X11WindowOf(SDL_Window* window);

WindowKey KeyOf(const SDL_Keysym& keysym) {
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
  if (ctrl) {
    // Ctrl+arrows look at the picture from elsewhere: the view moves the
    // other way round.
    if (shift) switch (keysym.sym) {
        case SDLK_RIGHT: return WindowKey::kMoveMapRight;
        case SDLK_LEFT: return WindowKey::kMoveMapLeft;
        case SDLK_UP: return WindowKey::kMoveMapUp;
        case SDLK_DOWN: return WindowKey::kMoveMapDown;
        case SDLK_PERIOD:
        case SDLK_GREATER: return WindowKey::kGrow;
        case SDLK_COMMA:
        case SDLK_LESS: return WindowKey::kShrink;
        case SDLK_u: return WindowKey::kWeightDown;
        default: break;
      }
    switch (keysym.sym) {
      case SDLK_m: return WindowKey::kToggleMaps;
      case SDLK_RIGHTBRACKET: return WindowKey::kNextMap;
      case SDLK_LEFTBRACKET: return WindowKey::kPreviousMap;
      case SDLK_PERIOD: return WindowKey::kTurnClockwise;
      case SDLK_COMMA: return WindowKey::kTurnCounterClockwise;
      case SDLK_d: return WindowKey::kAddCopy;
      case SDLK_DELETE: return WindowKey::kRemoveMap;
      case SDLK_u: return WindowKey::kWeightUp;
      case SDLK_g: return WindowKey::kWeightsEven;
      case SDLK_b: return WindowKey::kWeightsByArea;
      case SDLK_z: return shift ? WindowKey::kRedo : WindowKey::kUndo;
      case SDLK_y: return WindowKey::kRedo;
      case SDLK_f: return WindowKey::kFit;
      case SDLK_EQUALS:
      case SDLK_PLUS:
      case SDLK_KP_PLUS: return WindowKey::kZoomIn;
      case SDLK_MINUS:
      case SDLK_KP_MINUS: return WindowKey::kZoomOut;
      case SDLK_RIGHT: return WindowKey::kPanRight;
      case SDLK_LEFT: return WindowKey::kPanLeft;
      case SDLK_UP: return WindowKey::kPanUp;
      case SDLK_DOWN: return WindowKey::kPanDown;
      default: break;
    }
  }
  if (keysym.sym == SDLK_TAB) return shift ? WindowKey::kBackTab : WindowKey::kTab;
  if (keysym.sym >= SDLK_F1 && keysym.sym <= SDLK_F12) return WindowFunctionKey(keysym.sym - SDLK_F1 + 1);
  switch (keysym.sym) {
    case SDLK_q: return ctrl ? WindowKey::kCtrlQ : WindowKey::kOther;
    case SDLK_s: return ctrl ? WindowKey::kCtrlS : WindowKey::kOther;
    case SDLK_p: return ctrl ? WindowKey::kCtrlP : WindowKey::kOther;
    case SDLK_l: return ctrl ? WindowKey::kCtrlL : WindowKey::kOther;
    case SDLK_h: return ctrl ? WindowKey::kCtrlH : WindowKey::kOther;
    case SDLK_e: return ctrl ? WindowKey::kCtrlE : WindowKey::kOther;
    case SDLK_r: return ctrl ? WindowKey::kCtrlR : WindowKey::kOther;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return WindowKey::kReturn;
    case SDLK_BACKSPACE: return WindowKey::kBackspace;
    case SDLK_RIGHT: return WindowKey::kRight;
    case SDLK_LEFT: return WindowKey::kLeft;
    case SDLK_UP: return WindowKey::kUp;
    case SDLK_DOWN: return WindowKey::kDown;
    case SDLK_ESCAPE: return WindowKey::kEscape;
    default: return WindowKey::kOther;
  }
}

// SDL hands a dropped file's name over to the caller, who frees it.
WindowEvent Translate(SDL_Event& sdl) {
  WindowEvent event;
  switch (sdl.type) {
    case SDL_QUIT: event.kind = WindowEvent::kClosed; break;
    case SDL_WINDOWEVENT:
      event.kind = sdl.window.event == SDL_WINDOWEVENT_CLOSE   ? WindowEvent::kClosed
                   : sdl.window.event == SDL_WINDOWEVENT_LEAVE ? WindowEvent::kPointerLeft
                                                               : WindowEvent::kNeedsRedraw;
      break;
    case SDL_TEXTINPUT:
      event.kind = WindowEvent::kText;
      event.text = sdl.text.text;
      break;
    case SDL_KEYDOWN:
      event.kind = WindowEvent::kKey;
      event.press = KeyPress{KeyOf(sdl.key.keysym), sdl.key.repeat != 0, sdl.key.timestamp};
      break;
    case SDL_MOUSEMOTION:
      event.kind = WindowEvent::kPointerMoved;
      event.x = sdl.motion.x, event.y = sdl.motion.y;
      event.held = (sdl.motion.state & SDL_BUTTON_LMASK) != 0;
      event.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (sdl.button.button != SDL_BUTTON_LEFT) break;
      event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::kPointerPressed : WindowEvent::kPointerReleased;
      event.x = sdl.button.x, event.y = sdl.button.y;
      event.clicks = sdl.button.clicks;
      event.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
      break;
    case SDL_MOUSEWHEEL:
      event.kind = WindowEvent::kWheel;
      SDL_GetMouseState(&event.x, &event.y);
      event.clicks = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      if (sdl.drop.file != nullptr) {
        event.kind = WindowEvent::kDropped;
        event.text = sdl.drop.file;
        SDL_free(sdl.drop.file);
      }
      break;
    default: break;
  }
  return event;
}

}  // namespace

// --- Opening the window ---

SdlWindow::SdlWindow(int scale, bool fullscreen, bool wholeZoom) : wholeZoom_(wholeZoom) {
  // SDL falls back to drivers that draw nowhere; without a display and
  // without a driver asked for by name, there is no window to open.
  const char* askedDriver = SDL_getenv("SDL_VIDEODRIVER");
  if (askedDriver == nullptr && SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
    throw NoDisplay("DISPLAY is not set");
  TolerateLateWakeups();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (askedDriver == nullptr && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    throw NoDisplay("the display could not be opened");
  }
  // On X11 the window's pixels go straight to the server (shared memory
  // where it can), rectangle by rectangle; the default would send every
  // frame whole through an OpenGL texture.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  scale = std::max(1, scale);
  int width = console::kScreenWidth * scale, height = console::kScreenHeight * scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (width > usable.w || height > usable.h)) {
    if (wholeZoom) {
      while (scale > 1 && (console::kScreenWidth * scale > usable.w || console::kScreenHeight * scale > usable.h))
        --scale;
      width = console::kScreenWidth * scale, height = console::kScreenHeight * scale;
    } else {
      // As large as the display has room for, the screen's shape kept.
      const double fit = std::min(static_cast<double>(usable.w) / console::kScreenWidth,
                                  static_cast<double>(usable.h) / console::kScreenHeight);
      // (Never below the window's least size, however small the display.)
      width = std::max(console::kScreenWidth / 2,
                       std::min(usable.w, static_cast<int>(std::lround(console::kScreenWidth * fit))));
      height = std::max(console::kScreenHeight / 2,
                        std::min(usable.h, static_cast<int>(std::lround(console::kScreenHeight * fit))));
    }
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 240)
    refreshInterval_ = 1.0 / mode.refresh_rate;

  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    const std::string error = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("cannot open the window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, console::kScreenWidth / 2, console::kScreenHeight / 2);
  if (fullscreen) ToggleFullscreen();
  SDL_StartTextInput();
  // Files and texts dropped on the window (a picture, a link) come as
  // events: asked for, whatever the default of the SDL at hand.
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
}

SdlWindow::~SdlWindow() {
  if (frame_ != nullptr) SDL_FreeSurface(frame_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

// --- Events ---

bool SdlWindow::WaitEvent(int timeoutMs, WindowEvent& event) {
  SDL_Event sdl;
  if (SDL_WaitEventTimeout(&sdl, timeoutMs) == 0) return false;
  event = Translate(sdl);
  return true;
}

void SdlWindow::PumpEvents() { SDL_PumpEvents(); }

bool SdlWindow::TakeEvent(WindowEvent& event) {
  SDL_Event sdl;
  if (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) return false;
  event = Translate(sdl);
  return true;
}

// --- Title ---

// SDL writes a title in the locale's encoding into WM_NAME only, which a
// window manager shows as mojibake or not at all; under X the title goes
// in as UTF-8 where window managers read it.
void SdlWindow::SetTitle(const std::string& title) {
  const X11Window x11 = X11WindowOf(window_);
  if (x11.display != nullptr)
    SetUtf8Title(x11.display, x11.window, title);
  else
    SDL_SetWindowTitle(window_, title.c_str());
}

// --- Full screen ---

void SdlWindow::ToggleFullscreen() {
  if (coveringDisplay_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedArea_.w, windowedArea_.h);
    SDL_SetWindowPosition(window_, windowedArea_.x, windowedArea_.y);
    coveringDisplay_ = false;
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  const X11Window x11 = X11WindowOf(window_);
  if (full || x11.display == nullptr || WindowManagerAnnounced(x11.display)) {
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Under X without a window manager a request for full screen goes
  // unanswered, though SDL would draw for the display's size all the same:
  // the window covers the display itself instead.
  SDL_Rect display;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
  SDL_GetWindowPosition(window_, &windowedArea_.x, &windowedArea_.y);
  SDL_GetWindowSize(window_, &windowedArea_.w, &windowedArea_.h);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  coveringDisplay_ = true;
}

// --- Drawing ---

bool SdlWindow::Redraw(const console::Screen& screen) {
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return false;
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const console::Rgb c = console::kPalette[i];
    colours[i] = SDL_MapRGB(surface_->format, c.r, c.g, c.b);
  }
  picture_.Layout(surface_->w, surface_->h, surface_->format->BytesPerPixel == 4, colours, wholeZoom_);
  overlayColours_ =
      OverlayColours{SDL_MapRGB(surface_->format, 255, 255, 255), SDL_MapRGB(surface_->format, 170, 170, 170),
                     SDL_MapRGB(surface_->format, 85, 255, 85), colours};
  if (!picture_.Zoomed() && frame_ == nullptr)
    frame_ =
        SDL_CreateRGBSurfaceWithFormat(0, console::kScreenWidth, console::kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  picture_.Compose(screen);
  DrawPicture(console::Rect{0, 0, console::kScreenWidth, console::kScreenHeight});
  overlayShown_.clear();  // the whole picture is fresh: nothing of the overlay is left on it
  std::vector<SDL_Rect> unused;
  RepaintOverlay(unused);
  picture_.MarkShown();
  return SDL_UpdateWindowSurface(window_) == 0;
}

bool SdlWindow::Update(const console::Screen& screen, const std::function<void()>& betweenBands) {
  if (surface_ == nullptr) return false;
  const console::Rect area = picture_.Compose(screen);
  if (area.Empty() && !overlayStale_) return true;
  if (!picture_.Zoomed()) {
    const SDL_Rect onWindow = ToSdl(DrawPicture(console::Rect{0, 0, console::kScreenWidth, console::kScreenHeight}));
    picture_.MarkShown();
    return SDL_UpdateWindowSurfaceRects(window_, &onWindow, 1) == 0;
  }
  // The display may take a while to copy a large change; in bands, keys
  // are taken in between. A band that touches the overlay has it drawn
  // again over it before it goes, so that the overlay never flickers.
  for (int top = area.y; top < area.y + area.h; top += kBandRows) {
    if (top > area.y) betweenBands();
    const console::Rect band{area.x, top, area.w, std::min(kBandRows, area.y + area.h - top)};
    const console::Rect drawn = DrawPicture(band);
    std::vector<SDL_Rect> sent{ToSdl(drawn)};
    if (Touches(drawn)) RepaintOverlay(sent);
    if (SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) != 0) return false;
  }
  if (overlayStale_) {
    std::vector<SDL_Rect> sent;
    RepaintOverlay(sent);
    if (!sent.empty() && SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) != 0)
      return false;
  }
  picture_.MarkShown();
  return true;
}

void SdlWindow::SetOverlay(const Overlay& overlay) {
  if (overlay == overlay_) return;
  overlay_ = overlay;
  overlayStale_ = true;
}

bool SdlWindow::Touches(const console::Rect& drawn) const {
  for (const console::Rect& r : overlayShown_)
    if (drawn.x < r.x + r.w && r.x < drawn.x + drawn.w && drawn.y < r.y + r.h && r.y < drawn.y + drawn.h) return true;
  return false;
}

// Draws the screen afresh where the overlay was and where it goes, then the
// overlay over it; adds the rectangles to send to `sent`. Only on a zoomed
// picture, whose pixels lie on the window's surface.
void SdlWindow::RepaintOverlay(std::vector<SDL_Rect>& sent) {
  overlayStale_ = false;
  if (!picture_.Zoomed()) return;
  const console::Rect& fitted = picture_.Fitted();
  const std::vector<console::Rect> bounds = OverlayBounds(overlay_, fitted);
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  const PixelRows rows{static_cast<uint8_t*>(surface_->pixels), surface_->pitch};
  const auto underneath = [&](const console::Rect& r) {
    sent.push_back(ToSdl(picture_.Draw(ScreenAreaUnder(r, fitted), rows)));
  };
  for (const console::Rect& r : overlayShown_) underneath(r);
  for (const console::Rect& r : bounds) underneath(r);
  DrawOverlay(overlay_, fitted, overlayColours_, rows);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  overlayShown_ = bounds;
}

// Puts `area` of the composed picture on the window's surface; returns
// where it went in window pixels.
console::Rect SdlWindow::DrawPicture(const console::Rect& area) {
  if (!picture_.Zoomed()) {
    if (frame_ != nullptr) {
      SDL_LockSurface(frame_);
      picture_.DrawUnzoomed(PixelRows{static_cast<uint8_t*>(frame_->pixels), frame_->pitch});
      SDL_UnlockSurface(frame_);
      SDL_Rect destination = ToSdl(picture_.Fitted());
      SDL_BlitScaled(frame_, nullptr, surface_, &destination);
    }
    return picture_.Fitted();
  }
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  const console::Rect drawn = picture_.Draw(area, PixelRows{static_cast<uint8_t*>(surface_->pixels), surface_->pitch});
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  return drawn;
}

}  // namespace backends

// SDL_syswm.h brings in Xlib, whose headers define short macro names (None,
// Bool, Status, ...) and types (Screen, Display): it comes last, so that no
// code above sees them.
#include <SDL_syswm.h>

namespace backends {
namespace {

X11Window X11WindowOf([[maybe_unused]] SDL_Window* window) {
#if defined(IFSDRAW_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return {};
  return X11Window{info.info.x11.display, info.info.x11.window};
#else
  return {};
#endif
}

}  // namespace
}  // namespace backends
