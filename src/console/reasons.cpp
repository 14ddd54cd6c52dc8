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

std::string English(const Reason& reason) {
  const std::string_view wording = WordingOf(reason.code).english;
  std::string out;
  for (size_t i = 0; i < wording.size(); ++i) {
    const size_t close = wording[i] == '{' ? wording.find('}', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += wording[i];
      continue;
    }
    const std::string_view slot = wording.substr(i + 1, close - i - 1);
    if (slot == "*") {
      if (reason.cause) out += English(*reason.cause);
    } else {
      const size_t n = static_cast<size_t>(std::stoi(std::string(slot)));
      if (n >= 1 && n <= reason.args.size()) out += reason.args[n - 1];
    }
    i = close;
  }
  return out;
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
