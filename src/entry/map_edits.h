// Edits by hand while drawing: one value, a map's translation or column,
// a map added or removed, its weight, the view zoomed, panned or fitted,
// and undo and redo of each and of a finished coefficient form. They act
// from behaviour revision 2 on; revision 3 keeps edited values within what
// their fields show, makes a finished form an undo step, leaves the view
// of an overflowing zoom or pan as it was and takes an undo at the
// overflow message. Revision 2's recordings have no weight edits and no
// joined edits: in a script of revision 2 these act as in revision 3.
#pragma once

#include "console/edit.h"
#include "program/globals.h"

void CommandEdit(const console::Edit& edit);
// The edit command: while the drawing runs (from its key help on), applies
// `edit`, shows the table, frame and outlines anew and starts the drawing
// again from the start point. While the overflow message waits (from
// revision 3 on), an undo takes back the step that overflowed: the screen
// is the drawing's again, with the maps before it. An edit that changes nothing (an undo with
// nothing to undo, a sixth map) and any edit elsewhere are ignored.

bool ApplyEdit(const console::Edit& edit);
// Applies `edit` to the maps or the view, keeping what it replaced for
// undo; false when it changed nothing. From revision 4 on, an edit whose
// drawing would run away (runaway.h), or whose view would overflow, is
// refused: false, everything as it was, and G.editsRefused counts it.
// Before, it raises ArithmeticError when the view would overflow, leaving
// the view as it was and the step on the undo stack (revision 2: the view
// as far as it had changed, and no step).

void NoteFormBegun(bool newCount);
void FormFinished();
// The coefficient form, from revision 3 on: the maps and the view as the
// form found them (at a new count, or as F1 began it; a form begun again
// before it was finished keeps what its first beginning found) become one
// undo step once it is finished.

float SnappedValue(float value);
// `value` rounded to three decimals.

float TypeableValue(float value, int width);
// The value an edit leaves in a table field of `width` cells (6 or 7):
// within the largest whole number the field shows beside a sign, with as
// many of three decimals as it shows in full, so that the table shows it
// as it is and it can be typed back. Not a number gives 0.

bool FitView(Globals& g);
// Frames the attractor of g's maps in the drawing area with a margin;
// false, leaving the view, when its points run away.
