// The golden corpus (tests/golden): pictures, key-only pictures and links
// made by an earlier build, with the pixels each must show as it is opened
// and 100 000 points later. Saved files keep their meaning: every later
// build must draw them the same.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "picture/moment_codec.h"

namespace golden {

struct Item {
  std::string session;
  std::string kind;    // "picture", "keys" (the picture without its moment) or "link"
  std::string source;  // the file's path, or the link
  int state = 0;       // the running state its moment holds
  std::string then;    // "waits" for a key, "draws" on, or "moves" on through a command first
  std::string opened;  // ScreenHash of the screen as opened
  std::string more;    // and after 100 000 more points
};

// How a test names an item in its output.
inline void PrintTo(const Item& item, std::ostream* out) { *out << item.session << " " << item.kind; }

// Every item of corpus.tsv in `dir`.
inline std::vector<Item> ReadCorpus(const std::string& dir) {
  std::vector<Item> items;
  std::ifstream in(dir + "/corpus.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Item item;
    std::string state;
    std::getline(fields, item.session, '\t');
    std::getline(fields, item.kind, '\t');
    std::getline(fields, item.source, '\t');
    std::getline(fields, state, '\t');
    std::getline(fields, item.then, '\t');
    std::getline(fields, item.opened, '\t');
    std::getline(fields, item.more, '\t');
    if (item.kind != "link") item.source = dir + "/" + item.source;
    item.state = std::stoi(state);
    items.push_back(item);
  }
  return items;
}

// FNV-1a 64 of a screen's RGB bytes, row by row, in hexadecimal: what
// corpus.tsv stores.
inline std::string ScreenHash(const uint8_t* rgb, size_t size) {
  picture::Fnv64 hash;
  hash.Add(rgb, size);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value));
  return text;
}

}  // namespace golden
