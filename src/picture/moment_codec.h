// How a moment of the program is written down: in a picture's
// "ifsdraw-moment" text ("m1." and base64url of its deflated bytes, plane
// included), and in a link ("k1." and base64url of the deflated keys and
// bytes, without the plane). Both come from anyone: reading checks every
// length, the check, the version, the keys and each value's range. What the
// values mean to the program is app/moment.h's business.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/expected.h"
#include "console/key_script.h"
#include "console/prelude.h"

namespace picture {

inline constexpr std::string_view kMomentKeyword = "ifsdraw-moment";

// A moment's keys as parsed when it was read or taken, so that going back
// to it does not parse them again.
struct ParsedKeys {
  std::string keys;  // the text they were parsed from
  console::Prelude prelude;
};

struct Moment {
  std::string keys;          // the key script that leads there (a recipe)
  int64_t endStep = 0;       // the event check it ends at
  int64_t points = 0;        // points plotted by then
  uint64_t randomState = 0;  // where the sequence of Random stands
  int64_t stateStep = 0;     // the check at which the running state began
  uint8_t state = 0;         // the running state
  uint64_t digest = 0;       // of the screen's text and the globals the keys decide
  // X, Y, XD, YD, the current map's A, B, C, D, P, Q, then R and CO.
  std::array<float, 12> drawing{};
  // The graphics layer, one palette index a pixel; empty in a link.
  std::vector<uint8_t> plane;
  std::shared_ptr<const ParsedKeys> parsed;  // of `keys`, while they are unchanged
};

// The moment's prelude from its keys, parsed once; nothing when they are
// not a recording's.
std::optional<console::Prelude> PreludeOfKeys(const Moment& moment);

// FNV-1a, 64 bits: the moment's check, and the digest the program makes.
struct Fnv64 {
  uint64_t value = 0xcbf29ce484222325ULL;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ULL;
  }
  template <class T>
  void Add(const T& plain) {
    Add(&plain, sizeof plain);
  }
  void Add(const std::string& text) {
    // Eight bytes on every platform: the browser's size_t has four.
    Add(static_cast<uint64_t>(text.size()));
    Add(text.data(), text.size());
  }
};

// A picture's moment text, and the moment read back from it with the keys
// the picture carries, or why not when anything is wrong.
std::string MomentText(const Moment& moment);
// `script` is the keys already parsed, when the caller has them.
console::Expected<Moment> DecodeMomentText(std::string_view text, std::string keys,
                                           const std::vector<console::ScriptItem>* script = nullptr);

// A link, and the moment read back from the whole address, its fragment
// ("#k1....") or the link alone.
std::string LinkOf(const Moment& moment);
console::Expected<Moment> DecodeLink(std::string_view link);

}  // namespace picture
