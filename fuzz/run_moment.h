// Going back to a moment from anyone and running on from it, as opening a
// picture or a link does. Its digest, state and state step are first made
// those its keys arrive at, as a forger who recomputes them would make
// them: what the fuzzer then varies reaches the renderer, not only the
// reader.
#pragma once

#include "app/moment.h"

// Restores `moment` the way `how` says, then runs a few thousand steps more.
// A moment refused on the way is fine; anything the sanitizers see is not.
void RunMoment(picture::Moment moment, Return how);
