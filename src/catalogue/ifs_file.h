// The .ifs text format that collections of transform sets are kept in:
//
//   ; a comment runs to the end of the line
//   NAME {
//     a b c d e f [p]   ; x' = a*x + b*y + e,  y' = c*x + d*y + f
//   }
//
// Numbers are separated by spaces, tabs or commas; p is the map's weight.
// a b c d e f are this program's A B C D P Q. Only 2D entries are drawn:
// one whose name carries "(3D)" is refused, as is one of more than 5 maps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/expected.h"
#include "program/transform_set.h"

namespace ifs {

// Files larger than this are refused unread.
constexpr size_t kMaxFileBytes = 64u << 20;
// The most maps an entry may have: as many as the program's transform sets
// hold.
constexpr int kMapLimit = kMaxMaps;
// A file of more entries offers the first ones and says the rest are left
// out; its problems are listed up to this many too.
constexpr size_t kMaxEntries = 4096;
constexpr size_t kMaxProblems = 100;
// Names longer than this are cut, at a character's end, by the reader and
// by the writer alike: what a file, a picture or a link names a set is
// never longer, so titles and messages stay short and every name read can
// be carried and read again.
constexpr size_t kMaxNameBytes = 200;

struct Map {
  float A, B, C, D, P, Q;       // x' = A*x + B*y + P,  y' = C*x + D*y + Q
  std::optional<float> weight;  // p, as written (not normalised)
  bool operator==(const Map&) const = default;
};

struct Entry {
  std::string name;
  std::vector<Map> maps;  // 1 to kMapLimit; every map has a weight or none has
  bool operator==(const Entry&) const = default;
};

// Why a part of a file was left out. `line` counts from 1 (0: the file as a
// whole); `entry` is the name of the entry left out ("" when none is).
// `reason` says why as a code the back ends word in the viewer's language;
// `message` is its English.
struct Problem {
  Problem(int at, std::string name, console::Reason why);
  Problem(int at, std::string name, const std::string& english)
      : Problem(at, std::move(name), console::Refusal(console::ReasonCode::kSystem, {english})) {}

  int line;
  std::string entry;
  std::string message;
  console::Reason reason;
};

struct Reading {
  std::vector<Entry> entries;  // the good entries, in the file's order
  std::vector<Problem> problems;
};

// Reads the text of a .ifs file: every good entry, and a problem for each
// entry or line left out. A text that is empty, too large or binary gives
// one problem and no entries.
Reading Read(std::string_view text);

// Reads the file at `path` (refused unread when it is over kMaxFileBytes,
// a folder or cannot be opened).
Reading ReadFile(const std::string& path);

// "line 12: \"Fern\" is left out: a line of 5 numbers; ..." as a user is
// shown it: in English, and as a reason with the line and the entry.
std::string Describe(const Problem& problem);
console::Reason ReasonOf(const Problem& problem);

// The text of a .ifs file holding `entries`, each number in the shortest
// form that reads back to the same float. `title` becomes the comment at
// the top (each of its lines), saying where the sets came from.
std::string Write(const std::vector<Entry>& entries, std::string_view title);
// The shortest text of the entries, as a picture or link carries them:
// no comment, no columns, no 0 before a point (".5"). It reads back to
// the same entries.
std::string WriteCompact(const std::vector<Entry>& entries);

// An entry's name as Read gives it: trimmed of blanks (full-width ones
// too), with control characters as blanks, bytes that are not UTF-8 as
// U+FFFD, braces and semicolons made plain, and cut to kMaxNameBytes (then
// trimmed again). A name it gives is its own PlainName.
std::string PlainName(std::string_view name);
// The name as Write writes it: PlainName's, with "(3D)" changed so that the
// entry is not taken for a 3D one. Read gives back this name.
std::string WrittenName(std::string_view name);

// The shortest text that reads back (strtof) to exactly `value`, which
// must be finite.
std::string ShortestExact(float value);
// The same found by trying 1 to 9 significant digits in turn: what
// ShortestExact uses where the C++ library cannot write floats.
std::string ShortestExactByDigits(float value);

}  // namespace ifs
