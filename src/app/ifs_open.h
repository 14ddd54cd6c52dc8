// Opening a .ifs file: its good entries become the sets the program starts
// at (see program/opened_file.h).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/ifs_file.h"
#include "program/opened_file.h"

// The entries as the program opens them, none chosen.
OpenedFile OpenedFileOf(const std::vector<ifs::Entry>& entries);

// Reads the .ifs file at `path` and names each entry left out on
// `messages`, each line starting with `who`: "WHO: PATH: line N: ...". The
// sets, with the one named `entry` chosen when it is not empty; nothing,
// having said why on `messages`, when no entry is good or none is so named.
std::optional<OpenedFile> OpenIfsFile(const std::string& path, const std::string& entry, const std::string& who,
                                      std::ostream& messages);
