// A picture's moment text from anyone: reading it must never crash, hang or
// read out of bounds, whatever it accepts must read back the same after
// writing it again, and the program must run on from it safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/moment.h"
#include "app/rerun_bound.h"
#include "app/ways_back.h"
#include "console/prelude.h"
#include "run_moment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first line is the key script, the rest the moment's text.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  if (newline == std::string::npos) return 0;
  const auto moment = ReadMomentText(input.substr(newline + 1), input.substr(0, newline));
  if (!moment) return 0;
  const auto again = ReadMomentText(picture::MomentText(*moment), moment->keys);
  if (!again || again->plane != moment->plane || again->digest != moment->digest) std::abort();
  // Checking it costs no more than the bound, however many edits and holds
  // its keys hold: a way that would is left out before anything runs.
  try {
    if (const auto ways = WaysBackTo(*moment, Return::kRestore)) {
      int64_t steps = 0;
      for (const WayBack& way : ways->ways)
        steps += way.way == Return::kRerun ? moment->endStep : console::StepsOfRun(way.prelude);
      if (steps > kMostRerunSteps) std::abort();
    }
  } catch (const MomentRefused&) {
  }
  RunMoment(*moment, Return::kRestore);
  return 0;
}
