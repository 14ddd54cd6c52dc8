// What the window needs from X11 beyond SDL, in plain Xlib: the window back
// end finds the display through SDL. Without X11 these do nothing and
// report that all is well.
#pragma once

#include <string>

// Xlib's connection to the X server, declared as Xlib declares it.
typedef struct _XDisplay Display;

namespace backends {

void TolerateLateWakeups();
// Lets a clean exit stay clean when SDL's last wakeup event reaches the X
// server after the window is gone. Call before SDL opens the display.

void SetUtf8Title(Display* display, unsigned long window, const std::string& title);
// Sets the title of `window` as UTF-8 text, both where window managers look
// first (_NET_WM_NAME) and in WM_NAME.

bool WindowManagerAnnounced(Display* display);
// Whether a window manager announces itself on `display`'s root window;
// without one, nobody carries out a request for full screen.

}  // namespace backends
