#include "picture/moment_codec.h"

#include <cmath>
#include <cstring>
#include <span>

#include "console/prelude.h"
#include "console/screen.h"
#include "picture/base64url.h"
#include "picture/deflate.h"
#include "picture/recipe_reader.h"

namespace picture {
namespace {

constexpr size_t kPlaneBytes = console::kPlaneWidth * console::kPlaneHeight / 2;  // two pixels a byte

// A float's bits, so that the snapshot keeps every value exactly (NaN payloads and -0 included).
uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatOf(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
// Every count a moment holds is of event checks but its points, and every
// point takes more than this many checks (a pass is sixteen).
constexpr int64_t kChecksPerPointAtLeast = 8;
// A moment's bytes: version, three counts, two 64-bit values, the state,
// twelve floats, the plane's flag, then its check.
constexpr size_t kMomentBytes = 1 + 3 * 8 + 2 * 8 + 1 + 12 * 4 + 1 + 4;
// Keys within the recipe limits take at most this much text.
constexpr size_t kMaxKeysText = kMaxRecipeKeys * 24;
constexpr size_t kMaxLinkText = 4 << 20;

uint32_t Check(std::span<const uint8_t> bytes) {
  Fnv64 hash;
  hash.Add(bytes.data(), bytes.size());
  return static_cast<uint32_t>(hash.value ^ (hash.value >> 32));
}

class Writer {
 public:
  void Byte(uint8_t value) { bytes_.push_back(value); }
  void Word(uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  void Bytes(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool Has(size_t size) const { return bytes_.size() - at_ >= size; }
  uint8_t Byte() { return bytes_[at_++]; }
  uint64_t Word(int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= uint64_t{bytes_[at_++]} << (8 * i);
    return value;
  }
  std::span<const uint8_t> Bytes(size_t size) {
    const auto part = bytes_.subspan(at_, size);
    at_ += size;
    return part;
  }
  size_t at() const { return at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

console::Reason Fail(console::ReasonCode code, std::vector<std::string> args = {}) {
  return console::Refusal(code, std::move(args));
}

bool IsWhole(float value, float low, float high) { return value >= low && value <= high && value == std::floor(value); }

// Version 1: "m1." and "k1.". Saved pictures and links hold these bytes,
// so this code reads them as it is for ever; a later layout is a version
// of its own beside it, and the dispatch below picks one by the prefix.
namespace v1 {

constexpr uint8_t kVersion = 1;
constexpr std::string_view kMomentPrefix = "m1.";
constexpr std::string_view kLinkPrefix = "k1.";

std::vector<uint8_t> MomentBytes(const Moment& moment, bool withPlane) {
  Writer out;
  out.Byte(kVersion);
  out.Word(static_cast<uint64_t>(moment.endStep), 8);
  out.Word(static_cast<uint64_t>(moment.points), 8);
  out.Word(static_cast<uint64_t>(moment.stateStep), 8);
  out.Word(moment.randomState, 8);
  out.Word(moment.digest, 8);
  out.Byte(moment.state);
  for (float value : moment.drawing) out.Word(BitsOf(value), 4);
  const bool plane = withPlane && !moment.plane.empty();
  out.Byte(plane ? 1 : 0);
  if (plane) {
    for (size_t i = 0; i < moment.plane.size(); i += 2)
      out.Byte(static_cast<uint8_t>((moment.plane[i] & 15) | ((moment.plane[i + 1] & 15) << 4)));
  }
  out.Word(Check(out.bytes()), 4);
  return std::move(out.bytes());
}

// The moment in `in` (its keys given apart), every value checked.
console::Expected<Moment> ReadMomentBytes(Reader& in, std::string keys,
                                          const std::vector<console::ScriptItem>* parsed) {
  if (!in.Has(kMomentBytes)) return Fail(console::ReasonCode::kMomentCutShort);
  Moment moment;
  if (in.Byte() != kVersion) return Fail(console::ReasonCode::kMomentUnknownVersion);
  moment.endStep = static_cast<int64_t>(in.Word(8));
  moment.points = static_cast<int64_t>(in.Word(8));
  moment.stateStep = static_cast<int64_t>(in.Word(8));
  moment.randomState = in.Word(8);
  moment.digest = in.Word(8);
  moment.state = in.Byte();
  for (float& value : moment.drawing) value = FloatOf(static_cast<uint32_t>(in.Word(4)));
  const uint8_t hasPlane = in.Byte();
  if (hasPlane > 1) return Fail(console::ReasonCode::kMomentDamaged);
  if (hasPlane == 1) {
    if (!in.Has(kPlaneBytes + 4)) return Fail(console::ReasonCode::kMomentCutShort);
    const auto packed = in.Bytes(kPlaneBytes);
    moment.plane.resize(packed.size() * 2);
    for (size_t i = 0; i < packed.size(); ++i) {
      moment.plane[2 * i] = packed[i] & 15;
      moment.plane[2 * i + 1] = static_cast<uint8_t>(packed[i] >> 4);
    }
  }
  in.Word(4);  // the check, tested before (ReadCheckedMoment)
  std::optional<console::Prelude> prelude;
  if (parsed != nullptr) {
    prelude = console::PreludeOfScript(*parsed);
  } else {
    const auto script = ParseRecipeScript(keys);
    if (!script) return WithinKeys(console::ReasonCode::kMomentKeys, script.reason());
    prelude = console::PreludeOfScript(*script);
  }
  if (!prelude || prelude->endStep != moment.endStep) return Fail(console::ReasonCode::kMomentNotItsKeys);
  if (moment.points < 0 || moment.points > moment.endStep / kChecksPerPointAtLeast + 1)
    return Fail(console::ReasonCode::kMomentPointCount);
  if (moment.stateStep < 0 || moment.stateStep > moment.endStep) return Fail(console::ReasonCode::kMomentStateStep);
  for (size_t i = 0; i < 10; ++i)
    if (!std::isfinite(moment.drawing[i])) return Fail(console::ReasonCode::kMomentNumberRange);
  const float r = moment.drawing[10], co = moment.drawing[11];
  // What the renderer holds as whole numbers: R a digit or a map, CO the
  // colour of a map or none yet. Whether they suit the transform set is
  // for the arrival to tell (app/moment.h).
  if (!IsWhole(r, 0, 9)) return Fail(console::ReasonCode::kMomentMapRange);
  if (!(co == 0 || (IsWhole(co, 4, 12) && static_cast<int>(co) % 2 == 0)))
    return Fail(console::ReasonCode::kMomentColourRange);
  moment.parsed = std::make_shared<const ParsedKeys>(ParsedKeys{keys, std::move(*prelude)});
  moment.keys = std::move(keys);
  return moment;
}

// Checks the bytes' own check, then reads them.
console::Expected<Moment> ReadCheckedMoment(std::span<const uint8_t> bytes, std::string keys,
                                            const std::vector<console::ScriptItem>* parsed = nullptr) {
  if (bytes.size() < 4) return Fail(console::ReasonCode::kMomentCutShort);
  const auto body = bytes.first(bytes.size() - 4);
  Reader tail(bytes.last(4));
  if (Check(body) != static_cast<uint32_t>(tail.Word(4))) return Fail(console::ReasonCode::kMomentCheckFails);
  Reader in(bytes);
  auto moment = ReadMomentBytes(in, std::move(keys), parsed);
  if (moment && !in.AtEnd()) return Fail(console::ReasonCode::kMomentBytesPastEnd);
  return moment;
}

std::string EncodeMomentText(const Moment& moment) {
  return std::string(kMomentPrefix) + EncodeBase64Url(DeflateRaw(MomentBytes(moment, true)));
}

console::Expected<Moment> DecodeMomentText(std::string_view text, std::string keys,
                                           const std::vector<console::ScriptItem>* parsed) {
  const auto packed = DecodeBase64Url(text.substr(kMomentPrefix.size()));
  if (!packed) return Fail(console::ReasonCode::kMomentNotBase64);
  const auto bytes = InflateRaw(*packed, kMomentBytes + kPlaneBytes);
  if (!bytes) return console::Refusal(console::ReasonCode::kMomentDamagedBy, bytes.reason());
  return ReadCheckedMoment(*bytes, std::move(keys), parsed);
}

std::string EncodeLink(const Moment& moment) {
  Writer out;
  out.Byte(kVersion);
  out.Word(moment.keys.size(), 4);
  out.Bytes(std::span(reinterpret_cast<const uint8_t*>(moment.keys.data()), moment.keys.size()));
  out.Bytes(MomentBytes(moment, false));
  return std::string(kLinkPrefix) + EncodeBase64Url(DeflateRaw(out.bytes()));
}

console::Expected<Moment> DecodeLink(std::string_view link) {
  const auto packed = DecodeBase64Url(link.substr(kLinkPrefix.size()));
  if (!packed || packed->empty()) return Fail(console::ReasonCode::kLinkDamagedOrShort);
  const auto bytes = InflateRaw(*packed, 1 + 4 + kMaxKeysText + kMomentBytes);
  if (!bytes) return Fail(console::ReasonCode::kLinkDamagedOrShort);
  Reader in(*bytes);
  if (!in.Has(5) || in.Byte() != kVersion) return Fail(console::ReasonCode::kLinkDamagedOrShort);
  const uint64_t keysSize = in.Word(4);
  if (keysSize > kMaxKeysText || !in.Has(keysSize)) return Fail(console::ReasonCode::kLinkDamagedOrShort);
  const auto keyBytes = in.Bytes(keysSize);
  std::string keys(keyBytes.begin(), keyBytes.end());
  const auto rest = std::span(*bytes).subspan(in.at());
  if (rest.size() < 4 || Check(rest.first(rest.size() - 4)) != Reader(rest.last(4)).Word(4))
    return Fail(console::ReasonCode::kLinkDamagedOrShort);
  auto moment = ReadCheckedMoment(rest, std::move(keys));
  if (moment && !moment->plane.empty()) return Fail(console::ReasonCode::kLinkDamaged);
  // The link's check covers its moment, not its keys: keys that do not
  // parse are a damaged link, said as such with what went wrong.
  if (!moment && moment.reason().code == console::ReasonCode::kMomentKeys)
    return console::Refusal(console::ReasonCode::kLinkDamagedKeys, *moment.reason().cause);
  return moment;
}

}  // namespace v1

// The version a prefix such as "m1." or "k12." names: its letter, a whole
// number, then a dot; 0 when it is none.
int VersionOf(std::string_view prefixed, char letter) {
  if (prefixed.empty() || prefixed[0] != letter) return 0;
  int version = 0;
  size_t at = 1;
  for (; at < prefixed.size() && at < 6 && prefixed[at] >= '0' && prefixed[at] <= '9'; ++at)
    version = version * 10 + (prefixed[at] - '0');
  return at > 1 && at < prefixed.size() && prefixed[at] == '.' ? version : 0;
}

}  // namespace

std::string MomentText(const Moment& moment) { return v1::EncodeMomentText(moment); }

console::Expected<Moment> DecodeMomentText(std::string_view text, std::string keys,
                                           const std::vector<console::ScriptItem>* script) {
  switch (VersionOf(text, 'm')) {
    case 1: return v1::DecodeMomentText(text, std::move(keys), script);
    default: return Fail(console::ReasonCode::kMomentUnknownKind);
  }
}

std::string LinkOf(const Moment& moment) { return v1::EncodeLink(moment); }

std::optional<console::Prelude> PreludeOfKeys(const Moment& moment) {
  if (moment.parsed && moment.parsed->keys == moment.keys) return moment.parsed->prelude;
  const auto script = console::ParseKeyScript(moment.keys);
  return script ? console::PreludeOfScript(*script) : std::nullopt;
}

console::Expected<Moment> DecodeLink(std::string_view link) {
  if (link.size() > kMaxLinkText) return Fail(console::ReasonCode::kLinkTooLong);
  if (const size_t hash = link.find('#'); hash != std::string_view::npos) link.remove_prefix(hash + 1);
  const size_t dot = link.find('.');
  if (dot == std::string_view::npos || dot == 0 || link[0] != 'k') return Fail(console::ReasonCode::kNotLink);
  switch (VersionOf(link, 'k')) {
    case 1: return v1::DecodeLink(link);
    default: return Fail(console::ReasonCode::kLinkUnknownKind, {std::string(link.substr(0, dot))});
  }
}

}  // namespace picture
