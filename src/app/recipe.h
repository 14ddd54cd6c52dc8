// What every saved picture says about itself: the program and version, the
// catalogue entry's name, the transform set with scale and start point, and
// the keys that lead a fresh run to the same screen.
#pragma once

#include <vector>

#include "console/console.h"
#include "picture/png_text.h"
#include "program/states.h"

bool ShowsTransformSet(State state);
// Whether the screen of `state` shows a transform set: from the coefficient
// form on. The menus, the selection screen and the count prompt show none,
// whatever the globals still hold from an earlier one.

std::vector<picture::TextChunk> PictureChunks(const console::Console& runConsole);
// The text chunks for a picture of what `screen` of the run on `runConsole`
// shows now: Software, Title (a catalogue entry's name), Description (the
// transform set, scale and start point) and the key script.
