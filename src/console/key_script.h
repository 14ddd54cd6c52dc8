// The key scripts of the headless console: plain characters typed as they
// are, and <Return>, <Up>, <Down>, <Left>, <Right>, <Backspace>, <F1>, <F2>,
// <F3>, <lt> (the character '<'), <points N> (hold the following keys until
// N more points) and <steps N> (hold them until the program has taken N
// more steps, that is made N more event checks).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct ScriptItem {
  int key = 0;             // a key code, or 0 for a hold
  int64_t holdPoints = 0;  // with key 0: points to wait for
  int64_t holdSteps = 0;   // with key 0: event checks to wait for
};

// The items of `script`, or nothing with `error` set when it does not parse.
std::optional<std::vector<ScriptItem>> ParseKeyScript(std::string_view script, std::string* error);

// How `key` is written in a script: the character itself, or its <name>.
std::string KeyToken(int key);

}  // namespace console
