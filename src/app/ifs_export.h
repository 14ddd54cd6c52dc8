// The transform set on screen as a .ifs file, which other programs of the
// field read and which ifsdraw reads back to the same floats.
#pragma once

#include <optional>
#include <string>

// The text of a .ifs file holding the set the program shows now, named
// after its catalogue entry when it came from one, with a title comment
// saying where it came from. Nothing (and `problem` says why) while no set
// is shown or it is still being typed.
std::optional<std::string> ExportedSet(std::string* problem);
