// The behaviour revision: which behaviour of the program a key script
// follows. Keys are recorded at step counts, so whatever changes what a
// step does (an event check added to a state, a state renumbered, what a
// pass plots) changes what every saved script draws. Such a change comes
// with a new revision: the states test Console::Revision() and keep the old
// behaviour for scripts of earlier revisions, and new recordings say the
// revision they follow (<revision N> at the start of the script). A script
// without it is of revision 1.
#pragma once

namespace console {

// The revision of the program's behaviour today: new runs follow it.
inline constexpr int kBehaviourRevision = 3;

// The revision of a script that names none: every script recorded before
// scripts named their revision.
inline constexpr int kFirstRevision = 1;

}  // namespace console
