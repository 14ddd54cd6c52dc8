// ifsdraw in the browser: the program in a Web Worker, on the canvas
// console. It never returns; the worker ends with the page.
#include "app/ifs_export.h"
#include "app/ifs_open.h"
#include "app/link_source.h"
#include "app/open_moment.h"
#include "app/poster_run.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/what_screen_asks.h"
#include "backends/web/canvas_console.h"
#include "poster/poster_file.h"
#include "program/globals.h"
#include "program/states.h"

namespace {

// The poster of the moment, with the settings `words` give over the
// defaults: planned here only for its file's settings text, which tells its
// size and points (the page's workers plan its memory).
console::Expected<backends::PosterOrder> PosterOfNow(const std::string& words) {
  std::string problem;
  const auto settings = poster::ParseSettingsText(words, poster::Settings{}, &problem);
  if (!settings) return console::Refusal(console::ReasonCode::kSystem, {problem});
  auto input = PosterOfMoment(*settings);
  if (!input) return input.reason();
  poster::Input unlimited = *input;
  unlimited.settings.threads = 1, unlimited.settings.memoryCap = uint64_t{1} << 62;
  const auto plan = poster::MakePlan(unlimited, &problem);
  if (!plan) return console::Refusal(console::ReasonCode::kSystem, {problem});
  return backends::PosterOrder{std::move(*input), PosterChunks(PictureChunks(*con), *settings, *plan)};
}

console::Expected<backends::MomentOpening> Opening(console::Expected<OpenedMoment> opened) {
  if (!opened) return opened.reason();
  return backends::MomentOpening{std::move(opened->prelude), opened->exact};
}

// Pictures and links the page gives, and the links Share asks for.
backends::MomentDoors Doors() {
  return {
      .openPicture = [](std::span<const uint8_t> png, const backends::OpeningProgress& progress,
                        bool rerunAsked) { return Opening(OpenPicture(png, progress, rerunAsked)); },
      .openLink = [](const std::string& text, const backends::OpeningProgress& progress,
                     bool rerunAsked) -> console::Expected<backends::MomentOpening> {
        const std::string link(TrimLink(text));
        // Anything else would be taken for a file's name.
        if (!IsLink(link)) return console::Refusal(console::ReasonCode::kNotProgramLink);
        return Opening(OpenMoment(link, progress, rerunAsked));
      },
      .linkToNow = []() -> std::optional<backends::MomentLink> {
        auto shared = LinkToNow();
        if (!shared) return std::nullopt;
        return backends::MomentLink{std::move(shared->link), shared->exact};
      },
      .openSets = [](std::string_view text) -> console::Expected<backends::SetsOpening> {
        auto read = ReadDroppedText(text);
        if (!read) return read.reason();
        return backends::SetsOpening{StartingOn(std::move(read->file)), std::move(read->leftOut)};
      },
      .exportSet = [] { return ExportedSet(); },
      .posterOfNow = PosterOfNow,
  };
}

}  // namespace

int main() {
  static backends::CanvasConsole canvas(PictureChunks, Doors(), ScreenAsksOf, MapsShownOf);
  RunProgramOn(canvas);
}
