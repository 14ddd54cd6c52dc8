/*
 * Makes what the window tells after Ctrl+S and Ctrl+E. SavePictureFile gathers the text chunks and
 * refuses them without a recipe. It then encodes and saves the picture, and turns each outcome,
 * thrown errors included, into a title and a shorter note. ExportSetFile writes the .ifs text and
 * returns a title only.
 */
#include "backends/window/window_save.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <vector>

#include "backends/window/window_words.h"
#include "picture/picture_file.h"
#include "picture/recipe_reader.h"

namespace backends {

namespace {

// The words of the help layer's note, as the page words them.
std::string SavedNote(const std::string& file, console::Language language) {
  // The note names only the file, not its folder.
  const std::string name = std::filesystem::path(file).filename().string();
  return language == console::Language::kEnglish ? "Saved " + name : name + " を保存しました";
}

std::string NotSavedNote(const std::string& why, console::Language language) {
  return (language == console::Language::kEnglish ? "The picture could not be saved: "
                                                  : "画像を保存できませんでした: ") +
         why;
}

// Only a chunk with keyword kKeysKeyword counts as the recipe. An empty list, as when no text
// function is given, never has one, so such a save fails.
bool CarriesRecipe(const std::vector<picture::TextChunk>& chunks) {
  return std::any_of(chunks.begin(), chunks.end(),
                     [](const picture::TextChunk& chunk) { return chunk.keyword == picture::kKeysKeyword; });
}

}  // namespace

SaveOutcome SavePictureFile(const console::Console& console, const PictureText& text, const std::string& folder,
                            console::Language language) {
  const TitleWords& words = TitleWordsIn(language);
  const auto failed = [&](const std::string& why) {
    return SaveOutcome{std::string(kWindowTitle) + std::string(words.notSaved) + why, NotSavedNote(why, language)};
  };
  try {
    const std::vector<picture::TextChunk> chunks = text ? text(console) : std::vector<picture::TextChunk>{};
    if (!CarriesRecipe(chunks)) return failed(std::string(words.noRecipe));
    // The encoder is handed the chunks already built, so `text` runs once and the chunks checked
    // are the ones written.
    const auto png = EncodePicture(console, [&chunks](const console::Console&) { return chunks; });
    if (!png) return failed(WordedIn(png.reason(), language));
    const auto saved = picture::SavePictureNow(folder, *png);
    if (!saved) return failed(WordedIn(saved.reason(), language));
    return {std::string(kWindowTitle) + std::string(words.saved) + *saved, SavedNote(*saved, language)};
  } catch (const std::exception& error) {
    return failed(error.what());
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
    // A failed write is told in English, while a failed `sets` is worded in `language`.
    return saved ? std::string(kWindowTitle) + std::string(words.exported) + *saved
                 : failed + console::English(saved.reason());
  } catch (const std::exception& error) {
    return failed + error.what();
  }
}

}  // namespace backends
