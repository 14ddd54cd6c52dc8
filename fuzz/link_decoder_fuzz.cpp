// A link from anyone: decoding it must never crash, hang or read out of
// bounds, whatever it accepts must come back the same from its own link,
// and the program must run on from it safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/moment.h"
#include "run_moment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  const auto moment = ReadLink(link);
  if (!moment) return 0;
  const auto again = ReadLink(picture::LinkOf(*moment));
  if (!again || again->keys != moment->keys || again->endStep != moment->endStep || again->digest != moment->digest)
    std::abort();
  // A link that is not exact goes on from its values at once: that is the
  // way that trusts them.
  RunMoment(*moment, Return::kFresh);
  return 0;
}
