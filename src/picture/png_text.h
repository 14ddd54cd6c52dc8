// Text chunks (iTXt: UTF-8, uncompressed) in PNG files: adding them to a
// picture the program encodes, and reading them back from a file that may
// come from anyone, so every length and checksum is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct TextChunk {
  std::string keyword;  // 1 to 79 printable Latin-1 characters, e.g. "Title"
  std::string text;     // UTF-8
};

// `png` with one iTXt chunk per entry of `chunks` right after its header.
std::vector<uint8_t> AddTextChunks(std::span<const uint8_t> png, const std::vector<TextChunk>& chunks);

// The uncompressed iTXt chunks of `png`, in file order. Nothing, with
// `error` set, when the file is not a whole, undamaged PNG or a text is not
// valid UTF-8.
std::optional<std::vector<TextChunk>> ReadTextChunks(std::span<const uint8_t> png, std::string* error);

}  // namespace console
