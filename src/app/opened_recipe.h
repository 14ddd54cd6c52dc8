// The sets of the file a run was opened on, as its recipe carries them
// (<opened TEXT> in its keys), so that a picture or link of the run replays
// where the file is not.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/expected.h"
#include "console/key_script.h"
#include "console/prelude.h"
#include "program/opened_file.h"

// What of `file` a recording carries: a file opened at a chosen set, that
// set alone (chosen as set 1), for its run replays the same on it; a file
// opened at its selection screen, whole.
OpenedFile CarriedPart(const OpenedFile& file);

// The text of <opened TEXT> for `file`'s carried part: the chosen set's
// number, a dot, and the sets as a .ifs file in base64url. Nothing when it
// is too large for a recipe to carry (console::kMaxOpenedText).
std::optional<std::string> OpenedText(const OpenedFile& file);

// The sets that `text` carries, or why not. It comes from anyone: every
// set must read as the program would draw it (1 to 5 maps of finite
// numbers, weights not negative and not all 0, a name as the reader gives
// it, see ifs::PlainName), with nothing left out.
console::Expected<OpenedFile> OpenedFromText(std::string_view text);

// `keys`, a recording's script, with the <opened TEXT> of the file the
// program runs on now put after its revision; the script as it is when the
// program runs on no file; nothing when the file is too large to carry.
std::optional<std::string> WithOpenedFile(std::string keys);

// The TEXT of a script's <opened TEXT>; empty when it has none.
std::string OpenedIn(const std::vector<console::ScriptItem>& script);

// Makes the run that goes through `prelude` start on the sets its
// recording carries, or on no file when it carries none; why not when what
// it carries is refused.
console::Expected<console::Prelude> StartingOnItsFile(console::Prelude prelude);
