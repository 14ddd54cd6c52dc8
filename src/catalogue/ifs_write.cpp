// Writing .ifs files: names made safe to read back, numbers in their
// shortest exact form, columns lined up.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "catalogue/ifs_file.h"

namespace ifs {
namespace {

constexpr std::string_view kWideSpace = "\xE3\x80\x80";    // U+3000, which pads the catalogue's names
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
  for (;;) {
    if (!text.empty() && IsBlank(text.front()))
      text.remove_prefix(1);
    else if (text.starts_with(kWideSpace))
      text.remove_prefix(kWideSpace.size());
    else if (!text.empty() && IsBlank(text.back()))
      text.remove_suffix(1);
    else if (text.ends_with(kWideSpace))
      text.remove_suffix(kWideSpace.size());
    else
      return text;
  }
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
size_t SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// `text` with each byte that is not part of well-formed UTF-8 shown as
// U+FFFD, control characters as blanks, and the characters that the format
// gives a meaning made plain.
std::string Plain(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t length = SequenceLength(text);
    if (length == 0) {
      out += kReplacement;
      text.remove_prefix(1);
      continue;
    }
    const char c = text[0];
    if (length > 1)
      out += text.substr(0, length);
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      out += ' ';
    else if (c == '{')
      out += '(';
    else if (c == '}')
      out += ')';
    else if (c == ';')
      out += ',';
    else
      out += c;
    text.remove_prefix(length);
  }
  return out;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string PlainName(std::string_view name) {
  const std::string plain = Plain(Trimmed(name));
  std::string_view kept = Trimmed(plain);
  if (kept.size() > kMaxNameBytes) {
    // Plain's text is well-formed UTF-8: cut where a character begins.
    size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(kept[end]) & 0xC0) == 0x80) --end;
    kept = Trimmed(kept.substr(0, end));
  }
  return std::string(kept);
}

std::string WrittenName(std::string_view name) {
  std::string plain = PlainName(name);
  // "(3D)" in any case marks a 3D entry; its parentheses become brackets.
  for (size_t at = 0; at + 4 <= plain.size(); ++at) {
    if (plain[at] == '(' && plain[at + 1] == '3' && Lower(plain[at + 2]) == 'd' && plain[at + 3] == ')') {
      plain[at] = '[';
      plain[at + 3] = ']';
    }
  }
  return std::string(Trimmed(plain));
}

namespace {

bool Weighted(const Entry& entry) {
  return !entry.maps.empty() &&
         std::all_of(entry.maps.begin(), entry.maps.end(), [](const Map& map) { return map.weight.has_value(); });
}

// ShortestExact without the 0 before a point: ".5", "-.25".
std::string Compact(float value) {
  std::string text = ShortestExact(value);
  const size_t zero = text.starts_with('-') ? 1 : 0;
  if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.') text.erase(zero, 1);
  return text;
}

}  // namespace

std::string WriteCompact(const std::vector<Entry>& entries) {
  std::string out;
  for (const Entry& entry : entries) {
    const bool weighted = Weighted(entry);
    out += WrittenName(entry.name) + "{\n";
    for (const Map& map : entry.maps) {
      out += Compact(map.A) + " " + Compact(map.B) + " " + Compact(map.C) + " " + Compact(map.D) + " " +
             Compact(map.P) + " " + Compact(map.Q);
      out += weighted ? " " + Compact(*map.weight) + "\n" : "\n";
    }
    out += "}\n";
  }
  return out;
}

std::string ShortestExactByDigits(float value) {
  char buffer[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;  // nine digits always do
  }
  // The same digits laid out as %g lays them out: "0.25", "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.9g", std::strtod(buffer, nullptr));
  return buffer;
}

std::string ShortestExact(float value) {
#if defined(__cpp_lib_to_chars)
  std::array<char, 48> buffer;
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), written.ptr);
#else
  // Emscripten's C++ library writes no floats with to_chars.
  return ShortestExactByDigits(value);
#endif
}

std::string Write(const std::vector<Entry>& entries, std::string_view title) {
  std::string out;
  for (;;) {
    const size_t end = title.find('\n');
    const std::string line = Plain(Trimmed(title.substr(0, end)));
    out += (line.empty() ? ";" : "; " + line) + "\n";
    if (end == std::string_view::npos) break;
    title.remove_prefix(end + 1);
  }
  out += "; a b c d e f p on each line: x' = a*x + b*y + e, y' = c*x + d*y + f, chosen with weight p\n";
  for (const Entry& entry : entries) {
    // Weights are written when every map has one.
    const bool weighted = !entry.maps.empty() && std::all_of(entry.maps.begin(), entry.maps.end(),
                                                             [](const Map& map) { return map.weight.has_value(); });
    const size_t columns = weighted ? 7 : 6;
    std::vector<std::array<std::string, 7>> rows;
    std::array<size_t, 7> widths{};
    for (const Map& map : entry.maps) {
      auto& row = rows.emplace_back();
      const float numbers[] = {map.A, map.B, map.C, map.D, map.P, map.Q, weighted ? *map.weight : 0.0f};
      for (size_t i = 0; i < columns; ++i) {
        row[i] = ShortestExact(numbers[i]);
        widths[i] = std::max(widths[i], row[i].size());
      }
    }
    const std::string name = WrittenName(entry.name);
    out += "\n" + name + (name.empty() ? "{\n" : " {\n");
    for (const auto& row : rows) {
      std::string line = " ";
      for (size_t i = 0; i < columns; ++i) line += std::string(widths[i] - row[i].size() + 1, ' ') + row[i];
      out += line + "\n";
    }
    out += "}\n";
  }
  return out;
}

}  // namespace ifs
