// The help layer: what the window explains over the program's screen, in
// the viewer's language. On the coefficient form, the name of the value
// being typed (A, B, P, C, D or Q of map i) in a small label over its
// field, and the maps' formula beside the form.
#pragma once

#include "backends/screen_asks.h"
#include "backends/window/overlay.h"
#include "console/wording.h"

namespace backends {

Overlay HelpOverlay(const ScreenAsks& asks, console::Language language);
// The boxes for what the screen asks now; none where it asks nothing that
// needs explaining.

}  // namespace backends
