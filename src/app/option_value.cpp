/*
 * Recognises every option name of both programs, so that TakeValue never takes an option as the
 * value of the option before it.
 */
#include "app/option_value.h"

namespace {

// Every option of both programs: a value never looks like one of them.
constexpr std::string_view kOptions[] = {
    "--keys",
    "--replay",
    "--text",
    "--colors",
    "--png",
    "--lang",
    "--state",
    "--ifs",
    "--ifs-entry",
    "--ifs-weights",
    "--export-ifs",
    "--points",
    "--rerun-keys",
    "--print-link",
    "--help",
    "--version",
    "--quiet",
    "--scale",
    "--rate",
    "--save-dir",
    "--fullscreen",
    "--no-help-layer",
    "--stats",
    "--poster",
    "--poster-size",
    "--poster-points",
    "--poster-style",
    "--poster-fit",
    "--poster-transparent",
    "--poster-threads",
    "--poster-memory",
};

}  // namespace

bool IsOptionName(std::string_view word) {
  if (word == "-h") return true;
  for (const std::string_view option : kOptions)
    if (word == option) return true;
  return false;
}

std::optional<std::string> TakeValue(int argc, char** argv, int& i) {
  // At the last argument, or when the next word is an option, nothing is returned and `i` stays
  // put. With "--lang --quiet", --lang gets no value and --quiet is read next.
  if (i + 1 >= argc || IsOptionName(argv[i + 1])) return std::nullopt;
  return std::string(argv[++i]);
}
