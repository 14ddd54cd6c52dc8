/*
 * Builds a headless console from a key script and runs the program on it. A script is refused if
 * it does not parse or if its edits would be ignored. The end check is set before the run starts.
 */
#include "app/headless_run.h"

#include <stdexcept>
#include <string>

#include "app/moment.h"
#include "program/states.h"

std::unique_ptr<backends::HeadlessConsole> RunHeadless(std::string_view keys, int64_t finalPoints) {
  auto script = console::ParseKeyScript(keys);
  if (!script) throw ScriptRefused(script.reason());
  if (auto ignored = console::EditsIgnored(*script)) throw ScriptRefused(std::move(*ignored));
  return RunHeadless(std::make_unique<backends::HeadlessConsole>(std::move(*script), finalPoints));
}

std::unique_ptr<backends::HeadlessConsole> RunHeadless(std::unique_ptr<backends::HeadlessConsole> headless) {
  headless->SetEndCheck(EndCheckNow);
  RunProgramOn(*headless);
  return headless;
}
