// Fuzzes the .ifs reader. Whatever the bytes, every entry it gives is one
// the program can draw: 1 to 5 maps of finite numbers, weights on every map
// or none, none negative and not all 0; every problem has a line within the
// text. What it gives is written and read again: the same entries, bit for
// bit, and no problems. Read from a regular file, the text reads the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

#include "catalogue/ifs_file.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s\n--- text ---\n%.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameBits(const ifs::Map& a, const ifs::Map& b) {
  const float left[] = {a.A, a.B, a.C, a.D, a.P, a.Q}, right[] = {b.A, b.B, b.C, b.D, b.P, b.Q};
  for (int i = 0; i < 6; ++i)
    if (!SameBits(left[i], right[i])) return false;
  if (a.weight.has_value() != b.weight.has_value()) return false;
  return !a.weight || SameBits(*a.weight, *b.weight);
}

void CheckEntry(const ifs::Entry& entry, std::string_view text) {
  if (entry.maps.empty() || entry.maps.size() > static_cast<size_t>(ifs::kMapLimit)) Fail("map count", text);
  size_t weights = 0;
  bool someWeight = false;
  for (const ifs::Map& map : entry.maps) {
    for (const float value : {map.A, map.B, map.C, map.D, map.P, map.Q})
      if (!std::isfinite(value)) Fail("a number that is not finite", text);
    if (!map.weight) continue;
    ++weights;
    if (!std::isfinite(*map.weight) || *map.weight < 0) Fail("a weight that is negative or not finite", text);
    someWeight |= *map.weight > 0;
  }
  if (weights != 0 && (weights != entry.maps.size() || !someWeight)) Fail("weights on some maps, or all 0", text);
  if (entry.name != ifs::PlainName(entry.name)) Fail("a name that is not plain", text);
  if (entry.name.size() > ifs::kMaxNameBytes) Fail("a name longer than the limit", text);
}

// The text read from a regular file, as a file named on the command line
// or dropped is read: the same entries and problems as the text itself.
void CheckReadFromFile(std::string_view text, const ifs::Reading& reading) {
  static const std::string path = "/tmp/ifs_reader_fuzz-" + std::to_string(::getpid()) + ".ifs";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written) return;
  const ifs::Reading fromFile = ifs::ReadFile(path);
  if (fromFile.entries != reading.entries || fromFile.problems.size() != reading.problems.size())
    Fail("the file reads otherwise than its text", text);
  for (size_t i = 0; i < reading.problems.size(); ++i)
    if (fromFile.problems[i].message != reading.problems[i].message) Fail("a problem differs in the file", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ifs::Reading reading = ifs::Read(text);
  if (reading.entries.empty() && reading.problems.empty()) Fail("neither entries nor problems", text);
  if (reading.problems.size() > ifs::kMaxProblems + 1) Fail("too many problems listed", text);
  size_t lines = 1;
  for (const char c : text) lines += c == '\n' || c == '\r';
  for (const ifs::Problem& problem : reading.problems)
    if (problem.line < 0 || static_cast<size_t>(problem.line) > lines || problem.message.empty())
      Fail("a problem without its line or message", text);
  for (const ifs::Entry& entry : reading.entries) CheckEntry(entry, text);
  CheckReadFromFile(text, reading);
  if (reading.entries.empty()) return 0;

  const std::string written = ifs::Write(reading.entries, "fuzz");
  const ifs::Reading again = ifs::Read(written);
  if (!again.problems.empty())
    Fail(("written entries read with a problem: " + ifs::Describe(again.problems[0])).c_str(), written);
  if (again.entries.size() != reading.entries.size()) Fail("written entries read back fewer or more", written);
  for (size_t i = 0; i < again.entries.size(); ++i) {
    const ifs::Entry& before = reading.entries[i];
    const ifs::Entry& after = again.entries[i];
    if (after.name != ifs::WrittenName(before.name)) Fail("a name not read back as written", written);
    if (after.maps.size() != before.maps.size()) Fail("maps not read back", written);
    for (size_t m = 0; m < after.maps.size(); ++m)
      if (!SameBits(after.maps[m], before.maps[m])) Fail("a number not read back exactly", written);
  }
  return 0;
}
