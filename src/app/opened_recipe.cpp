/*
 * Converts the file of sets a run was opened on into the text a recording carries, and back.
 * OpenedText keeps only the carried part, writes it as a compact .ifs file and encodes it in
 * base64url after the chosen set's number and a dot. OpenedFromText undoes this and refuses
 * anything malformed. WithOpenedFile puts that token into a recording's keys, and
 * StartingOnItsFile reads it back so the replayed run opens those sets through its starting hook.
 */
#include "app/opened_recipe.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ifs_open.h"
#include "catalogue/ifs_file.h"
#include "picture/base64url.h"

namespace {

// Every refusal of carried text shares the system code; `why` finishes the sentence that starts
// "the file of sets the recipe carries".
console::Reason Refused(const std::string& why) {
  return console::Refusal(console::ReasonCode::kSystem, {"the file of sets the recipe carries " + why});
}

}  // namespace

namespace {

ifs::Entry EntryOf(const OpenedSet& set) {
  // A map's weight is kept only when its set is weighted; otherwise it is left empty.
  ifs::Entry entry{set.name, {}};
  for (const OpenedMap& map : set.maps)
    entry.maps.push_back(
        {map.A, map.B, map.C, map.D, map.P, map.Q, set.weighted ? std::optional<float>(map.weight) : std::nullopt});
  return entry;
}

}  // namespace

OpenedFile CarriedPart(const OpenedFile& file) {
  // A run opened at a chosen set never shows the others: it starts at the
  // set, and the selection screen comes only at a start. Opened alone, as
  // set 1, it loads the same maps under the same name in as many steps.
  if (file.chosen < 1 || file.chosen > static_cast<int>(file.sets.size())) return file;
  return OpenedFile{{file.sets[static_cast<size_t>(file.chosen) - 1]}, 1};
}

std::optional<std::string> OpenedText(const OpenedFile& whole) {
  const OpenedFile file = CarriedPart(whole);
  // Even a set of one short map takes more than 20 characters.
  if (file.sets.size() > console::kMaxOpenedText / 20) return std::nullopt;
  std::vector<ifs::Entry> entries;
  for (const OpenedSet& set : file.sets) entries.push_back(EntryOf(set));
  const std::string sets = ifs::WriteCompact(entries);
  std::string text = std::to_string(file.chosen) + "." +
                     picture::EncodeBase64Url({reinterpret_cast<const uint8_t*>(sets.data()), sets.size()});
  // Base64url makes the text about a third longer than the sets, so the limit is checked again on
  // the final text.
  if (text.size() > console::kMaxOpenedText) return std::nullopt;
  return text;
}

console::Expected<OpenedFile> OpenedFromText(std::string_view text) {
  const size_t dot = text.find('.');
  // At most four digits keeps `chosen` at 9999 or below, so it cannot overflow. A chosen number of
  // 0 passes.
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
    // A name the reader would give differently is refused, so a replay shows exactly the name a
    // fresh load would show.
    if (entry.name != ifs::PlainName(entry.name)) return Refused("names a set as the program would not");
  }
  OpenedFile file = OpenedFileOf(reading.entries);
  // A number past the last set is refused; 0 is kept.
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
  // The shared pointer keeps the parsed file alive in every copy of the prelude's hook.
  prelude.starting = [file] { OpenOn(*file); };
  return prelude;
}
