#include "console/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace console {
namespace {

// A positive finite magnitude rounded to some significant digits:
// d.ddd × 10^exponent, without trailing zeros in `digits`.
struct Rounded {
  std::string digits;
  int exponent;
};

Rounded Round(double magnitude, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
  // buffer: d.dddddde+XX
  Rounded rounded{"", 0};
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') rounded.digits += *p;
  rounded.exponent = std::atoi(p + 1);
  while (rounded.digits.size() > 1 && rounded.digits.back() == '0') rounded.digits.pop_back();
  return rounded;
}

// "123.4", "1200", ".0012": no 0 before the point.
std::string FixedForm(const Rounded& r) {
  if (r.exponent < 0) return "." + std::string(static_cast<size_t>(-r.exponent - 1), '0') + r.digits;
  const auto integerDigits = static_cast<size_t>(r.exponent + 1);
  if (r.digits.size() <= integerDigits) return r.digits + std::string(integerDigits - r.digits.size(), '0');
  return r.digits.substr(0, integerDigits) + "." + r.digits.substr(integerDigits);
}

// "1.234E+08", "5E-09".
std::string ExponentForm(const Rounded& r) {
  std::string out = r.digits.substr(0, 1);
  if (r.digits.size() > 1) out.append(1, '.').append(r.digits, 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", r.exponent < 0 ? '-' : '+', std::abs(r.exponent));
  return out + tail;
}

// The sign and digits of `value` with at most `significant` digits.
std::string Format(double value, int significant) {
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  if (magnitude == 0) return " 0";
  if (!std::isfinite(magnitude)) return sign + (std::isnan(magnitude) ? "NaN" : "Inf");
  const Rounded r = Round(magnitude, significant);
  // Digits the fixed form needs: the integer part, or the zeros after the
  // point followed by the digits.
  const int count = static_cast<int>(r.digits.size());
  const int fixedDigits = r.exponent >= 0 ? std::max(count, r.exponent + 1) : -r.exponent - 1 + count;
  return sign + (fixedDigits <= significant ? FixedForm(r) : ExponentForm(r));
}

// Fewer digits, for a field too narrow for the usual form: for each number
// of significant digits, from the most, the fixed form when all its integer
// digits are significant, else the exponent form; the first that fits. One
// digit with an exponent fits any field of 6 cells.
std::string Narrowed(float value, size_t width) {
  const std::string sign = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(value));
  for (int significant = 7;; --significant) {
    const Rounded r = Round(magnitude, significant);
    if (r.exponent < significant) {
      const std::string fixed = sign + FixedForm(r);
      if (fixed.size() <= width) return fixed;
    }
    const std::string exponent = sign + ExponentForm(r);
    if (exponent.size() <= width || significant == 1) return exponent;
  }
}

}  // namespace

std::string FormatSingle(float value) { return Format(value, 7) + " "; }
std::string FormatDouble(double value) { return Format(value, 16) + " "; }

#if !defined(__cpp_lib_to_chars)
namespace {

// What std::to_chars gives for a float, for a standard library that lacks
// it for floating point (Emscripten's): the fewest significant digits that
// read back as the same float, written in fixed or exponent form, whichever
// is shorter (fixed on a tie).
std::string FloatToChars(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  const double magnitude = std::fabs(static_cast<double>(value));
  Rounded r{"", 0};
  for (int significant = 1; significant <= 9; ++significant) {
    r = Round(magnitude, significant);
    const std::string text = r.digits.substr(0, 1) + "." + r.digits.substr(1) + "e" + std::to_string(r.exponent);
    if (std::strtof(text.c_str(), nullptr) == static_cast<float>(magnitude)) break;
  }
  // A whole number in fixed form shows all of its digits exactly, as
  // to_chars does, not the shortest digits padded with zeros.
  std::string fixed = FixedForm(r);
  if (fixed.starts_with('.')) fixed.insert(0, 1, '0');
  if (r.exponent >= 0 && r.digits.size() <= static_cast<size_t>(r.exponent) + 1) {
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    fixed = whole;
  }
  std::string exponent = r.digits.substr(0, 1);
  if (r.digits.size() > 1) exponent.append(1, '.').append(r.digits, 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", r.exponent < 0 ? '-' : '+', std::abs(r.exponent));
  exponent += tail;
  return sign + (fixed.size() <= exponent.size() ? fixed : exponent);
}

}  // namespace
#endif

std::string FormatShortest(float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
#else
  std::string text = FloatToChars(value);
#endif
  const size_t digits = text.starts_with('-') ? 1 : 0;
  if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

std::string FormatSingleInField(float value, int width) {
  const auto cells = static_cast<size_t>(std::max(width, 0));
  std::string shown = Format(value, 7);
  if (shown.size() > cells) shown = Narrowed(value, cells);
  if (shown.size() < cells) shown.append(cells - shown.size(), ' ');
  return shown;
}

}  // namespace console
