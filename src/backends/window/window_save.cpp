#include "backends/window/window_save.h"

#include <exception>

#include "picture/picture_file.h"

namespace backends {

std::string SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder) {
  const std::string failed = std::string(kWindowTitle) + " — 保存できませんでした: ";
  const auto png = EncodePicture(console, text);
  if (!png) return failed + console::English(png.reason());
  try {
    const auto saved = picture::SavePictureNow(folder, *png);
    return saved ? std::string(kWindowTitle) + " — 保存しました: " + *saved : failed + console::English(saved.reason());
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace backends
