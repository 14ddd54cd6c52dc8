#include "app/open_moment.h"

#include <memory>
#include <vector>

#include "app/moment.h"
#include "app/replay.h"
#include "backends/headless/headless_console.h"
#include "picture/recipe_reader.h"
#include "program/globals.h"
#include "program/states.h"

namespace {

// Runs a fresh program through `prelude` on a headless console, to its
// arrival, keeping the globals of the program that is running, also when
// the moment is refused there (MomentRefused goes on to the caller).
bool Arrives(console::Prelude prelude) {
  struct KeepRunning {
    Globals globals = G;
    console::Console* console = con;
    ~KeepRunning() { G = globals, con = console; }
  } keep;
  try {
    console::HeadlessConsole probe({}, 0, {}, std::move(prelude));
    RunProgramOn(probe);
  } catch (const console::PreludeMismatch&) {
    return false;
  }
  return true;
}

// A run with stretches run short that parts from the recording (an
// overflow that came at another step) is tried again re-running every step,
// as the headless replay does.
std::optional<OpenedMoment> Opened(const Moment& moment, Return how, std::string* error) {
  try {
    for (const Return way : {how, Return::kRerun}) {
      if (Arrives(PreludeTo(moment, way))) return OpenedMoment{PreludeTo(moment, way), way != Return::kFresh};
      if (way == Return::kRerun) break;
    }
  } catch (const MomentRefused& refused) {
    if (error != nullptr) *error = refused.reason;
    return std::nullopt;
  }
  if (error != nullptr) *error = "the moment does not match its keys: re-running them leads elsewhere";
  return std::nullopt;
}

// A picture of an earlier version carries keys only: they are re-run.
std::optional<OpenedMoment> KeysOnly(std::optional<std::vector<console::ScriptItem>> script, std::string* error) {
  if (!script) return std::nullopt;
  auto prelude = console::PreludeOfScript(*script);
  if (!prelude) {
    if (error != nullptr) *error = "the picture's keys are not ones the program recorded";
    return std::nullopt;
  }
  prelude->runShort = false;
  return OpenedMoment{std::move(*prelude), true};
}

}  // namespace

std::optional<OpenedMoment> OpenMoment(const std::string& source, std::string* error) {
  if (IsLink(source)) {
    const auto moment = ReadLink(source, error);
    if (!moment) return std::nullopt;
    return Opened(*moment, LinkReturn(*moment), error);
  }
  const auto bytes = console::ReadPictureFile(source, error);
  if (!bytes) return std::nullopt;
  return OpenPicture(*bytes, error);
}

std::optional<OpenedMoment> OpenPicture(std::span<const uint8_t> png, std::string* error) {
  std::string problem;
  if (const auto moment = ReadPictureMomentOf(png, &problem)) return Opened(*moment, Return::kRestore, error);
  if (!problem.empty()) {
    if (error != nullptr) *error = problem;
    return std::nullopt;
  }
  return KeysOnly(console::ReadRecipe(png, error), error);
}

std::optional<SharedLink> LinkToNow() {
  if (con == nullptr) return std::nullopt;
  const auto moment = MomentNow(*con, false);
  if (!moment) return std::nullopt;
  return SharedLink{LinkOf(*moment), LinkIsExact(*moment)};
}
