// A link from anyone: decoding it must never crash, hang or read out of
// bounds, and whatever it accepts must come back the same from its own link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "picture/moment_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view link(reinterpret_cast<const char*>(data), size);
  const auto moment = console::DecodeLink(link, nullptr);
  if (!moment) return 0;
  const auto again = console::DecodeLink(console::LinkOf(*moment), nullptr);
  if (!again || again->keys != moment->keys || again->endStep != moment->endStep || again->digest != moment->digest)
    std::abort();
  return 0;
}
