#include "console/key_script.h"

#include <cctype>
#include <cstdio>

#include "console/keys.h"
#include "console/revision.h"

namespace console {
namespace {

struct NamedKey {
  std::string_view name;
  int key;
};

// The function keys are named F1, F2, ... up to kFunctionKeys.
constexpr NamedKey kNamedKeys[] = {
    {"Return", kKeyReturn},       {"Up", kKeyUp}, {"Down", kKeyDown}, {"Left", kKeyLeft}, {"Right", kKeyRight},
    {"Backspace", kKeyBackspace}, {"lt", '<'},
};

// The key code of function key `name` ("F1" .. "Fn"), or kNoKey.
int FunctionKeyNamed(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return kNoKey;
  int n = 0;
  for (char c : name.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return kNoKey;
    n = n * 10 + (c - '0');
  }
  return n <= kFunctionKeys ? FunctionKeyCode(n) : kNoKey;
}

std::optional<int64_t> ParseCount(std::string_view digits) {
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
  if (name.substr(0, 9) == "revision ") {
    const auto revision = ParseCount(name.substr(9));
    if (!revision || *revision < kFirstRevision) return Refusal(ReasonCode::kBadRevision, {std::string(name)});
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
  return !script.empty() && script.front().revision != 0 ? script.front().revision : kFirstRevision;
}

std::string RevisionToken(int revision) { return "<revision " + std::to_string(revision) + ">"; }

std::string OpenedToken(std::string_view text) { return "<opened " + std::string(text) + ">"; }

std::string CheckToken(uint64_t check) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(check));
  return "<check " + std::string(digits) + ">";
}

Expected<std::vector<ScriptItem>> ParseKeyScript(std::string_view script) {
  std::vector<ScriptItem> items;
  for (size_t i = 0; i < script.size();) {
    const auto byte = static_cast<unsigned char>(script[i]);
    if (byte != '<') {
      if (byte < 32 || byte > 126) {
        return Refusal(ReasonCode::kOnlyPrintable);
      }
      items.push_back({byte, 0, 0});
      ++i;
      continue;
    }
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
    if (!known && (name.substr(0, 9) == "revision " || name.substr(0, 6) == "check ")) {
      if (auto refused = ParseMark(name, items.empty(), items)) return *refused;
      known = true;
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

std::string KeyToken(int key) {
  if (IsFunctionKey(key)) return "<F" + std::to_string(FunctionKeyNumber(key)) + ">";
  for (const NamedKey& named : kNamedKeys)
    if (named.key == key) return "<" + std::string(named.name) + ">";
  return std::string(1, static_cast<char>(key));
}

}  // namespace console
