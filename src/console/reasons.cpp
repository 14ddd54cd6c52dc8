/*
 * Turns a reason into text. A reason is a code, its string arguments and an optional reason
 * beneath it. Worded fills the code's wording from the table that the IFSDRAW_REASONS list expands
 * into: each argument goes in escaped, and the cause's own wording goes in recursively, and
 * English does this with the English column. Escaped keeps well-formed UTF-8 and writes control
 * characters and bad bytes as \xHH. ReasonJson and ReasonTableJson build JSON by hand, passing
 * every string through Quoted, and ReasonJson nests the cause as another object or null.
 */
#include "console/expected.h"

namespace console {

std::span<const ReasonWording> ReasonWordings() {
  // Each name is the code's spelling with its first character cut off, so kNotPng gives "NotPng".
  // The rows follow the list order, so a code's enum value is its index here.
  static constexpr ReasonWording kWordings[] = {
#define IFSDRAW_REASON_WORDING(code, english) {std::string_view(#code).substr(1), english},
      IFSDRAW_REASONS(IFSDRAW_REASON_WORDING)
#undef IFSDRAW_REASON_WORDING
  };
  return kWordings;
}

namespace {

// The length of the well-formed UTF-8 character at the start of `text`;
// 0 when its first byte does not begin one.
size_t CharacterLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  // low and high bound the second byte. Narrowing them after E0, ED, F0 and F4 refuses overlong
  // forms, surrogates and code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  // A sequence cut short by the end of the text also gives 0, so its lead byte is written as \xHH
  // on its own.
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

void AddHex(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const size_t length = CharacterLength(text);
    const auto lead = static_cast<unsigned char>(text[0]);
    const bool c0 = length == 1 && (lead < 0x20 || lead == 0x7F);
    // C1 controls U+0080 to U+009F are encoded as C2 80 to C2 9F, so the second byte alone is the
    // code point: C2 85 is written as \x85.
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
    if (length == 0 || c0) {
      AddHex(out, lead);
      text.remove_prefix(1);
    } else if (c1) {
      AddHex(out, static_cast<unsigned char>(text[1]));  // U+0080 to U+009F, by its code
      text.remove_prefix(2);
    } else {
      out += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string Worded(const Reason& reason, std::string_view (*wordingOf)(ReasonCode)) {
  const std::string_view wording = wordingOf(reason.code);
  std::string out;
  for (size_t i = 0; i < wording.size(); ++i) {
    // A '{' opens a slot only when a '}' follows it and what lies between is * or one to three
    // digits. Any other brace is copied as text, as in "no '{' follows its name".
    const size_t close = wording[i] == '{' ? wording.find('}', i) : std::string_view::npos;
    const std::string_view slot =
        close == std::string_view::npos ? std::string_view() : wording.substr(i + 1, close - i - 1);
    const bool number = !slot.empty() && slot.size() < 4 && slot.find_first_not_of("0123456789") == slot.npos;
    if (slot != "*" && !number) {
      out += wording[i];  // a brace of the text itself
      continue;
    }
    if (slot == "*") {
      if (reason.cause) out += Worded(*reason.cause, wordingOf);
    } else {
      // At most three digits, so stoi cannot overflow. {0}, or a number past the arguments, adds
      // nothing; with args "3000" and "2000", "{1}x{2}" gives "3000x2000".
      const size_t n = static_cast<size_t>(std::stoi(std::string(slot)));
      if (n >= 1 && n <= reason.args.size()) out += Escaped(reason.args[n - 1]);
    }
    // Jumps to the '}', and the loop's increment steps past it.
    i = close;
  }
  return out;
}

std::string English(const Reason& reason) {
  return Worded(reason, [](ReasonCode code) { return WordingOf(code).english; });
}

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string ReasonJson(const Reason& reason) {
  std::string out = "{\"code\":" + std::to_string(static_cast<int>(reason.code)) + ",\"args\":[";
  // Arguments are escaped first, so a control byte becomes the text \x07, and then Quoted doubles
  // its backslash for JSON.
  for (size_t i = 0; i < reason.args.size(); ++i) out += (i > 0 ? "," : "") + Quoted(Escaped(reason.args[i]));
  out += "],\"cause\":" + (reason.cause ? ReasonJson(*reason.cause) : std::string("null"));
  return out + "}";
}

std::string ReasonTableJson() {
  std::string out = "[";
  for (const ReasonWording& wording : ReasonWordings())
    out += (out.size() > 1 ? "," : "") +
           ("{\"name\":" + Quoted(wording.name) + ",\"english\":" + Quoted(wording.english) + "}");
  return out + "]";
}

}  // namespace console
