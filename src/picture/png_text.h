// Text chunks (iTXt: UTF-8) in PNG files: adding them to a
// picture the program encodes, and reading them back from a file that may
// come from anyone, so every length and checksum is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/expected.h"

namespace picture {

struct TextChunk {
  std::string keyword;  // 1 to 79 printable Latin-1 characters, e.g. "Title"
  std::string text;     // UTF-8
};

// `png` with one iTXt chunk per entry of `chunks` right after its header.
std::vector<uint8_t> AddTextChunks(std::span<const uint8_t> png, const std::vector<TextChunk>& chunks);

// A file's compressed texts (eight at most) inflate to this many bytes at
// most, in all.
inline constexpr size_t kMaxInflatedText = 16 << 20;

// The iTXt chunks of `png`, in file order, compressed ones inflated.
// Why not, when the file is not a whole, undamaged PNG (a
// header first, of a size the program could have written, image data, and
// the end chunk last with nothing after it) or a text is damaged or not
// valid UTF-8.
console::Expected<std::vector<TextChunk>> ReadTextChunks(std::span<const uint8_t> png);

}  // namespace picture
