// Whether the drawing of a transform set would run away: its points, or
// the pixels they are drawn at, grow past what single precision holds, so
// that the renderer would stop at an overflow. Edits by hand ask it before
// they are applied (from behaviour revision 4 on), so that a drag or a
// pinch never turns the work on screen into an overflow message.
#pragma once

#include "program/globals.h"

bool DrawingRunsAway(const Globals& g);
// A chaos game of its own, 65 536 points from g's start point, choosing g's maps as the
// renderer does (evenly by digit, or by their weights), in g's view. It
// leaves the drawing's random sequence as it is, and the same maps always
// give the same answer, on every machine. A set that runs away slowly may
// pass; its drawing then overflows as a typed one does.
