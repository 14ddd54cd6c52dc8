// Opening a .ifs file: its good entries become the sets the program starts
// at (see program/opened_file.h).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ifs_file.h"
#include "console/expected.h"
#include "console/prelude.h"
#include "program/opened_file.h"

// The entries as the program opens them, none chosen.
OpenedFile OpenedFileOf(const std::vector<ifs::Entry>& entries);

// Reads the .ifs file at `path` and names each entry left out on
// `messages`, each line starting with `who`: "WHO: PATH: line N: ...". The
// sets, with the one named `entry` chosen when it is not empty; nothing,
// having said why on `messages`, when no entry is good or none is so named.
std::optional<OpenedFile> OpenIfsFile(const std::string& path, const std::string& entry, const std::string& who,
                                      std::ostream& messages);

// A file dropped on a running program: its sets, and why each part left
// out was left out.
struct DroppedSets {
  OpenedFile file;
  std::vector<console::Reason> leftOut;
};

// Reads the .ifs file at `path` as a drop opens it: its sets, none chosen
// (one set alone opens at once); or, when no set of it can be drawn, the
// reason, which names the file and the line of the first fault.
console::Expected<DroppedSets> ReadDroppedSets(const std::string& path);
// The same for the text of a file (the page's), the reason naming no file.
console::Expected<DroppedSets> ReadDroppedText(std::string_view text);

// The prelude that starts the program again on `file`, as `ifsdraw
// SETS.ifs` starts: a run of no keys yet.
console::Prelude StartingOn(OpenedFile file);
