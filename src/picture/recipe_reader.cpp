/*
 * Reads a picture file and turns the "ifsdraw-keys" text it carries into key-script items within
 * fixed limits. The path runs from file to bytes (ReadPictureFile), bytes to iTXt chunks
 * (ReadTextChunks), chunks to the one keys text (RecipeOf) and text to checked items
 * (ParseRecipeScript). Each step returns the first refusal it meets, and no later step runs then;
 * each can also be called alone on what the step before it produced.
 */
#include "picture/recipe_reader.h"

#include "picture/png_text.h"
#include "picture/regular_file.h"

namespace picture {
namespace {

// The pictures the program writes are well under a megabyte.
constexpr size_t kMaxFileBytes = 64 << 20;

}  // namespace

console::Expected<std::vector<uint8_t>> ReadPictureFile(const std::string& path) {
  const FileBytes file = ReadRegularFile(path, kMaxFileBytes);
  switch (file.fault) {
    // The file's bytes are copied out of the string into the vector the callers take.
    case FileFault::kNone: return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
    case FileFault::kFolder: return console::Refusal(console::ReasonCode::kFolderNotPicture);
    case FileFault::kNotRegular: return console::Refusal(console::ReasonCode::kNotRegularFile);
    case FileFault::kCannotOpen: return console::Refusal(console::ReasonCode::kCannotOpenFile);
    case FileFault::kTooLarge: return console::Refusal(console::ReasonCode::kFileTooLarge);
    // A read failure, and any value not named above, ends in the refusal after the switch.
    case FileFault::kCannotRead: break;
  }
  return console::Refusal(console::ReasonCode::kCannotReadFile);
}

console::Expected<std::vector<console::ScriptItem>> ReadRecipeFile(const std::string& path) {
  const auto bytes = ReadPictureFile(path);
  if (!bytes) return bytes.reason();
  return ReadRecipe(*bytes);
}

console::Expected<std::vector<console::ScriptItem>> ReadRecipe(std::span<const uint8_t> png) {
  const auto chunks = ReadTextChunks(png);
  if (!chunks) return chunks.reason();
  return RecipeOf(*chunks);
}

console::Expected<std::vector<console::ScriptItem>> RecipeOf(const std::vector<TextChunk>& chunks) {
  const TextChunk* keys = nullptr;
  for (const TextChunk& chunk : chunks) {
    if (chunk.keyword != kKeysKeyword) continue;
    // A second keys text is refused rather than choosing one; texts under other keywords are
    // ignored.
    if (keys != nullptr) return console::Refusal(console::ReasonCode::kTwoKeyScripts);
    keys = &chunk;
  }
  if (keys == nullptr) return console::Refusal(console::ReasonCode::kNoKeyScript);
  return ParseRecipeScript(keys->text);
}

console::Expected<std::vector<console::ScriptItem>> ParseRecipeScript(std::string_view script) {
  // Each key takes at least one character: a longer text cannot be within
  // the limits, and is refused before it is parsed.
  constexpr size_t kMaxText = kMaxRecipeKeys * 24;
  if (script.size() > kMaxText) return console::Refusal(console::ReasonCode::kKeyScriptTooLong);
  auto items = console::ParseKeyScript(script);
  // A parse failure is wrapped in the parse refusal, except a script of a later revision, which is
  // refused for that alone.
  if (!items) return WithinKeys(console::ReasonCode::kKeyScriptParse, items.reason());
  size_t keys = 0;
  int64_t points = 0, steps = 0;
  for (const console::ScriptItem& item : *items) {
    // Items with key 0 are not counted as keys, yet their holds still add to the points and steps.
    if (item.key != 0 && ++keys > kMaxRecipeKeys)
      return console::Refusal(console::ReasonCode::kTooManyKeys, {std::to_string(kMaxRecipeKeys)});
    // Each hold is below 10^15, so the sums cannot overflow before the test.
    points += item.holdPoints;
    steps += item.holdSteps;
    // The totals are tested after every item, so the refusal comes at the first item that crosses
    // a limit.
    if (points > kMaxRecipePoints) return console::Refusal(console::ReasonCode::kTooManyPoints);
    if (steps > kMaxRecipeSteps) return console::Refusal(console::ReasonCode::kTooManySteps);
  }
  return items;
}

}  // namespace picture
