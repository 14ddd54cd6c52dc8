#include "console/x11_workarounds.h"

#ifdef IFSDRAW_X11
// SDL_syswm.h brings in Xlib, whose headers define short macro names (None,
// Bool, Status, ...): that is why this lives in a file of its own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace console {
namespace {

XErrorHandler previousXErrorHandler = nullptr;

// SDL ends its own wait for events by sending an event to the window over
// a second connection to the X server. One sent just before the window is
// closed can reach the server after the window is gone, and Xlib's default
// handler would then end a clean exit with status 1. That error alone is
// let pass; SDL installs its own handler over this one and hands errors on.
int IgnoreLateWakeup(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return previousXErrorHandler != nullptr ? previousXErrorHandler(display, error) : 0;
}

}  // namespace

void TolerateLateWakeups() {
  if (previousXErrorHandler == nullptr) previousXErrorHandler = XSetErrorHandler(IgnoreLateWakeup);
}

// SDL asks the window manager for full screen. Under X a session may run
// without one (a kiosk, a bare xinit), and then nobody answers: a window
// manager announces itself on the root window.
bool FullScreenIsCarriedOut(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool announced = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                            &format, &count, &after, &data) == Success &&
                         count == 1;
  if (data != nullptr) XFree(data);
  return announced;
}

}  // namespace console
#else
namespace console {
void TolerateLateWakeups() {}
bool FullScreenIsCarriedOut(SDL_Window*) { return true; }
}  // namespace console
#endif
