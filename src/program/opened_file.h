// The sets of a .ifs file the program was opened on. They outlive the
// globals, which every restart zeroes: a run opened on a file starts at its
// selection screen (several sets) or at its chosen set, as often as it
// starts again.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "program/transform_set.h"

struct OpenedMap {
  float A, B, C, D, P, Q;  // x' = A*x + B*y + P,  y' = C*x + D*y + Q
  float weight;            // as written; ignored when the set has none
};

struct OpenedSet {
  std::string name;
  std::vector<OpenedMap> maps;  // 1 to kMaxMaps
  bool weighted = false;        // the maps carry weights, at least one above 0
};

struct OpenedFile {
  std::vector<OpenedSet> sets;
  int chosen = 0;  // the set opened at once, from 1; 0: the selection screen
  bool empty() const { return sets.empty(); }
};

// The file the program runs on now; empty when it was opened on none.
const OpenedFile& Opened();

// Opens the program on `file` from its next start on: a picture or link of
// a run opened on a file goes on on that file.
void OpenOn(OpenedFile file);

// Opens the program on `file` while it lives, and on the file it was
// opened on before again after.
class OpenedFileScope {
 public:
  explicit OpenedFileScope(OpenedFile file);
  ~OpenedFileScope();
  OpenedFileScope(const OpenedFileScope&) = delete;
  OpenedFileScope& operator=(const OpenedFileScope&) = delete;

 private:
  OpenedFile before_;
};

// The set's weights changed by a command: none, so that its maps are
// chosen evenly; or each map's area factor |det| = |A·D − B·C|, at least a
// hundredth of their sum, so that no map starves (a map that squashes the
// plane to a line still gets its points). A set whose maps all squash it
// is weighed evenly.
void WeighEvenly(OpenedSet& set);
void WeighByArea(OpenedSet& set);

// Each map's share of the points: the weights over their sum, or nothing
// (an empty array) when the set is to be drawn evenly. Weights that are
// negative, not finite, or all zero give nothing too.
std::array<float, kMaxMaps> SharesOf(const OpenedSet& set, bool* weighted);
