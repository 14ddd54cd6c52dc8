// ifsdraw in the browser: the program in a Web Worker, on the canvas
// console. It never returns; the worker ends with the page.
#include "app/link_source.h"
#include "app/open_moment.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "backends/web/canvas_console.h"
#include "program/states.h"

namespace {

console::Expected<console::MomentOpening> Opening(console::Expected<OpenedMoment> opened) {
  if (!opened) return opened.reason();
  return console::MomentOpening{std::move(opened->prelude), opened->exact};
}

// Pictures and links the page gives, and the links Share asks for.
console::MomentDoors Doors() {
  return {
      .openPicture = [](std::span<const uint8_t> png,
                        const console::OpeningProgress& progress) { return Opening(OpenPicture(png, progress)); },
      .openLink = [](const std::string& text,
                     const console::OpeningProgress& progress) -> console::Expected<console::MomentOpening> {
        const std::string link(TrimLink(text));
        // Anything else would be taken for a file's name.
        if (!IsLink(link)) return console::Refusal(console::ReasonCode::kNotProgramLink);
        return Opening(OpenMoment(link, progress));
      },
      .linkToNow = []() -> std::optional<console::MomentLink> {
        auto shared = LinkToNow();
        if (!shared) return std::nullopt;
        return console::MomentLink{std::move(shared->link), shared->exact};
      },
  };
}

}  // namespace

int main() {
  static console::CanvasConsole canvas(PictureChunks, Doors());
  RunProgramOn(canvas);
}
