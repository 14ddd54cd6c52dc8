#include "backends/window/window_save.h"

#include <exception>

#include "backends/window/window_words.h"
#include "picture/picture_file.h"

namespace backends {

std::string SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder,
                            console::Language language) {
  const TitleWords& words = TitleWordsIn(language);
  const std::string failed = std::string(kWindowTitle) + std::string(words.notSaved);
  const auto png = EncodePicture(console, text);
  if (!png) return failed + console::English(png.reason());
  try {
    const auto saved = picture::SavePictureNow(folder, *png);
    return saved ? std::string(kWindowTitle) + std::string(words.saved) + *saved
                 : failed + console::English(saved.reason());
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

std::string ExportSetFile(const console::Expected<std::string>& sets, const std::string& folder,
                          console::Language language) {
  const TitleWords& words = TitleWordsIn(language);
  const std::string failed = std::string(kWindowTitle) + std::string(words.notExported);
  if (!sets) return failed + WordedIn(sets.reason(), language);
  try {
    const auto saved =
        picture::SaveFileNow(folder, std::span(reinterpret_cast<const uint8_t*>(sets->data()), sets->size()), ".ifs");
    return saved ? std::string(kWindowTitle) + std::string(words.exported) + *saved
                 : failed + console::English(saved.reason());
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace backends
