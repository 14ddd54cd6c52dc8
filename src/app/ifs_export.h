// The transform set on screen as a .ifs file, which other programs of the
// field read and which ifsdraw reads back to the same floats.
#pragma once

#include <string>

#include "console/expected.h"

console::Expected<std::string> ExportedSet();
// The text of a .ifs file holding the set the program shows now, named
// after its catalogue entry when it came from one, with a title comment
// saying where it came from; refused while no set is shown or it is still
// being typed.
