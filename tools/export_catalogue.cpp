// Writes the 24 built-in sets as .ifs entries, exactly as the program holds
// them: the first part of data/ifsdraw-sets.ifs, which the tests check
// against the catalogue.
//   export_catalogue > part.ifs
#include <iostream>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/ifs_file.h"

int main() {
  std::vector<ifs::Entry> entries;
  for (const CatalogueEntry& set : kCatalogue) {
    ifs::Entry entry{ifs::WrittenName(set.name), {}};
    const auto maps = static_cast<size_t>(set.record[0]);
    for (size_t i = 0; i < maps; ++i) {
      const float* row = &set.record[1 + 6 * i];  // A B P C D Q
      entry.maps.push_back({row[0], row[1], row[3], row[4], row[2], row[5], std::nullopt});
    }
    entries.push_back(entry);
  }
  std::cout << ifs::Write(entries,
                          "Sets to start from, written for ifsdraw.\n"
                          "\n"
                          "First the program's 24 built-in sets, as it holds them (without weights:\n"
                          "their maps are chosen evenly), then classic sets of the literature.");
  return std::cout ? 0 : 1;
}
