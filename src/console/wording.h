// The program's words in the two languages the screen can show them in.
//
// The program prints its texts as it always has. A text it has given in
// both languages (a Phrase, found through the phrasebook it hands the
// console) keeps in every cell it covers where it came from, so that the
// screen can show it in the language of the person reading it. That
// language is the viewer's choice: it changes what the screen shows, never
// what the program does, records, or keeps in the text grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

enum class Language : uint8_t {
  kJapanese,  // the texts as the program prints them
  kEnglish,
};

// One text of the program in both languages. The English form is plain
// ASCII, one column a character. Where the program prints more after the
// text on the same row, both forms take the same columns, so that what
// follows stands where it stands in Japanese; a text that ends its line
// may be wider in English, over the blank cells after it.
struct Phrase {
  std::string_view japanese;
  std::string_view english;
};

// The phrase whose Japanese form is `text`, or nullptr for a text the
// program does not word in English (numbers, blanks, answers, or words
// that are already English).
using Phrasebook = const Phrase* (*)(std::string_view text);

// "ja" and "en", as the command lines and the page name the languages.
inline std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::kJapanese;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

inline std::string_view LanguageName(Language language) { return language == Language::kEnglish ? "en" : "ja"; }

}  // namespace console
