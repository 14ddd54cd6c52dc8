// The program's words in English: every text it shows in Japanese, with
// the English the screen shows in its place when the viewer reads English
// (console/wording.h). The program prints only the Japanese; the English
// is looked up by it as the text is printed.
#pragma once

#include <span>
#include <string_view>

#include "console/wording.h"

// The phrase whose Japanese form is `text`, or nullptr (console::Phrasebook).
const console::Phrase* FindWords(std::string_view text);

// Every phrase of the program.
std::span<const console::Phrase> AllWords();
