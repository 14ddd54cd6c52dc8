/*
 * Encodes the console's screen and its text chunks as PNG bytes.
 */
#include "backends/picture_saver.h"

#include <exception>

#include "picture/screen_dump.h"

namespace backends {

console::Expected<std::vector<uint8_t>> EncodePicture(const console::Console& console, const PictureText& text) {
  // Any exception from the text source or the encoder becomes a kSystem refusal, and so does an
  // empty PNG.
  try {
    auto png = picture::EncodePng(console.screen(), text ? text(console) : std::vector<picture::TextChunk>{});
    if (png.empty()) return console::Refusal(console::ReasonCode::kSystem, {"the picture could not be encoded"});
    return png;
  } catch (const std::exception& error) {
    return console::Refusal(console::ReasonCode::kSystem, {error.what()});
  }
}

}  // namespace backends
