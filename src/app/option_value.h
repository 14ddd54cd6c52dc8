// The values of command-line options. An option whose value was forgotten
// must not take the option after it as its value (`--ifs-entry --keys K`
// would name an entry "--keys" and lose the keys).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether `word` is the name of an option of ifsdraw or ifsdraw-headless.
bool IsOptionName(std::string_view word);

// The value of the option at argv[i]: argv[i + 1], with i moved on to it;
// nothing when there is none or it is an option's name.
std::optional<std::string> TakeValue(int argc, char** argv, int& i);
