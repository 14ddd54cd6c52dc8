// The behaviour revision: which behaviour of the program a key script
// follows. Keys are recorded at step counts, so whatever changes what a
// step does (an event check added to a state, a state renumbered, what a
// pass plots) changes what every saved script draws. Such a change comes
// with a new revision: the states ask the predicates below, by name, and
// keep the old behaviour for scripts of earlier revisions, and new
// recordings say the revision they follow (<revision N> at the start of the
// script). A script without it is of revision 1.
#pragma once

namespace console {

// The revision of the program's behaviour today: new runs follow it.
inline constexpr int kBehaviourRevision = 4;

// The revision of a script that names none: every script recorded before
// scripts named their revision.
inline constexpr int kFirstRevision = 1;

// What each revision changed. A new change gets a predicate of its own here.

// Revision 2: edits by hand while drawing (<set>, <move>, <undo>, ...) and
// the coefficient form whose fields are moved through freely.
constexpr bool EditsByHand(int revision) { return revision >= 2; }

// Revision 3: an edited value keeps to what its field shows (revision 2
// only rounded it), shares are rounded too, and removing the map that had
// all the weight chooses evenly again.
constexpr bool EditsKeepToFields(int revision) { return revision >= 3; }
// Revision 3: a finished coefficient form is one undo step.
constexpr bool FormIsUndoStep(int revision) { return revision >= 3; }
// Revision 3: an edit that overflows leaves the maps and the view as they
// were, and undo acts while the overflow message waits.
constexpr bool OverflowingEditLeavesSketch(int revision) { return revision >= 3; }

// Revision 4: the moment's digest covers the weights, which the renderer reads.
constexpr bool WeightsDigested(int revision) { return revision >= 4; }
// Revision 4: an edit by hand whose maps would run away is refused, the
// maps staying as they were; no overflow message follows it.
constexpr bool RunawayEditsRefused(int revision) { return revision >= 4; }
// Revision 4: fit frames the whole attractor, drawn by its weights.
constexpr bool FitFramesAttractor(int revision) { return revision >= 4; }
// Revision 4: a name from a file shows every character it has, cut with an
// ellipsis where it is too wide, and a page of the file's grid shows its
// names in the normal colour, the highlight on one.
constexpr bool NamesShownWhole(int revision) { return revision >= 4; }

}  // namespace console
