// The key script that a picture carries in its "ifsdraw-keys" text, read
// from a file that may come from anyone: the file, the text and the script
// are checked, and a script that would run too long is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_script.h"
#include "picture/png_text.h"

namespace picture {

inline constexpr std::string_view kKeysKeyword = "ifsdraw-keys";

// Limits of a replayed script: its keys, and the points and steps its holds
// ask for in all (a point takes 16 steps while drawing). The window draws
// about 2*10^13 points in a day: the limits admit several days of drawing,
// so that every picture the program wrote replays.
inline constexpr size_t kMaxRecipeKeys = 100000;
inline constexpr int64_t kMaxRecipePoints = 100'000'000'000'000;
inline constexpr int64_t kMaxRecipeSteps = 16 * kMaxRecipePoints;

// The bytes of the file at `path`, or why not when it cannot be read, is a folder or is too large to be a picture of
// ifsdraw.
console::Expected<std::vector<uint8_t>> ReadPictureFile(const std::string& path);

// The script of the picture at `path`, or why not.
console::Expected<std::vector<console::ScriptItem>> ReadRecipeFile(const std::string& path);

// The script of `png`, or why not.
console::Expected<std::vector<console::ScriptItem>> ReadRecipe(std::span<const uint8_t> png);

// The script that the text chunks of a picture carry, or why not.
console::Expected<std::vector<console::ScriptItem>> RecipeOf(const std::vector<TextChunk>& chunks);

// The items of a recipe's script text, within the limits above.
console::Expected<std::vector<console::ScriptItem>> ParseRecipeScript(std::string_view script);

// Why a script's keys were refused, within `code`'s words, except that a
// script of a later revision is refused for that alone.
inline console::Reason WithinKeys(console::ReasonCode code, const console::Reason& why) {
  return why.code == console::ReasonCode::kNewerRevision ? why : console::Refusal(code, why);
}

}  // namespace picture
