// Base64 with the URL's alphabet ('-' and '_', no padding): bytes written
// so that they travel in an address's fragment and in a text chunk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace picture {

std::string EncodeBase64Url(std::span<const uint8_t> bytes);

// The bytes of `text`, or nothing when it holds a character outside the
// alphabet or is cut at an impossible length.
std::optional<std::vector<uint8_t>> DecodeBase64Url(std::string_view text);

}  // namespace picture
