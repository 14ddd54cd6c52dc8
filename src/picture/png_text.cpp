#include "picture/png_text.h"

#include <algorithm>
#include <array>

#include "console/utf8.h"
#include "picture/deflate.h"

namespace picture {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;  // PNG's own limit
// The largest side of any picture the program writes (a poster's); a
// header that claims more is not one of ours.
constexpr uint32_t kMaxSide = 16384;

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

// What the file's compressed texts may still take: inflating one costs a
// buffer of all the bytes left, so their number is capped too.
struct InflateBudget {
  size_t bytes = kMaxInflatedText;
  int texts = 8;
};

// An iTXt chunk's data, read into `chunk`; a compressed text is inflated
// within `budget`.
std::optional<console::Reason> ParseItxt(std::span<const uint8_t> data, std::optional<TextChunk>& chunk,
                                         InflateBudget& budget) {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  const size_t keywordEnd = bytes.find('\0');
  if (keywordEnd == std::string_view::npos || keywordEnd == 0 || keywordEnd > 79 || keywordEnd + 3 > bytes.size())
    return console::Refusal(console::ReasonCode::kTextChunkMalformed);
  const bool compressed = bytes[keywordEnd + 1] != 0;
  const size_t languageEnd = bytes.find('\0', keywordEnd + 3);
  if (languageEnd == std::string_view::npos) return console::Refusal(console::ReasonCode::kTextChunkMalformed);
  const size_t translatedEnd = bytes.find('\0', languageEnd + 1);
  if (translatedEnd == std::string_view::npos) return console::Refusal(console::ReasonCode::kTextChunkMalformed);
  TextChunk text{std::string(bytes.substr(0, keywordEnd)), std::string(bytes.substr(translatedEnd + 1))};
  if (compressed) {
    // Legal iTXt that some PNG optimisers write: zlib data, inflated up to a
    // cap on all the file's texts, so that small chunks cannot expand
    // without end.
    if (bytes[keywordEnd + 2] != 0) return console::Refusal(console::ReasonCode::kTextUnknownMethod, {text.keyword});
    if (--budget.texts < 0) return console::Refusal(console::ReasonCode::kTooManyCompressedTexts);
    const auto inflated = Inflate(data.subspan(translatedEnd + 1), budget.bytes);
    if (!inflated) return console::Refusal(console::ReasonCode::kTextDoesNotInflate, inflated.reason(), {text.keyword});
    budget.bytes -= inflated->size();
    text.text.assign(inflated->begin(), inflated->end());
  }
  if (!console::IsUtf8(text.text)) return console::Refusal(console::ReasonCode::kTextNotUtf8, {text.keyword});
  chunk = std::move(text);
  return std::nullopt;
}

// The header's 13 bytes: a width and height the program could have
// written, so that nothing sized from them can be asked to be huge.
std::optional<console::Reason> HeaderMisfits(std::span<const uint8_t> data) {
  if (data.size() != 13) return console::Refusal(console::ReasonCode::kPngHeaderMalformed);
  const uint32_t width = ReadBigEndian(&data[0]), height = ReadBigEndian(&data[4]);
  if (width == 0 || height == 0) return console::Refusal(console::ReasonCode::kPictureEmpty);
  if (width > kMaxSide || height > kMaxSide)
    return console::Refusal(console::ReasonCode::kPictureTooLarge, {std::to_string(width), std::to_string(height)});
  return std::nullopt;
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

console::Expected<std::vector<TextChunk>> ReadTextChunks(std::span<const uint8_t> png) {
  if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) {
    return console::Refusal(console::ReasonCode::kNotPng);
  }
  std::vector<TextChunk> chunks;
  bool imageData = false;  // an IDAT chunk has come
  InflateBudget inflateBudget;
  size_t at = kSignature.size();
  for (;;) {
    const size_t left = png.size() - at;
    if (left < 12) {
      return console::Refusal(console::ReasonCode::kFileCutShort);
    }
    const uint32_t length = ReadBigEndian(&png[at]);
    if (length > kMaxChunkLength) {
      return console::Refusal(console::ReasonCode::kChunkTooLong, {std::to_string(length)});
    }
    if (length > left - 12) {
      return console::Refusal(console::ReasonCode::kFileCutShortInChunk, {std::to_string(length)});
    }
    const std::span<const uint8_t> typeAndData = png.subspan(at + 4, 4 + length);
    if (Crc(typeAndData) != ReadBigEndian(&png[at + 8 + length])) {
      return console::Refusal(console::ReasonCode::kChunkDamaged);
    }
    const std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
    const std::span<const uint8_t> data = typeAndData.subspan(4);
    const bool first = at == kSignature.size();
    if (first != (type == "IHDR")) {
      return console::Refusal(first ? console::ReasonCode::kNoPngHeaderFirst : console::ReasonCode::kSecondPngHeader);
    }
    if (first)
      if (auto misfit = HeaderMisfits(data)) return *misfit;
    if (type == "iTXt") {
      std::optional<TextChunk> chunk;
      if (auto malformed = ParseItxt(data, chunk, inflateBudget)) return *malformed;
      if (chunk) chunks.push_back(std::move(*chunk));
    }
    imageData |= type == "IDAT";
    at += 12 + length;
    if (type == "IEND") {
      if (!imageData) return console::Refusal(console::ReasonCode::kNoImageData);
      if (at != png.size()) return console::Refusal(console::ReasonCode::kPastPngEnd);
      return chunks;
    }
  }
}

}  // namespace picture
