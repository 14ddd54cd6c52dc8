#include "run_moment.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "backends/headless/headless_console.h"
#include "console/prelude.h"

namespace {

// More steps than this on the way to the moment would spend the fuzzer's
// time on the keys: a stretch run short is still some 17 million steps.
constexpr int64_t kMostStepsOnTheWay = 2'000'000;
const char kStepsAfter[] = "<steps 3000>";

// Runs a fresh program through `prelude`; false when it parts from it.
bool Run(console::Prelude prelude, const char* then) {
  try {
    auto script = console::ParseKeyScript(then);
    RunHeadless(std::make_unique<backends::HeadlessConsole>(std::move(*script), 0, backends::HeadlessConsole::Refill{},
                                                            std::move(prelude)));
  } catch (const console::PreludeMismatch&) {
    return false;
  } catch (const MomentRefused&) {
    return false;
  }
  return true;
}

}  // namespace

void RunMoment(picture::Moment moment, Return how) {
  console::Prelude probe = PreludeTo(moment, how);
  if (console::StepsOfRun(probe) > kMostStepsOnTheWay) return;
  std::optional<picture::Moment> there;
  probe.arrive = [&there](console::Console& console) {
    there = MomentNow(console, false);
    return true;
  };
  if (!Run(std::move(probe), "") || !there) return;
  moment.digest = there->digest;
  moment.state = there->state;
  moment.stateStep = there->stateStep;
  Run(PreludeTo(moment, how), kStepsAfter);
}
