#include "backends/picture_saver.h"

#include <exception>

#include "picture/screen_dump.h"

namespace backends {

EncodedPicture EncodePicture(const console::Console& console, const PictureText& text) {
  EncodedPicture picture;
  try {
    picture.png = picture::EncodePng(console.screen(), text ? text(console) : std::vector<picture::TextChunk>{});
    if (picture.png.empty()) picture.error = "the picture could not be encoded";
  } catch (const std::exception& error) {
    picture.png.clear();
    picture.error = error.what();
  }
  return picture;
}

}  // namespace backends
