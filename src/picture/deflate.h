// Deflate compression for what pictures and links carry: zlib's format
// (iTXt chunks) and raw deflate (links, where every byte counts). Inflating
// reads data from anyone, so its output is capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/expected.h"

namespace picture {

// `in` compressed as raw deflate (no header, no checksum).
std::vector<uint8_t> DeflateRaw(std::span<const uint8_t> in);

// The raw deflate data `in` inflated, or why not when it is damaged or would inflate to more than `maxOut` bytes.
console::Expected<std::vector<uint8_t>> InflateRaw(std::span<const uint8_t> in, size_t maxOut);

// The same for zlib's format (a header and an Adler-32 checksum).
console::Expected<std::vector<uint8_t>> Inflate(std::span<const uint8_t> in, size_t maxOut);

}  // namespace picture
