// Opening a picture or a link in a program that is already running (the
// window, the page): the moment is read and checked, and a fresh run is made
// to go there on a headless console, before the running session is given
// up for it. The running program's globals are left as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/moment.h"
#include "console/prelude.h"

// What the back end needs to go to the moment: the prelude for
// Console::SetPrelude or Console::RequestRestart. It arrives quickly: a
// moment that had to be re-run step by step to be checked is gone back to
// by restoring what that run made.
struct OpenedMoment {
  console::Prelude prelude;
  bool exact = true;  // false: a link that goes on from its moment on a fresh plane
};

// Called now and then while the run that checks a moment goes on, with how
// far it has come (0 to 1), so that a back end can show it and keep
// answering. It may throw to abandon the opening: the running program's
// globals are put back, and the exception goes on to the caller.
using OpenProgress = std::function<void(double done)>;

// A picture or a link read, and checked as far as reading can check it:
// what the run that checks it (CheckToOpen) goes through.
struct MomentToOpen {
  std::optional<picture::Moment> moment;  // nothing: a picture of an earlier version, with keys only
  Return how = Return::kRestore;
  std::optional<console::Prelude> keysOnly;
};

console::Expected<MomentToOpen> ReadToOpen(const std::string& source);
// A picture file's name, or a link (the whole address, its fragment or the
// link alone), or why it is refused.
console::Expected<MomentToOpen> ReadPictureToOpen(std::span<const uint8_t> png);
// The same for a picture's bytes.

console::Expected<OpenedMoment> CheckToOpen(const MomentToOpen& toOpen, const OpenProgress& progress = {},
                                            bool rerunAsked = false);
// Runs to the moment to check it, the ways back to it cheapest first and
// all of them within a bound set before the first starts (ways_back.h); a
// picture without a moment re-runs its keys, when that is quick. Beyond
// the bound the moment is refused at once with the length of a re-run of
// every step, which `rerunAsked` then does, however long it takes.

console::Expected<OpenedMoment> OpenMoment(const std::string& source, const OpenProgress& progress = {},
                                           bool rerunAsked = false);
console::Expected<OpenedMoment> OpenPicture(std::span<const uint8_t> png, const OpenProgress& progress = {},
                                            bool rerunAsked = false);
// Reading and checking at once.

// A link to the moment the running program is at now, and whether it is
// exact; nothing when the run took too many keys to keep them.
struct SharedLink {
  std::string link;
  bool exact = true;
};
std::optional<SharedLink> LinkToNow();
