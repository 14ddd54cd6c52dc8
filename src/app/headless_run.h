// Runs the program on the headless console: from a fresh start (globals
// zeroed, as at program start) until the script's keys are used up and the
// final points are plotted, or the program waits for a key it lacks. A
// script's check is compared on the way (HeadlessConsole::ArrivedElsewhere).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "backends/headless/headless_console.h"

// Thrown when the key script does not parse; what() is its reason in English.
struct ScriptRefused : std::invalid_argument {
  explicit ScriptRefused(console::Reason why) : std::invalid_argument(console::English(why)), reason(std::move(why)) {}
  console::Reason reason;
};

std::unique_ptr<backends::HeadlessConsole> RunHeadless(std::string_view keys, int64_t finalPoints);
// Throws ScriptRefused when the key script does not parse, or names no
// revision and holds edits (console::EditsIgnored).

std::unique_ptr<backends::HeadlessConsole> RunHeadless(std::unique_ptr<backends::HeadlessConsole> headless);
// The same on a console the caller made, e.g. one with a refill.
