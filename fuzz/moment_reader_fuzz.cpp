// A picture's moment text from anyone: reading it must never crash, hang or
// read out of bounds, and whatever it accepts must read back the same
// after writing it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "picture/moment_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first line is the key script, the rest the moment's text.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string::npos) return 0;
  std::string error;
  const auto moment = console::DecodeMomentText(input.substr(newline + 1), input.substr(0, newline), &error);
  if (!moment) return 0;
  const auto again = console::DecodeMomentText(console::MomentText(*moment), moment->keys, &error);
  if (!again || again->plane != moment->plane || again->digest != moment->digest) std::abort();
  return 0;
}
