#include "app/opened_recipe.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ifs_open.h"
#include "catalogue/ifs_file.h"
#include "picture/base64url.h"

namespace {

console::Reason Refused(const std::string& why) {
  return console::Refusal(console::ReasonCode::kSystem, {"the file of sets the recipe carries " + why});
}

}  // namespace

std::optional<std::string> OpenedText(const OpenedFile& file) {
  // Even a set of one short map takes more than 20 characters.
  if (file.sets.size() > console::kMaxOpenedText / 20) return std::nullopt;
  std::vector<ifs::Entry> entries;
  for (const OpenedSet& set : file.sets) {
    ifs::Entry entry{set.name, {}};
    for (const OpenedMap& map : set.maps)
      entry.maps.push_back(
          {map.A, map.B, map.C, map.D, map.P, map.Q, set.weighted ? std::optional<float>(map.weight) : std::nullopt});
    entries.push_back(std::move(entry));
  }
  const std::string sets = ifs::Write(entries, "");
  std::string text = std::to_string(file.chosen) + "." +
                     picture::EncodeBase64Url({reinterpret_cast<const uint8_t*>(sets.data()), sets.size()});
  if (text.size() > console::kMaxOpenedText) return std::nullopt;
  return text;
}

console::Expected<OpenedFile> OpenedFromText(std::string_view text) {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 4) return Refused("has no number of a chosen set");
  int chosen = 0;
  for (const char c : text.substr(0, dot)) {
    if (c < '0' || c > '9') return Refused("has no number of a chosen set");
    chosen = chosen * 10 + (c - '0');
  }
  const auto bytes = picture::DecodeBase64Url(text.substr(dot + 1));
  if (!bytes || bytes->empty()) return Refused("is damaged (not base64url)");
  const ifs::Reading reading = ifs::Read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!reading.problems.empty()) return Refused("is refused: " + ifs::Describe(reading.problems.front()));
  if (reading.entries.empty()) return Refused("holds no set");
  for (const ifs::Entry& entry : reading.entries) {
    if (entry.name.size() > kMaxCarriedName || entry.name != ifs::PlainName(entry.name))
      return Refused("names a set as the program would not");
  }
  OpenedFile file = OpenedFileOf(reading.entries);
  if (chosen > static_cast<int>(file.sets.size())) return Refused("chooses a set it does not hold");
  file.chosen = chosen;
  return file;
}

std::optional<std::string> WithOpenedFile(std::string keys) {
  const OpenedFile& file = Opened();
  if (file.empty()) return keys;
  const auto text = OpenedText(file);
  if (!text) return std::nullopt;
  // Recordings start with their revision; the file comes next.
  const size_t at = keys.starts_with("<revision ") ? keys.find('>') + 1 : 0;
  keys.insert(at, console::OpenedToken(*text));
  return keys;
}

std::string OpenedIn(const std::vector<console::ScriptItem>& script) {
  for (const console::ScriptItem& item : script)
    if (!item.opened.empty()) return item.opened;
  return {};
}

console::Expected<console::Prelude> StartingOnItsFile(console::Prelude prelude) {
  auto file = std::make_shared<OpenedFile>();
  if (!prelude.opened.empty()) {
    auto carried = OpenedFromText(prelude.opened);
    if (!carried) return carried.reason();
    *file = std::move(*carried);
  }
  prelude.starting = [file] { OpenOn(*file); };
  return prelude;
}
