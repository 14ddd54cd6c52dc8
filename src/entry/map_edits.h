// Edits by hand while drawing: one value, a map's translation or column,
// a map added or removed, the view zoomed, panned or fitted, and undo and
// redo of each. They act from behaviour revision 2 on.
#pragma once

#include "console/edit.h"
#include "program/globals.h"

void CommandEdit(const console::Edit& edit);
// The edit command: while the drawing runs (from its key help on), applies
// `edit`, shows the table, frame and outlines anew and starts the drawing
// again from the start point. An edit that changes nothing (an undo with
// nothing to undo, a sixth map) and any edit elsewhere are ignored.

bool ApplyEdit(const console::Edit& edit);
// Applies `edit` to the maps or the view, keeping what it replaced for
// undo; false when it changed nothing. Raises ArithmeticError when the view
// overflows.

float SnappedValue(float value);
// `value` rounded to three decimals, as typed values are.

bool FitView(Globals& g);
// Frames the attractor of g's maps in the drawing area with a margin;
// false, leaving the view, when its points run away.
