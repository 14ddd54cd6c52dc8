// Opening a picture or a link in a program that is already running (the
// window, the page): the moment is read and checked, and a fresh run is made
// to go there on a headless console, before the running session is given
// up for it. The running program's globals are left as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/prelude.h"

// What the back end needs to go to the moment: the prelude for
// Console::SetPrelude or Console::RequestRestart.
struct OpenedMoment {
  console::Prelude prelude;
  bool exact = true;  // false: a link that goes on from its moment on a fresh plane
};

// A picture file's name, or a link (the whole address, its fragment or the
// link alone). Nothing, with `error` set, when it is refused; a picture
// without a moment (an earlier version's) re-runs its keys.
std::optional<OpenedMoment> OpenMoment(const std::string& source, std::string* error);

// The same for a picture's bytes.
std::optional<OpenedMoment> OpenPicture(std::span<const uint8_t> png, std::string* error);

// A link to the moment the running program is at now, and whether it is
// exact; nothing when the run took too many keys to keep them.
struct SharedLink {
  std::string link;
  bool exact = true;
};
std::optional<SharedLink> LinkToNow();
