// Fuzzes the reader of the recipe that pictures carry. An input whose first
// byte is even is a whole file; an odd one has the rest wrapped, with a
// correct checksum, as the data of an iTXt chunk in a small valid PNG, so
// that the fuzzer reaches the text and script parsers behind the checksum.
// Whatever is accepted must be within the replay limits, and text chunks
// that read back must read back the same once written again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/png_text.h"
#include "picture/recipe_reader.h"

namespace {

// A 1 x 1 grey PNG: signature, header, one data chunk, end.
const std::vector<uint8_t> kTinyPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x7E, 0x9B, 0x55, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01,
    0xE5, 0x27, 0xDE, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// kTinyPng with an iTXt chunk holding `data`, right after the header.
std::vector<uint8_t> WrapAsText(const uint8_t* data, size_t size) {
  constexpr size_t kChunk = 33;
  std::vector<uint8_t> chunk = {0, 0, 0, 0, 'i', 'T', 'X', 't'};
  chunk.insert(chunk.end(), data, data + size);
  const auto length = static_cast<uint32_t>(size);
  for (int i = 0; i < 4; ++i) chunk[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 4; i < chunk.size(); ++i) {
    crc ^= chunk[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  std::vector<uint8_t> out(kTinyPng.begin(), kTinyPng.begin() + kChunk);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), kTinyPng.begin() + kChunk, kTinyPng.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<uint8_t> file =
      (data[0] & 1) != 0 ? WrapAsText(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);

  const auto script = picture::ReadRecipe(file);
  if (script) {
    size_t keys = 0;
    int64_t points = 0, steps = 0;
    for (const console::ScriptItem& item : *script) {
      keys += item.key != 0;
      points += item.holdPoints;
      steps += item.holdSteps;
    }
    if (keys > picture::kMaxRecipeKeys || points > picture::kMaxRecipePoints || steps > picture::kMaxRecipeSteps)
      Fail("a script beyond the limits was accepted");
  }

  const auto chunks = picture::ReadTextChunks(file);
  if (chunks) {
    const auto again = picture::ReadTextChunks(picture::AddTextChunks(kTinyPng, *chunks));
    if (!again || again->size() != chunks->size()) Fail("text chunks did not read back");
    for (size_t i = 0; i < chunks->size(); ++i)
      if ((*again)[i].keyword != (*chunks)[i].keyword || (*again)[i].text != (*chunks)[i].text)
        Fail("a text chunk read back differently");
  }
  return 0;
}
