// A moment of the program, carried by a picture (beside its keys) or by a
// link (with its keys), and the way back to it.
//
// Going back re-runs the keys with long stretches run short (see
// console/prelude.h): everything the keys decide is made again - the
// screens, texts, transform set, scale and where the program is - and the
// moment puts back what the skipped steps would have made: the current
// point and map, the random sequence, the count of points, and the plane.
// A digest of everything else tells whether the run arrived where the
// recording was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "picture/moment_codec.h"

std::optional<picture::Moment> MomentNow(const console::Console& console, bool withPlane);
// The moment the program on `console` is at now, with its keys, or nothing
// when the run took too many keys to keep them. The keys end with the
// check of where the run is (EndCheckNow).

uint64_t EndCheckNow(const console::Console& console);
// The check a recorded script ends with (<check HEX16>): a digest of where
// the run on `console` is, the moment's digest and what it puts back - the
// points plotted, the random sequence and the plane. A script that carries
// it is refused when re-running every step of it arrives elsewhere.

console::Expected<picture::Moment> ReadMomentText(std::string_view text, std::string keys,
                                                  const std::vector<console::ScriptItem>* script = nullptr);
console::Expected<picture::Moment> ReadLink(std::string_view link);
// A picture's moment and a link, read (see picture/moment_codec.h), with
// the state checked to be one of the program's.

// A link to a moment this near the start opens by re-running every step,
// pixel for pixel (the page does that in a few seconds); a later one opens
// at once, the drawing going on from that moment on a fresh plane.
inline constexpr int64_t kExactLinkSteps = 16 * int64_t{1'000'000'000};
inline bool LinkIsExact(const picture::Moment& moment) { return moment.endStep <= kExactLinkSteps; }

// The ways back to a moment.
enum class Return {
  kRestore,  // long stretches run short; the values and the plane are put back
  kFresh,    // the same, but the plane keeps only what the program drew besides its points (a link)
  kRerun,    // every step run again, and the moment checked against what it made
};

// Thrown out of the run when it arrives at a moment whose values cannot go
// with what its keys made (a map number past the transform set): the moment
// is refused, however it was to be gone back to.
struct MomentRefused {
  console::Reason reason;
};

console::Prelude PreludeTo(const picture::Moment& moment, Return how);
// The prelude that takes a fresh run of the program to `moment`; its
// arrival fails (a mismatch) when the run does not arrive there, and throws
// MomentRefused before anything is put back when the moment cannot be.

inline Return LinkReturn(const picture::Moment& moment) {
  return LinkIsExact(moment) ? Return::kRerun : Return::kFresh;
}
// The way a link opens: kRerun when it is exact, kFresh otherwise.
