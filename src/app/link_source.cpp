/*
 * Tells a link from a file name. Text trimmed of surrounding white space counts as a link only if
 * it looks like one and no file exists under the untrimmed name.
 */
#include "app/link_source.h"

#include <filesystem>

#include "app/replay.h"

std::string_view TrimLink(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::optional<std::string> LinkIn(const std::string& source) {
  const std::string_view link = TrimLink(source);
  if (!IsLink(link)) return std::nullopt;
  std::error_code failure;
  if (std::filesystem::exists(source, failure)) return std::nullopt;
  return std::string(link);
}
