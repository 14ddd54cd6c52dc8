// A picture of the screen as a PNG file's bytes, with the text chunks that
// say how to draw it again. The program knows what it draws and the console
// does not, so a back end is handed the chunks' source at its construction
// (PictureText) and asks it at each save.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/expected.h"
#include "picture/png_text.h"

namespace backends {

// The text chunks of a picture saved from the run on a console.
using PictureText = std::function<std::vector<picture::TextChunk>(const console::Console&)>;

console::Expected<std::vector<uint8_t>> EncodePicture(const console::Console& console, const PictureText& text);
// The screen of `console` as it is now as PNG bytes, with the chunks of
// `text` (none when it is empty), or the reason it could not be made. Never
// throws.

}  // namespace backends
