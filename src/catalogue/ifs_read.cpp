// Reading .ifs files. Whatever a file holds is checked: an entry with any
// fault is left out with a problem that names it and its line, and the
// rest of the file is read on.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "catalogue/ifs_file.h"
#include "picture/regular_file.h"

namespace ifs {
namespace {

// A line feed is not blank, because Run splits lines on it before any trimming. '\r' is blank, so
// a stray one inside a line is harmless.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsSeparator(char c) { return IsBlank(c) || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Text other than NUL and the control characters of text files (tab, line
// ends, form feed, and DOS's end-of-file mark).
bool LooksBinary(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // An escape byte (0x1B) or DEL makes the text binary, but ^Z and the blanks do not. Bytes of
    // 0x80 and above pass, so UTF-8 names are read.
    if ((byte < 0x20 && !IsBlank(c) && c != '\n' && byte != 0x1A) || byte == 0x7F) return true;
  }
  return false;
}

// A decimal number: a sign, digits with a point among or before them, and
// an exponent. Hexadecimal, "inf" and "nan" are not numbers of the format.
bool IsDecimal(std::string_view token) {
  size_t at = 0;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
  size_t digits = 0;
  while (at < token.size() && IsDigit(token[at])) ++at, ++digits;
  if (at < token.size() && token[at] == '.') {
    ++at;
    while (at < token.size() && IsDigit(token[at])) ++at, ++digits;
  }
  // "+", "." and "-." have no digits and fail here. "5." and ".5" pass.
  if (digits == 0) return false;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    const size_t start = at;
    while (at < token.size() && IsDigit(token[at])) ++at;
    // An exponent needs digits, so "1e" and "1e+" fail.
    if (at == start) return false;
  }
  // Text left after the number fails it, as in "1.5x".
  return at == token.size();
}

// A token as a message quotes it: long ones cut short.
std::string Quoted(std::string_view token) {
  // A token of 30 bytes shows as its first 24 followed by "...".
  constexpr size_t kShown = 24;
  if (token.size() <= kShown) return "\"" + std::string(token) + "\"";
  return "\"" + std::string(token.substr(0, kShown)) + "...\"";
}

// Finds "(3D)" or "(3d)" anywhere in the name. Open checks the raw name, before PlainName.
bool HasThreeDMark(std::string_view name) {
  for (size_t at = 0; at + 4 <= name.size(); ++at)
    if (name[at] == '(' && name[at + 1] == '3' && (name[at + 2] == 'D' || name[at + 2] == 'd') && name[at + 3] == ')')
      return true;
  return false;
}

// Used once per text: Run moves reading_ out, so Read builds a fresh Reader each time.
class Reader {
 public:
  Reading Run(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
    size_t start = 0;
    // `<=` lets the text after the last line end be read as a line too. A text ending in '\n' only
    // adds an empty line, which ReadLine ignores.
    while (start <= text.size()) {
      size_t end = start;
      while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
      ++line_;
      std::string_view content = text.substr(start, end - start);
      // Everything after ';' is dropped, braces included, so "}" in a comment closes nothing.
      content = content.substr(0, content.find(';'));
      ReadLine(content);
      // "\r\n" counts as one line end. A lone '\r' ends a line as well.
      if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      start = end + 1;
    }
    if (pending_)
      Note(pending_->line, PlainName(pending_->name), console::Refusal(console::ReasonCode::kIfsNoOpenBrace));
    // An entry still open at the end is faulted and never added, since only Close adds entries. A
    // skipped entry already has its one problem.
    if (open_ && !skipLines_) Fault(entryLine_, console::Refusal(console::ReasonCode::kIfsNoCloseBrace));
    // A file holding nothing but comments and blanks comes here.
    if (reading_.entries.empty() && reading_.problems.empty())
      Note(0, "", console::Refusal(console::ReasonCode::kIfsNoEntries));
    // Pushed directly rather than through Note, so the count of unlisted problems always shows, as
    // the 101st problem at most.
    if (unlisted_ == 1)
      reading_.problems.push_back(Problem(0, "", console::Refusal(console::ReasonCode::kIfsOneMoreProblem)));
    if (unlisted_ > 1)
      reading_.problems.push_back(
          Problem(0, "", console::Refusal(console::ReasonCode::kIfsMoreProblems, {std::to_string(unlisted_)})));
    return std::move(reading_);
  }

