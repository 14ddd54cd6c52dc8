// What a name given to open holds: a picture file's name or a link, as the
// command line, a drop on the window or the page hands it over.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string_view TrimLink(std::string_view text);
// A link as people paste it: the white space around it (spaces, tabs, line
// ends, CRLF) is not part of it.

std::optional<std::string> LinkIn(const std::string& source);
// The link `source` holds, trimmed, when it is one; nothing when it names a
// file. A file that exists is the file, even when its name looks like a
// link ("k1.png").
