// Key scripts in the headless runner's notation, built the same way by
// every test and the benchmark.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// From the main menu to entry `entry` taken: "1" opens the grid of three
// names a row, the arrows walk to the entry, Return takes it.
inline std::string SelectionKeys(int entry) {
  std::string keys = "1";
  for (int i = 0; i < (entry - 1) / 3; ++i) keys += "<Down>";
  for (int i = 0; i < (entry - 1) % 3; ++i) keys += "<Right>";
  return keys + "<Return>";
}

// Catalogue entry `entry` drawn from (0, 0).
inline std::string DemoKeys(int entry) { return SelectionKeys(entry) + "0,0<Return>"; }

// Entry 1 drawn from (0, 0): where most drawing tests start.
inline const std::string kDemo = DemoKeys(1);

// Keys that type `values` into consecutive fields of the form.
inline std::string Fields(std::initializer_list<const char*> values) {
  std::string keys;
  for (const char* value : values) keys += std::string(value) + "<Return>";
  return keys;
}

// Own entry of as many maps as `maps` holds, each typed as its six values
// "A B P C D Q" separated by single spaces; the start point is still asked.
inline std::string OwnMaps(const std::vector<std::string>& maps) {
  std::string keys = "2" + std::to_string(maps.size()) + "<Return>";
  for (const std::string& map : maps) {
    size_t from = 0;
    for (int field = 0; field < 6; ++field) {
      const size_t space = map.find(' ', from);
      keys += map.substr(from, space - from) + "<Return>";
      from = space + 1;
    }
  }
  return keys;
}

// The same, drawn from the start point `start` typed as "x,y".
inline std::string OwnEntry(const std::vector<std::string>& maps, const std::string& start) {
  return OwnMaps(maps) + start + "<Return>";
}

// `item` written `times` times over: many edits, or edits with their holds.
inline std::string Repeated(const std::string& item, int times) {
  std::string keys;
  for (int n = 0; n < times; ++n) keys += item;
  return keys;
}
