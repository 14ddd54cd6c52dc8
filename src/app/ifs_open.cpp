/*
 * Turns the entries read from a .ifs file into the sets the program opens. OpenIfsFile does this
 * for the command line and writes each problem to a stream. ReadDroppedSets and ReadDroppedText do
 * it for drops and return reasons instead, sharing DroppedSetsOf. StartingOn wraps a file in a
 * prelude that starts a fresh run on it. OpenedFileOf is the conversion that all of them share.
 */
#include "app/ifs_open.h"

#include <memory>
#include <utility>

OpenedFile OpenedFileOf(const std::vector<ifs::Entry>& entries) {
  OpenedFile file;
  for (const ifs::Entry& entry : entries) {
    // The reader gives weights to every map of an entry or to none.
    OpenedSet set{entry.name, {}, !entry.maps.empty() && entry.maps.front().weight.has_value()};
    for (const ifs::Map& map : entry.maps)
      set.maps.push_back({map.A, map.B, map.C, map.D, map.P, map.Q, map.weight.value_or(0.0f)});
    file.sets.push_back(std::move(set));
  }
  return file;
}

std::optional<OpenedFile> OpenIfsFile(const std::string& path, const std::string& entry, const std::string& who,
                                      std::ostream& messages) {
  const ifs::Reading reading = ifs::ReadFile(path);
  const std::string shownPath = console::Escaped(path);
  for (const ifs::Problem& problem : reading.problems)
    messages << who << ": " << shownPath << ": " << ifs::Describe(problem) << "\n";
  if (reading.entries.empty()) {
    // A file refused whole has said why; one of entries all left out says so.
    const bool refusedWhole = !reading.problems.empty() && reading.problems.front().line == 0;
    if (!refusedWhole) messages << who << ": " << shownPath << ": it holds no set that can be drawn\n";
    return std::nullopt;
  }
  OpenedFile file = OpenedFileOf(reading.entries);
  if (entry.empty()) return file;
  const std::string plain = ifs::PlainName(entry);
  for (size_t i = 0; i < reading.entries.size(); ++i) {
    // An entry matches by its name as given or by its plain form. The first match wins, and chosen
    // is 1-based.
    if (reading.entries[i].name == entry || reading.entries[i].name == plain) {
      file.chosen = static_cast<int>(i) + 1;
      return file;
    }
  }
  messages << who << ": " << shownPath << ": no good entry is named \"" << console::Escaped(entry) << "\"\n";
  // When no entry matches, the sets are dropped and the message quotes the escaped name.
  return std::nullopt;
}

namespace {

console::Expected<DroppedSets> DroppedSetsOf(const ifs::Reading& reading) {
  if (reading.entries.empty()) {
    if (reading.problems.empty()) return console::Refusal(console::ReasonCode::kIfsNoEntries);
    const ifs::Problem& first = reading.problems.front();
    // A file refused whole says why; one of entries all left out names the first.
    if (first.line == 0 && first.entry.empty()) return first.reason;
    return console::Refusal(console::ReasonCode::kIfsNothingToDraw, ifs::ReasonOf(first));
  }
  DroppedSets sets{OpenedFileOf(reading.entries), {}};
  // Entries left out while others were good are kept as reasons, one per problem, beside the sets.
  for (const ifs::Problem& problem : reading.problems) sets.leftOut.push_back(ifs::ReasonOf(problem));
  return sets;
}

}  // namespace

console::Expected<DroppedSets> ReadDroppedSets(const std::string& path) {
  auto sets = DroppedSetsOf(ifs::ReadFile(path));
  if (!sets) return console::Refusal(console::ReasonCode::kNamedSource, sets.reason(), {path});
  return sets;
}

console::Expected<DroppedSets> ReadDroppedText(std::string_view text) { return DroppedSetsOf(ifs::Read(text)); }

console::Prelude StartingOn(OpenedFile file) {
  auto opened = std::make_shared<const OpenedFile>(std::move(file));
  console::Prelude prelude;
  // No key, and the run arrives at its first event check.
  prelude.endStep = 1;
  prelude.runShort = false;
  prelude.revision = console::kBehaviourRevision;
  // The shared pointer lets the prelude be copied while every copy opens the same file when the
  // run starts.
  prelude.starting = [opened] { OpenOn(*opened); };
  // Arrival is accepted without any check.
  prelude.arrive = [](console::Console&) { return true; };
  return prelude;
}
