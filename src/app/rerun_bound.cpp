/*
 * Builds the refusals for re-runs too long to start unasked, each giving the step count and a
 * rough duration worked out at kRerunStepsPerSecond.
 */
#include "app/rerun_bound.h"

#include <algorithm>
#include <cmath>

namespace {

// "about 13 hours", "about 2 minutes", "about 3 days".
std::string Duration(double seconds) {
  const struct {
    double length;
    const char* name;
  } units[] = {{365.25 * 86400, "year"}, {86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"}};
  for (const auto& unit : units) {
    // Units longer than the time are skipped, except seconds, which take anything under a minute.
    if (seconds < unit.length && unit.length > 1) continue;
    // The count is rounded and is at least 1: 5400 s is 1.5 hours, which rounds to "about 2
    // hours", and 0.3 s gives "about 1 second".
    const double count = std::max(1.0, std::round(seconds / unit.length));
    // Only the year unit can reach this, since any smaller unit is skipped for a larger one first.
    if (count > 1e6) return "more than a million years";
    const auto whole = static_cast<long long>(count);
    return "about " + std::to_string(whole) + " " + unit.name + (whole == 1 ? "" : "s");
  }
  return "";
}

}  // namespace

console::Reason RerunTooLong(int64_t steps) {
  return console::Refusal(console::ReasonCode::kRerunTooLong,
                          {std::to_string(steps), Duration(static_cast<double>(steps) / kRerunStepsPerSecond)});
}

console::Reason CheckTooLong(int64_t steps) {
  return console::Refusal(console::ReasonCode::kCheckTooLong,
                          {std::to_string(steps), Duration(static_cast<double>(steps) / kRerunStepsPerSecond)});
}