 private:
  struct PendingName {
    std::string name;
    int line;
  };

  // Several braces on one line are handled in turn. For "Fern { 0 0 0 .16 0 0 }", the first pass
  // opens Fern. The second reads the six numbers, then closes the entry at '}'. The third finds
  // the text empty and returns.
  void ReadLine(std::string_view text) {
    for (;;) {
      text = TrimmedBlanks(text);
      if (text.empty()) return;
      const size_t brace = text.find_first_of("{}");
      const std::string_view before = TrimmedBlanks(text.substr(0, brace));
      const char mark = brace == std::string_view::npos ? '\0' : text[brace];
      if (open_) {
        // The unclosed entry is faulted, not added, and the text before this '{' names the new
        // one.
        if (mark == '{') {
          // A new entry starts before this one is closed.
          if (!skipLines_) Fault(line_, console::Refusal(console::ReasonCode::kIfsNoCloseBraceBeforeNext));
          open_ = false;
          Open(before, line_);
        } else {
          if (!before.empty() && !skipLines_) MapLine(before);
          if (mark == '}') Close();
        }
      } else if (mark == '{') {
        // The name stood alone on an earlier line, and this '{' has nothing before it.
        if (pending_ && before.empty()) {
          Open(pending_->name, pending_->line);  // the name stood on a line of its own
        } else {
          if (pending_)
            Note(pending_->line, PlainName(pending_->name), console::Refusal(console::ReasonCode::kIfsNoOpenBrace));
          Open(before, line_);
        }
        pending_.reset();
      } else if (mark == '}') {
        if (!before.empty()) NumbersOutside(before);
        Note(line_, "", console::Refusal(console::ReasonCode::kIfsStrayCloseBrace));
        pending_.reset();
      } else {
        NumbersOutside(before);
      }
      if (mark == '\0') return;
      text.remove_prefix(brace + 1);
    }
  }

  // Text outside an entry: an entry's name whose '{' is on a line to come,
  // or the numbers of an entry that has no '{'. That entry is left out,
  // up to its '}', with one problem.
  void NumbersOutside(std::string_view text) {
    // Only the first token decides. If it is not a number, the whole text waits as a name for a
    // '{' to come.
    const size_t end = text.find_first_of(" \t\f\v,");
    if (!IsDecimal(text.substr(0, end))) {
      if (pending_)
        Note(pending_->line, PlainName(pending_->name), console::Refusal(console::ReasonCode::kIfsNoOpenBrace));
      pending_ = PendingName{std::string(text), line_};
      return;
    }
    // Numbers after a waiting name open that entry and fault it once. Its lines up to '}' are then
    // dropped.
    if (pending_) {
      Open(pending_->name, pending_->line);
      Fault(entryLine_, console::Refusal(console::ReasonCode::kIfsNoOpenBrace));
      pending_.reset();
    } else {
      Open("", line_);
      Fault(line_, console::Refusal(console::ReasonCode::kIfsNumbersOutside));
    }
    // Must come after Open, which clears skipLines_.
    skipLines_ = true;
  }

  // Clears every per-entry field. A 3D entry is faulted at once, and its lines are skipped.
  void Open(std::string_view name, int line) {
    open_ = true;
    entry_ = Entry{PlainName(name), {}};
    entryLine_ = line;
    entryBad_ = false;
    skipLines_ = false;
    mapLines_ = 0;
    firstExtraLine_ = 0;
    negativeWeight_ = false;
    if (HasThreeDMark(name)) {
      Fault(line, console::Refusal(console::ReasonCode::kIfsThreeD));
      skipLines_ = true;
    }
  }

