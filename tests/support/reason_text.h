// A refusal as the user reads it: the reason of an empty result in
// English, or nothing when there is a result.
#pragma once

#include <string>

#include "console/expected.h"

template <class T>
std::string Why(const console::Expected<T>& result) {
  return result ? std::string() : console::English(result.reason());
}
