// The help layer: what the window explains over the program's screen, in
// the viewer's language. On the coefficient form, the name of the value
// being typed (A, B, P, C, D or Q of map i) in a small label over its
// field, and the maps' formula beside the form. While the drawing takes
// edits, the maps as parallelograms with their handles, their weights, the
// box a value is typed in, and the keys.
#pragma once

#include <string>

#include "backends/screen_asks.h"
#include "backends/window/map_editor.h"
#include "backends/window/overlay.h"
#include "console/wording.h"

namespace backends {

Overlay HelpOverlay(const ScreenAsks& asks, console::Language language);
// The boxes for what the screen asks now: on the main menu, how to switch
// the language; on the form, the value's name and the formula; none where
// it asks nothing that needs explaining.

std::string LanguageSwitchWords(console::Language language);
// How to show the words in the other language, in both.

void AddNote(const std::string& note, Overlay& overlay);
// A short note at the foot of the screen: what became of a save.

void AddEditingLayer(const MapEditor& editor, bool words, console::Language language, Overlay& overlay);
// While the drawing takes edits: each map shown as the image of the unit
// square, in its points' colour, with handles at w(0,0), w(1,0) and w(0,1)
// (the chosen map's bold), its weight when the set is weighted, the box of
// a value being typed, a value the program clamped, and with `words` the
// keys that edit. The weight labels, when there are any, are the
// overlay's last boxes, map 1's first.

}  // namespace backends
