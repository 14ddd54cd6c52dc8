/*
 * Turns the transform set the program shows into the text of a .ifs file with one entry. The map
 * coefficients, and the weights when the set is weighted, come from the globals. The entry is
 * named after the opened file's set or the catalogue entry it came from, or else "typed set".
 */
#include "app/ifs_export.h"

#include <cmath>

#include "app/recipe.h"
#include "app/version.h"
#include "catalogue/catalogue.h"
#include "catalogue/ifs_file.h"
#include "program/globals.h"
#include "program/opened_file.h"

console::Expected<std::string> ExportedSet() {
  const int maps = static_cast<int>(G.K);
  // A shown, fully typed set is not enough: the map count must also lie in 1..kMaxMaps, because
  // the maps are read from index 1 up to that count.
  if (!ShowsTransformSet(G.state) || G.state == State::kCoefficientEntry || maps < 1 || maps > kMaxMaps) {
    return console::Refusal(console::ReasonCode::kNoSetToExport);
  }
  ifs::Entry entry;
  const int catalogueEntry = static_cast<int>(G.KK);
  const bool fromCatalogue = G.DE == 1 && catalogueEntry >= 1 && catalogueEntry <= kCatalogueSize;
  const auto& opened = Opened().sets;
  const bool fromFile = G.fileSet >= 1 && G.fileSet <= static_cast<int>(opened.size());
  // A set from an opened file wins over a catalogue entry when both indices are in range.
  if (fromFile)
    entry.name = ifs::WrittenName(opened[static_cast<size_t>(G.fileSet) - 1].name);
  else
    entry.name =
        fromCatalogue ? ifs::WrittenName(kCatalogue[static_cast<size_t>(catalogueEntry - 1)].name) : "typed set";
  // Maps are 1-based in the globals. A coefficient that is not finite refuses the export, naming
  // the map's number.
  for (size_t i = 1; i <= static_cast<size_t>(maps); ++i) {
    const ifs::Map map{
        G.A[i], G.B[i], G.C[i], G.D[i], G.P[i], G.Q[i], G.weighted ? std::optional<float>(G.W[i]) : std::nullopt};
    for (const float value : {map.A, map.B, map.C, map.D, map.P, map.Q}) {
      if (!std::isfinite(value)) {
        return console::Refusal(console::ReasonCode::kExportNotFinite, {std::to_string(i)});
      }
    }
    entry.maps.push_back(map);
  }
  const std::string origin = fromFile        ? "a set opened from a file, " + entry.name
                             : fromCatalogue ? "built-in set " + std::to_string(catalogueEntry) + ", " + entry.name
                                             : "a set typed in by hand";
  return ifs::Write({entry}, std::string("exported by ifsdraw ") + kVersion + ": " + origin);
}
