#include "picture/recipe_reader.h"

#include <filesystem>
#include <fstream>

#include "picture/png_text.h"

namespace console {
namespace {

std::nullopt_t Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return std::nullopt;
}

// The pictures the program writes are well under a megabyte.
constexpr std::streamsize kMaxFileBytes = 64 << 20;

}  // namespace

std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& path, std::string* error) {
  std::error_code failure;
  if (std::filesystem::is_directory(path, failure)) return Fail(error, "a folder, not a picture");
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open the file");
  std::vector<uint8_t> bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) {
    if (static_cast<std::streamsize>(bytes.size()) + in.gcount() > kMaxFileBytes)
      return Fail(error, "the file is too large to be a picture of ifsdraw");
    bytes.insert(bytes.end(), block, block + in.gcount());
  }
  if (in.bad()) return Fail(error, "cannot read the file");
  return bytes;
}

std::optional<std::vector<ScriptItem>> ReadRecipeFile(const std::string& path, std::string* error) {
  const auto bytes = ReadPictureFile(path, error);
  if (!bytes) return std::nullopt;
  return ReadRecipe(*bytes, error);
}

std::optional<std::vector<ScriptItem>> ReadRecipe(std::span<const uint8_t> png, std::string* error) {
  const auto chunks = ReadTextChunks(png, error);
  if (!chunks) return std::nullopt;
  return RecipeOf(*chunks, error);
}

std::optional<std::vector<ScriptItem>> RecipeOf(const std::vector<TextChunk>& chunks, std::string* error) {
  const TextChunk* keys = nullptr;
  for (const TextChunk& chunk : chunks) {
    if (chunk.keyword != kKeysKeyword) continue;
    if (keys != nullptr) return Fail(error, "the picture carries two key scripts");
    keys = &chunk;
  }
  if (keys == nullptr) return Fail(error, "the picture carries no key script (no \"ifsdraw-keys\" text)");
  return ParseRecipeScript(keys->text, error);
}

std::optional<std::vector<ScriptItem>> ParseRecipeScript(std::string_view script, std::string* error) {
  // Each key takes at least one character: a longer text cannot be within
  // the limits, and is refused before it is parsed.
  constexpr size_t kMaxText = kMaxRecipeKeys * 24;
  if (script.size() > kMaxText) return Fail(error, "the key script is too long");
  std::string problem;
  auto items = ParseKeyScript(script, &problem);
  if (!items)
    return Fail(error, IsNewerRevisionRefusal(problem) ? problem : "the key script does not parse: " + problem);
  size_t keys = 0;
  int64_t points = 0, steps = 0;
  for (const ScriptItem& item : *items) {
    if (item.key != 0 && ++keys > kMaxRecipeKeys)
      return Fail(error, "the key script has more than " + std::to_string(kMaxRecipeKeys) + " keys");
    // Each hold is below 10^15, so the sums cannot overflow before the test.
    points += item.holdPoints;
    steps += item.holdSteps;
    if (points > kMaxRecipePoints) return Fail(error, "the key script asks for more than 10^14 points");
    if (steps > kMaxRecipeSteps) return Fail(error, "the key script asks for more than 1.6*10^15 steps");
  }
  return items;
}

}  // namespace console
