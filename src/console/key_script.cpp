/*
 * Turns key script text into ScriptItems and writes keys and edits back as tokens. ParseKeyScript
 * walks the text byte by byte: printable characters become items of their own, and each <name> is
 * tried in turn as a function key, a named key, a point or step hold, a revision or check mark, an
 * edit and an opened text, and is refused when it is none of these. The tables kNamedKeys and
 * kNamedEdits serve both directions, so KeyToken and EditToken write the very names the parser
 * reads. An edit's numbers are written by FormatShortest, the form ParseNumber reads with strtof.
 */
#include "console/key_script.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/keys.h"
#include "console/number_format.h"
#include "console/revision.h"

namespace console {
namespace {

struct NamedKey {
  std::string_view name;
  int key;
};

// The function keys are named F1, F2, ... up to kFunctionKeys.
constexpr NamedKey kNamedKeys[] = {
    {"Return", kKeyReturn},       {"Up", kKeyUp}, {"Down", kKeyDown}, {"Left", kKeyLeft},       {"Right", kKeyRight},
    {"Backspace", kKeyBackspace}, {"lt", '<'},    {"Tab", kKeyTab},   {"BackTab", kKeyBackTab},
};

struct NamedEdit {
  std::string_view name;
  EditKind kind;
  bool item;   // takes an item number first
  int values;  // then this many numbers (kSet: a field letter and one number)
};

// Searched in order by ParseEdit and EditToken; each kind appears in one row only, so EditToken's
// first match is the row the parser used.
constexpr NamedEdit kNamedEdits[] = {
    {"set", EditKind::kSet, true, 1},
    {"move", EditKind::kMove, true, 2},
    {"ac", EditKind::kColumnX, true, 2},
    {"bd", EditKind::kColumnY, true, 2},
    {"add", EditKind::kAdd, true, 0},
    {"remove", EditKind::kRemove, true, 0},
    {"undo", EditKind::kUndo, false, 0},
    {"redo", EditKind::kRedo, false, 0},
    {"zoom-in", EditKind::kZoomIn, false, 2},
    {"zoom-out", EditKind::kZoomOut, false, 2},
    {"pan", EditKind::kPan, false, 2},
    {"fit", EditKind::kFit, false, 0},
    {"weight", EditKind::kWeight, true, 1},
    {"even", EditKind::kWeightsEven, false, 0},
    {"by-area", EditKind::kWeightsByArea, false, 0},
};

// The words of `text` between single spaces.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t from = 0;
  // Splits at every space, so two spaces in a row give an empty word; at least one word always
  // comes back, which ParseEdit's front() relies on.
  for (;;) {
    const size_t space = text.find(' ', from);
    words.push_back(text.substr(from, space - from));
    if (space == std::string_view::npos) return words;
    from = space + 1;
  }
}

// A finite decimal number written as the program writes it (or as a
// person would). Read by strtof, as answers are: the page's C++ library
// reads no floats with from_chars.
std::optional<float> ParseNumber(std::string_view word) {
  // The character filter turns away words such as inf, nan or hex floats before strtof sees them,
  // and isfinite still refuses an overflow such as 1e99.
  if (word.empty() || word.size() > 32) return std::nullopt;
  if (word.find_first_not_of("0123456789.-+eE") != std::string_view::npos) return std::nullopt;
  const std::string text(word);
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The edit that `name` writes, nothing when it names none, or why it is
// malformed.
std::optional<Expected<Edit>> ParseEdit(std::string_view name) {
  const std::vector<std::string_view> words = Words(name);
  std::string_view first = words.front();
  // A trailing + marks the edit as joined, as in <move+ 2 1 1>; a lone + stays the name and
  // matches no edit.
  const bool joined = first.size() > 1 && first.back() == '+';
  if (joined) first.remove_suffix(1);
  for (const NamedEdit& named : kNamedEdits) {
    if (first != named.name) continue;
    const auto malformed = [&] { return Expected<Edit>(Refusal(ReasonCode::kUnknownKey, {std::string(name)})); };
    // The name, then an item, a field letter for kSet, then the numbers: <set 3 A 1.5> is four
    // words, <undo> one.
    const size_t wanted = 1 + (named.item ? 1 : 0) + (named.kind == EditKind::kSet ? 1 : 0) + named.values;
    if (words.size() != wanted) return malformed();
    Edit edit{.kind = named.kind, .joined = joined};
    size_t at = 1;
    if (named.item) {
      const std::string_view item = words[at++];
      // An item is a single digit from 1 to 9, stored as its value.
      if (item.size() != 1 || item[0] < '1' || item[0] > '9') return malformed();
      edit.item = static_cast<uint8_t>(item[0] - '0');
    }
    if (named.kind == EditKind::kSet) {
      const std::string_view field = words[at++];
      const std::string_view letters = kEditFieldLetters;
      if (field.size() != 1 || letters.find(field[0]) == std::string_view::npos) return malformed();
      // The field is kept as its index in kEditFieldLetters, which EditToken maps back to the
      // letter.
      edit.field = static_cast<uint8_t>(letters.find(field[0]));
    }
    // Numbers fill x, then y; no edit takes more than two, the size of this array.
    float* values[] = {&edit.x, &edit.y};
    for (int v = 0; v < named.values; ++v) {
      const std::string_view word = words[at++];
      const auto number = ParseNumber(word);
      if (!number) return Expected<Edit>(Refusal(ReasonCode::kBadEditValue, {std::string(word), std::string(name)}));
      *values[v] = *number;
    }
    return edit;
  }
  // Nothing here lets ParseKeyScript go on to try the <opened> form.
  return std::nullopt;
}

// The shortest text that reads back as `value`.
std::string NumberWord(float value) { return FormatShortest(value); }

// The key code of function key `name` ("F1" .. "Fn"), or kNoKey.
int FunctionKeyNamed(std::string_view name) {
  // Only F followed by one or two digits, with no leading zero, is read; F4 still gives kNoKey
  // while kFunctionKeys is 3.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return kNoKey;
  int n = 0;
  for (char c : name.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return kNoKey;
    n = n * 10 + (c - '0');
  }
  return n <= kFunctionKeys ? FunctionKeyCode(n) : kNoKey;
}

std::optional<int64_t> ParseCount(std::string_view digits) {
  // Fifteen digits at most keep the value far below the int64_t limit; an empty count is refused.
  if (digits.empty() || digits.size() > 15) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Exactly sixteen hexadecimal digits: a check is written in full.
std::optional<uint64_t> ParseCheck(std::string_view digits) {
  if (digits.size() != 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return value;
}

// <revision N>, the first item if any, and <check HEX16>. A recording ends
// with its check; a script that goes on from a recording's keys keeps it,
// to be checked on the way.
std::optional<Reason> ParseMark(std::string_view name, bool first, std::vector<ScriptItem>& items) {
  // Only names starting with "revision " or "check " are sent here, so anything else is a check
  // and substr(6) drops its word and space.
  if (name.substr(0, 9) == "revision ") {
    const auto revision = ParseCount(name.substr(9));
    if (!revision || *revision < kFirstRevision) return Refusal(ReasonCode::kBadRevision, {std::string(name)});
    // Refused in order: a malformed or too small number, a revision that is not the first item,
    // then one newer than this program runs.
    if (!first) return Refusal(ReasonCode::kRevisionNotFirst);
    if (*revision > kBehaviourRevision) return Refusal(ReasonCode::kNewerRevision, {std::to_string(*revision)});
    items.push_back({.revision = static_cast<int>(*revision)});
    return std::nullopt;
  }
  const auto check = ParseCheck(name.substr(6));
  if (!check) return Refusal(ReasonCode::kBadCheck, {std::string(name)});
  items.push_back({.check = *check});
  return std::nullopt;
}

// <opened TEXT>: right at the start, or after the revision; once.
std::optional<Reason> ParseOpened(std::string_view text, std::vector<ScriptItem>& items) {
  // Only a revision item has a nonzero revision, so <opened> may be the first item or follow the
  // revision alone, and a second <opened> is refused.
  const bool atStart = items.empty() || (items.size() == 1 && items.front().revision != 0);
  if (!atStart) return Refusal(ReasonCode::kSystem, {"<opened ...> comes first in a script, after its revision"});
  if (text.empty() || text.size() > kMaxOpenedText)
    return Refusal(ReasonCode::kSystem, {"<opened ...> is empty or too long"});
  for (const char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
      return Refusal(ReasonCode::kSystem, {"<opened ...> holds a character it cannot"});
  }
  items.push_back({.opened = std::string(text)});
  return std::nullopt;
}

}  // namespace

int RevisionOf(const std::vector<ScriptItem>& script) {
  // An empty script, or one with no revision mark first, follows kFirstRevision.
  return !script.empty() && script.front().revision != 0 ? script.front().revision : kFirstRevision;
}

std::string RevisionToken(int revision) { return "<revision " + std::to_string(revision) + ">"; }

std::string OpenedToken(std::string_view text) { return "<opened " + std::string(text) + ">"; }

std::string CheckToken(uint64_t check) {
  char digits[17];
  // Always sixteen lowercase digits, zero-padded, as ParseCheck's exact length demands.
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(check));
  return "<check " + std::string(digits) + ">";
}

Expected<std::vector<ScriptItem>> ParseKeyScript(std::string_view script) {
  std::vector<ScriptItem> items;
  // i moves one byte past a plain character or a lone '<', and past the '>' for a named item.
  for (size_t i = 0; i < script.size();) {
    const auto byte = static_cast<unsigned char>(script[i]);
    if (byte != '<') {
      // Outside names only printable ASCII is allowed; one control or non-ASCII byte refuses the
      // whole script.
      if (byte < 32 || byte > 126) {
        return Refusal(ReasonCode::kOnlyPrintable);
      }
      // A character item carries its byte as the key code, so 'a' records key 97.
      items.push_back({byte, 0, 0});
      ++i;
      continue;
    }
    // The first later '>' closes a name, so in "a<b>" the name is "b" and is refused; a literal
    // '<' followed by any '>' must be written <lt>.
    const size_t close = script.find('>', i);
    if (close == std::string_view::npos) {
      // A lone '<' with no name after it is the character itself.
      items.push_back({'<', 0, 0});
      ++i;
      continue;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    bool known = false;
    if (const int key = FunctionKeyNamed(name); key != kNoKey) {
      items.push_back({key, 0, 0});
      known = true;
    }
    for (const NamedKey& named : kNamedKeys) {
      if (name == named.name) {
        items.push_back({named.key, 0, 0});
        known = true;
      }
    }
    // Each later form is tried only while nothing matched, so one name never adds two items.
    if (!known && name.substr(0, 7) == "points ") {
      const auto count = ParseCount(name.substr(7));
      if (!count) {
        return Refusal(ReasonCode::kBadPointCount, {std::string(name)});
      }
      items.push_back({0, *count, 0});
      known = true;
    }
    if (!known && name.substr(0, 6) == "steps ") {
      const auto count = ParseCount(name.substr(6));
      if (!count) {
        return Refusal(ReasonCode::kBadStepCount, {std::string(name)});
      }
      items.push_back({0, 0, *count});
      known = true;
    }
    // items.empty() tells ParseMark whether this mark is the script's first item.
    if (!known && (name.substr(0, 9) == "revision " || name.substr(0, 6) == "check ")) {
      if (auto refused = ParseMark(name, items.empty(), items)) return *refused;
      known = true;
    }
    if (!known) {
      // ParseEdit answers three ways: no edit name goes on to the next form, a refusal ends the
      // parse, an edit is kept under kKeyEdit.
      if (auto edit = ParseEdit(name)) {
        if (!*edit) return edit->reason();
        items.push_back({.key = kKeyEdit, .edit = **edit});
        known = true;
      }
    }
    if (!known && name.substr(0, 7) == "opened ") {
      if (auto refused = ParseOpened(name.substr(7), items)) return *refused;
      known = true;
    }
    if (!known) {
      return Refusal(ReasonCode::kUnknownKey, {std::string(name)});
    }
    i = close + 1;
  }
  return items;
}

std::optional<Reason> EditsIgnored(const std::vector<ScriptItem>& script) {
  // Only a script of the first revision is asked; the refusal names its first edit and the
  // revision that would run it.
  if (RevisionOf(script) != kFirstRevision) return std::nullopt;
  for (const ScriptItem& item : script)
    if (item.key == kKeyEdit)
      return Refusal(ReasonCode::kEditNeedsRevision, {EditToken(item.edit), std::to_string(kBehaviourRevision)});
  return std::nullopt;
}

std::string EditToken(const Edit& edit) {
  for (const NamedEdit& named : kNamedEdits) {
    if (named.kind != edit.kind) continue;
    // The + after the name writes joined back, as in <move+ 2 1.5 -3>.
    std::string token = "<" + std::string(named.name) + (edit.joined ? "+" : "");
    if (named.item) token += " " + std::to_string(edit.item);
    if (named.kind == EditKind::kSet && edit.field < 6) token += std::string(" ") + kEditFieldLetters[edit.field];
    if (named.values >= 1) token += " " + NumberWord(edit.x);
    if (named.values >= 2) token += " " + NumberWord(edit.y);
    return token + ">";
  }
  // An edit kind with no row in the table is written as nothing.
  return "";
}

std::string KeyToken(int key) {
  // Function keys are written by number, named keys by name, any other code as the character it
  // stands for.
  if (IsFunctionKey(key)) return "<F" + std::to_string(FunctionKeyNumber(key)) + ">";
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return "<" + std::string(named.name) + ">";
  return std::string(1, static_cast<char>(key));
}

}  // namespace console
