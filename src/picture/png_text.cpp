#include "picture/png_text.h"

#include <algorithm>
#include <array>

#include "console/utf8.h"

namespace console {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;  // PNG's own limit

constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t Crc(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t ReadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// keyword, NUL, compression flag 0, method 0, empty language tag, NUL,
// empty translated keyword, NUL, text.
std::vector<uint8_t> EncodeChunk(const TextChunk& chunk) {
  std::vector<uint8_t> out;
  AppendBigEndian(out, 0);  // the length, filled in below
  for (char c : std::string_view("iTXt")) out.push_back(static_cast<uint8_t>(c));
  for (char c : chunk.keyword) out.push_back(static_cast<uint8_t>(c));
  out.insert(out.end(), 5, uint8_t{0});
  for (char c : chunk.text) out.push_back(static_cast<uint8_t>(c));
  const auto length = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
  AppendBigEndian(out, Crc(std::span(out).subspan(4)));
  return out;
}

bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

// An iTXt chunk's data: `chunk` is filled when it is uncompressed.
bool ParseItxt(std::span<const uint8_t> data, std::optional<TextChunk>& chunk, std::string* error) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  const size_t keywordEnd = bytes.find('\0');
  if (keywordEnd == std::string_view::npos || keywordEnd == 0 || keywordEnd > 79 || keywordEnd + 3 > bytes.size())
    return Fail(error, "a text chunk is malformed");
  const bool compressed = bytes[keywordEnd + 1] != 0;
  const size_t languageEnd = bytes.find('\0', keywordEnd + 3);
  if (languageEnd == std::string_view::npos) return Fail(error, "a text chunk is malformed");
  const size_t translatedEnd = bytes.find('\0', languageEnd + 1);
  if (translatedEnd == std::string_view::npos) return Fail(error, "a text chunk is malformed");
  if (compressed) return true;  // not one of ours; nothing reads it
  TextChunk text{std::string(bytes.substr(0, keywordEnd)), std::string(bytes.substr(translatedEnd + 1))};
  if (!IsUtf8(text.text)) return Fail(error, "the text \"" + text.keyword + "\" is not UTF-8");
  chunk = std::move(text);
  return true;
}

}  // namespace

std::vector<uint8_t> AddTextChunks(std::span<const uint8_t> png, const std::vector<TextChunk>& chunks) {
  // The header chunk is always first and always 13 bytes long.
  constexpr size_t kAfterHeader = 8 + 12 + 13;
  std::vector<uint8_t> out(png.begin(), png.begin() + static_cast<ptrdiff_t>(std::min(kAfterHeader, png.size())));
  for (const TextChunk& chunk : chunks) {
    const std::vector<uint8_t> encoded = EncodeChunk(chunk);
    out.insert(out.end(), encoded.begin(), encoded.end());
  }
  if (png.size() > kAfterHeader) out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

std::optional<std::vector<TextChunk>> ReadTextChunks(std::span<const uint8_t> png, std::string* error) {
  if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) {
    Fail(error, "not a PNG file");
    return std::nullopt;
  }
  std::vector<TextChunk> chunks;
  size_t at = kSignature.size();
  for (;;) {
    const size_t left = png.size() - at;
    if (left < 12) {
      Fail(error, "the file is cut short");
      return std::nullopt;
    }
    const uint32_t length = ReadBigEndian(&png[at]);
    if (length > kMaxChunkLength) {
      Fail(error, "a chunk claims " + std::to_string(length) + " bytes, more than PNG allows");
      return std::nullopt;
    }
    if (length > left - 12) {
      Fail(error, "the file is cut short inside a chunk of " + std::to_string(length) + " bytes");
      return std::nullopt;
    }
    const std::span<const uint8_t> typeAndData = png.subspan(at + 4, 4 + length);
    if (Crc(typeAndData) != ReadBigEndian(&png[at + 8 + length])) {
      Fail(error, "a chunk is damaged (its checksum does not match)");
      return std::nullopt;
    }
    const std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
    if (type == "iTXt") {
      std::optional<TextChunk> chunk;
      if (!ParseItxt(typeAndData.subspan(4), chunk, error)) return std::nullopt;
      if (chunk) chunks.push_back(std::move(*chunk));
    }
    if (type == "IEND") return chunks;
    at += 12 + length;
  }
}

}  // namespace console
