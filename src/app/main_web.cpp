// ifsdraw in the browser: the program in a Web Worker, on the canvas
// console. It never returns; the worker ends with the page.
#include "app/ifs_export.h"
#include "app/ifs_open.h"
#include "app/link_source.h"
#include "app/open_moment.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/screen_asks.h"
#include "backends/web/canvas_console.h"
#include "program/states.h"

namespace {

console::Expected<backends::MomentOpening> Opening(console::Expected<OpenedMoment> opened) {
  if (!opened) return opened.reason();
  return backends::MomentOpening{std::move(opened->prelude), opened->exact};
}

// Pictures and links the page gives, and the links Share asks for.
backends::MomentDoors Doors() {
  return {
      .openPicture = [](std::span<const uint8_t> png,
                        const backends::OpeningProgress& progress) { return Opening(OpenPicture(png, progress)); },
      .openLink = [](const std::string& text,
                     const backends::OpeningProgress& progress) -> console::Expected<backends::MomentOpening> {
        const std::string link(TrimLink(text));
        // Anything else would be taken for a file's name.
        if (!IsLink(link)) return console::Refusal(console::ReasonCode::kNotProgramLink);
        return Opening(OpenMoment(link, progress));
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
  };
}

}  // namespace

int main() {
  static backends::CanvasConsole canvas(PictureChunks, Doors(), ScreenAsksOf);
  RunProgramOn(canvas);
}
