#include "backends/window/window_save.h"

#include <exception>

#include "picture/picture_file.h"

namespace backends {

std::string SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder) {
  const std::string failed = std::string(kWindowTitle) + " — 保存できませんでした: ";
  const EncodedPicture picture = EncodePicture(console, text);
  if (picture.png.empty()) return failed + picture.error;
  try {
    const picture::SavedPicture saved = picture::SavePictureNow(folder, picture.png);
    return saved.path.empty() ? failed + saved.error : std::string(kWindowTitle) + " — 保存しました: " + saved.path;
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace backends