  // The first bad token ends the line, since Number has already faulted it. Empty tokens from ",,"
  // are passed over, so "1,,2" gives two numbers.
  void MapLine(std::string_view text) {
    std::vector<float> numbers;
    while (!text.empty()) {
      size_t end = 0;
      while (end < text.size() && !IsSeparator(text[end])) ++end;
      const std::string_view token = text.substr(0, end);
      text.remove_prefix(end);
      while (!text.empty() && IsSeparator(text.front())) text.remove_prefix(1);
      if (token.empty()) continue;
      const auto number = Number(token);
      if (!number) return;
      numbers.push_back(*number);
    }
    // For example, a line of 12 or 13 numbers gets the 3D wording, and a line of 1 gets its own
    // wording.
    if (numbers.size() != 6 && numbers.size() != 7) {
      const bool threeD = numbers.size() == 12 || numbers.size() == 13;
      const auto code = numbers.size() == 1 ? console::ReasonCode::kIfsLineOfOne
                        : threeD            ? console::ReasonCode::kIfsLineOfThreeD
                                            : console::ReasonCode::kIfsLineOf;
      Fault(line_, console::Refusal(code, {std::to_string(numbers.size())}));
      return;
    }
    // Map lines past the limit are counted but not stored. The first such line is kept for Close's
    // message.
    if (++mapLines_ > kMapLimit) {
      if (firstExtraLine_ == 0) firstExtraLine_ = line_;
      return;
    }
    Map map{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], std::nullopt};
    if (numbers.size() == 7) {
      map.weight = numbers[6];
      // The map is still stored, but the fault makes the entry bad. negativeWeight_ lets Close
      // skip the all-zero check.
      if (numbers[6] < 0) {
        Fault(line_, console::Refusal(console::ReasonCode::kIfsNegativeWeight, {ShortestExact(numbers[6])}));
        negativeWeight_ = true;
      }
    }
    entry_.maps.push_back(map);
  }

  // The token as a finite single-precision number, or a fault.
  std::optional<float> Number(std::string_view token) {
    // A decimal longer than this has no more to say to a float, and
    // reading it would take long.
    constexpr size_t kLongest = 200;
    // The length is checked before IsDecimal and strtof, so a huge token costs little.
    if (token.size() > kLongest) {
      Fault(line_, console::Refusal(console::ReasonCode::kIfsNumberTooLong, {Quoted(token)}));
      return std::nullopt;
    }
    if (!IsDecimal(token)) {
      std::string lower;
      // Only the first 16 characters, lower-cased, decide the message. "-INF" gives kIfsNotFinite,
      // and "0x1p3" gives kIfsNotNumber.
      for (const char c : token.substr(0, 16)) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
      const bool infinite = lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos;
      Fault(line_, console::Refusal(infinite ? console::ReasonCode::kIfsNotFinite : console::ReasonCode::kIfsNotNumber,
                                    {Quoted(token)}));
      return std::nullopt;
    }
    // strtof needs a NUL-terminated string, and a string_view need not end in one.
    const std::string copy(token);
    const float value = std::strtof(copy.c_str(), nullptr);
    // A decimal beyond float's range, such as "1e39", reads as infinity and is refused here.
    if (!std::isfinite(value)) {
      Fault(line_, console::Refusal(console::ReasonCode::kIfsBeyondSingle, {Quoted(token)}));
      return std::nullopt;
    }
    return value;
  }

  // A skipped entry already has its one problem, so nothing more is checked for it.
  void Close() {
    open_ = false;
    if (skipLines_) return;
    const size_t maps = static_cast<size_t>(mapLines_);
    // The error counts every map line, for example 7 lines, against the limit. It points at the
    // first line past the limit.
    if (mapLines_ > kMapLimit)
      Fault(firstExtraLine_,
            console::Refusal(console::ReasonCode::kIfsTooManyMaps, {std::to_string(maps), std::to_string(kMapLimit)}));
    else if (mapLines_ == 0 && !entryBad_)
      Fault(entryLine_, console::Refusal(console::ReasonCode::kIfsNoMaps));
    size_t weights = 0;
    bool someWeight = false;
    for (const Map& map : entry_.maps) {
      if (!map.weight) continue;
      ++weights;
      someWeight |= *map.weight != 0;
    }
    // Weights must be given on all maps or on none. When all are given, at least one must be
    // nonzero.
    if (weights != 0 && weights != entry_.maps.size() && !entryBad_)
      Fault(entryLine_, console::Refusal(console::ReasonCode::kIfsSomeWeights));
    else if (weights != 0 && !someWeight && !negativeWeight_)
      Fault(entryLine_, console::Refusal(console::ReasonCode::kIfsZeroWeights));
    // Entries past kMaxEntries are dropped, and only the first of them is reported.
    if (entryBad_) return;
    if (reading_.entries.size() < kMaxEntries) {
      reading_.entries.push_back(std::move(entry_));
    } else if (!tooMany_) {
      tooMany_ = true;
      Note(entryLine_, entry_.name,
           console::Refusal(console::ReasonCode::kIfsTooManyEntries, {std::to_string(kMaxEntries)}));
    }
  }

  // Names the problem after entry_, so it belongs only after an Open.
  void Fault(int line, console::Reason why) {
    entryBad_ = true;
    Note(line, entry_.name, std::move(why));
  }

  // Problems past kMaxProblems are only counted, and Run reports the count.
  void Note(int line, std::string entry, console::Reason why) {
    if (reading_.problems.size() < kMaxProblems)
      reading_.problems.push_back(Problem(line, std::move(entry), std::move(why)));
    else
      ++unlisted_;
  }

  Reading reading_;
  // Problems beyond kMaxProblems that Note only counted.
  size_t unlisted_ = 0;   // problems beyond kMaxProblems
  bool tooMany_ = false;  // entries beyond kMaxEntries were left out
  int line_ = 0;
  std::optional<PendingName> pending_;
  // The entry being read.
  bool open_ = false;
  Entry entry_;
  int entryLine_ = 0;
  bool entryBad_ = false;
  // Set for an entry already faulted as a whole, whose lines up to '}' are dropped unread.
  bool skipLines_ = false;  // left out already, its lines unread
  int mapLines_ = 0;
  int firstExtraLine_ = 0;  // the line of its map beyond the limit
  bool negativeWeight_ = false;
};

