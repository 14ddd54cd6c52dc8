// What the program's screen asks now, read from the program's state for the
// back ends that explain it (the window's help layer, the page's notice
// line): the main menu, the selection grid, the count, a value of the
// coefficient form with the cells it is typed in, the start point, drawing.
#pragma once

#include "backends/screen_asks.h"
#include "console/console.h"

backends::ScreenAsks ScreenAsksOf(const console::Console& console);
// Meaningful while the program waits for a key (console.awaited()); while
// it runs, only whether it draws with the function keys armed.

backends::MapsShown MapsShownOf(const console::Console& console);
// The maps and the view now; `editable` while the drawing runs with its
// function keys armed on a console of behaviour revision 2 or later. Read
// on the program's thread (at an event check or while it waits).
