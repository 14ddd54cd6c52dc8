#include "backends/window/window_save.h"

#include <exception>

#include "backends/window/window_words.h"
#include "picture/picture_file.h"

namespace backends {

std::string SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder,
                            console::Language language) {
  const TitleWords& words = TitleWordsIn(language);
  const std::string failed = std::string(kWindowTitle) + std::string(words.notSaved);
  const EncodedPicture picture = EncodePicture(console, text);
  if (picture.png.empty()) return failed + picture.error;
  try {
    const picture::SavedPicture saved = picture::SavePictureNow(folder, picture.png);
    return saved.path.empty() ? failed + saved.error
                              : std::string(kWindowTitle) + std::string(words.saved) + saved.path;
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace backends