Reading Refused(console::ReasonCode code) { return Reading{{}, {Problem(0, "", console::Refusal(code))}}; }

}  // namespace

// The ^Z marks are stripped before the empty check, so a file holding only ^Z is refused as empty.
Reading Read(std::string_view text) {
  // DOS ended text files with ^Z; what it marks the end of is the file.
  while (text.ends_with('\x1A')) text.remove_suffix(1);
  if (text.empty()) return Refused(console::ReasonCode::kIfsEmpty);
  if (text.size() > kMaxFileBytes) return Refused(console::ReasonCode::kIfsTooLarge);
  // The size and binary checks come before any parsing.
  if (LooksBinary(text)) return Refused(console::ReasonCode::kIfsBinary);
  return Reader().Run(text);
}

// kCannotRead, and any fault the switch does not name, comes out as kCannotReadFile.
Reading ReadFile(const std::string& path) {
  picture::FileBytes file = picture::ReadRegularFile(path, kMaxFileBytes);
  switch (file.fault) {
    case picture::FileFault::kNone: return Read(file.bytes);
    case picture::FileFault::kFolder: return Refused(console::ReasonCode::kIfsFolder);
    case picture::FileFault::kNotRegular: return Refused(console::ReasonCode::kNotRegularFile);
    case picture::FileFault::kCannotOpen: return Refused(console::ReasonCode::kCannotOpenFile);
    case picture::FileFault::kTooLarge: return Refused(console::ReasonCode::kIfsTooLarge);
    case picture::FileFault::kCannotRead: break;
  }
  return Refused(console::ReasonCode::kCannotReadFile);
}

// The English message is worked out once, here, from the reason.
Problem::Problem(int at, std::string name, console::Reason why)
    : line(at), entry(std::move(name)), message(console::English(why)), reason(std::move(why)) {}

console::Reason ReasonOf(const Problem& problem) {
  using console::ReasonCode;
  const std::string line = std::to_string(problem.line);
  if (problem.line > 0 && !problem.entry.empty())
    return console::Refusal(ReasonCode::kIfsLeftOutAt, problem.reason, {line, problem.entry});
  if (problem.line > 0) return console::Refusal(ReasonCode::kIfsAtLine, problem.reason, {line});
  if (!problem.entry.empty()) return console::Refusal(ReasonCode::kIfsLeftOut, problem.reason, {problem.entry});
  return problem.reason;
}

// Always English, with the entry's name escaped.
std::string Describe(const Problem& problem) {
  std::string text = problem.line > 0 ? "line " + std::to_string(problem.line) + ": " : "";
  if (!problem.entry.empty()) text += "\"" + console::Escaped(problem.entry) + "\" is left out: ";
  return text + problem.message;
}

}  // namespace ifs
