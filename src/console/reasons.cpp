#include "console/expected.h"

namespace console {

std::span<const ReasonWording> ReasonWordings() {
  static constexpr ReasonWording kWordings[] = {
#define IFSDRAW_REASON_WORDING(code, english) {std::string_view(#code).substr(1), english},
      IFSDRAW_REASONS(IFSDRAW_REASON_WORDING)
#undef IFSDRAW_REASON_WORDING
  };
  return kWordings;
}

std::string Worded(const Reason& reason, std::string_view (*wordingOf)(ReasonCode)) {
  const std::string_view wording = wordingOf(reason.code);
  std::string out;
  for (size_t i = 0; i < wording.size(); ++i) {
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
      const size_t n = static_cast<size_t>(std::stoi(std::string(slot)));
      if (n >= 1 && n <= reason.args.size()) out += reason.args[n - 1];
    }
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
  for (size_t i = 0; i < reason.args.size(); ++i) out += (i > 0 ? "," : "") + Quoted(reason.args[i]);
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
