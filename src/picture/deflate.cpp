#include "picture/deflate.h"

#include <cstdlib>
#include <memory>

#include <stb/stb_image_write.h>

// stb_image_write's deflate, built with the rest of it (screen_dump.cpp);
// its header declares it only inside the implementation.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_SIMD
#include <stb/stb_image.h>

namespace picture {
namespace {

// zlib's format around raw deflate: a two-byte header, and an Adler-32
// checksum at the end.
constexpr size_t kZlibHeader = 2;
constexpr size_t kZlibTrailer = 4;
// How far past the code it decodes stb's decoder reads: four bytes, and as
// many again so that a stream that runs on past the data is found out by
// where it ends rather than read as zeros that are not there.
constexpr size_t kReadAhead = 8;

uint32_t Adler32(std::span<const uint8_t> bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

uint32_t BigEndianAt(std::span<const uint8_t> four) {
  return (uint32_t{four[0]} << 24) | (uint32_t{four[1]} << 16) | (uint32_t{four[2]} << 8) | uint32_t{four[3]};
}

// Where the deflate stream that `stream` has just decoded ends, in bits
// from the start of its input.
size_t StreamEndBits(const stbi__zbuf& stream, const uint8_t* start) {
  // The decoder reads whole bytes ahead of the code it decodes; the bits it
  // holds unread are not the stream's.
  return static_cast<size_t>(stream.zbuffer - start) * 8 - static_cast<size_t>(stream.num_bits);
}

console::Expected<std::vector<uint8_t>> Decode(std::span<const uint8_t> in, size_t maxOut, bool zlib) {
  const auto fail = [](console::ReasonCode code) { return console::Refusal(code); };
  if (in.size() > INT32_MAX - kReadAhead || maxOut >= INT32_MAX) return fail(console::ReasonCode::kDeflateTooLarge);
  // One byte more than allowed tells data that would inflate past the cap.
  std::vector<uint8_t> out(maxOut + 1);
  // stb's decoder reads a few bytes ahead of the code it decodes and fails
  // when those lie past the data's end: it is given zeros to read there.
  std::vector<uint8_t> padded(in.begin(), in.end());
  padded.resize(in.size() + kReadAhead);
  stbi__zbuf stream{};
  stream.zbuffer = padded.data();
  stream.zbuffer_end = padded.data() + padded.size();
  auto* target = reinterpret_cast<char*>(out.data());
  // stb fails the same way when the output does not fit as when the data
  // is damaged.
  if (!stbi__do_zlib(&stream, target, static_cast<int>(out.size()), 0, zlib ? 1 : 0))
    return fail(console::ReasonCode::kDeflateDamagedOrLarge);
  const auto length = static_cast<size_t>(stream.zout - stream.zout_start);
  if (length > maxOut) return fail(console::ReasonCode::kDeflateInflatesTooMuch);
  out.resize(length);
  // The stream must end where the data does (before zlib's checksum), with
  // its last byte's spare bits clear: anything after it is junk that some
  // other reader might take for part of the data.
  const size_t endBits = StreamEndBits(stream, padded.data());
  const size_t endByte = (endBits + 7) / 8;
  const size_t trailer = zlib ? kZlibTrailer : 0;
  if (endByte + trailer > in.size()) return fail(console::ReasonCode::kDeflateCutShort);
  if (endByte + trailer < in.size()) return fail(console::ReasonCode::kDeflateBytesPastEnd);
  if (endBits % 8 != 0 && (in[endByte - 1] >> (endBits % 8)) != 0)
    return fail(console::ReasonCode::kDeflateBitsPastEnd);
  // stb does not check zlib's checksum: a stream cut short can still
  // decode, so the checksum is what tells it.
  if (zlib && (in.size() < kZlibHeader + kZlibTrailer || Adler32(out) != BigEndianAt(in.last(kZlibTrailer))))
    return fail(console::ReasonCode::kDeflateChecksum);
  return out;
}

}  // namespace

std::vector<uint8_t> DeflateRaw(std::span<const uint8_t> in) {
  int length = 0;
  std::unique_ptr<unsigned char, decltype(&std::free)> zlib(
      stbi_zlib_compress(const_cast<unsigned char*>(in.data()), static_cast<int>(in.size()), &length, 9), &std::free);
  if (!zlib || static_cast<size_t>(length) < kZlibHeader + kZlibTrailer) return {};
  return {zlib.get() + kZlibHeader, zlib.get() + length - kZlibTrailer};
}

console::Expected<std::vector<uint8_t>> InflateRaw(std::span<const uint8_t> in, size_t maxOut) {
  return Decode(in, maxOut, false);
}

console::Expected<std::vector<uint8_t>> Inflate(std::span<const uint8_t> in, size_t maxOut) {
  return Decode(in, maxOut, true);
}

}  // namespace picture
