// What the window needs from X11 beyond SDL, on X only; elsewhere these do
// nothing and report that all is well.
#pragma once

struct SDL_Window;

namespace console {

// Lets a clean exit stay clean when SDL's last wakeup event reaches the X
// server after the window is gone. Call before SDL opens the display.
void TolerateLateWakeups();

// Whether a window manager runs to carry out SDL's request for full screen.
bool FullScreenIsCarriedOut(SDL_Window* window);

}  // namespace console
