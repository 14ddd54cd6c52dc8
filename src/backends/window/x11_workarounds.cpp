#include "backends/window/x11_workarounds.h"

#ifdef IFSDRAW_X11
// Xlib's headers define short macro names (None, Bool, Status, ...): that
// is why this lives in a file of its own.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace backends {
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

// Under X a session may run without a window manager (a kiosk, a bare
// xinit); one that runs announces itself on the root window.
bool WindowManagerAnnounced(Display* display) {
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

void SetUtf8Title(Display* display, unsigned long window, const std::string& title) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const auto* text = reinterpret_cast<const unsigned char*>(title.data());
  const int length = static_cast<int>(title.size());
  XChangeProperty(display, window, netName, utf8, 8, PropModeReplace, text, length);
  XChangeProperty(display, window, XA_WM_NAME, utf8, 8, PropModeReplace, text, length);
  XFlush(display);
}

}  // namespace backends
#else
namespace backends {
void TolerateLateWakeups() {}
void SetUtf8Title(Display*, unsigned long, const std::string&) {}
bool WindowManagerAnnounced(Display*) { return true; }
}  // namespace backends
#endif
