#include "console/number_format.h"

#include <algorithm>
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

std::string FormatShortest(float value) {
  std::string text = ExactSingle(value);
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

std::string ExactSingle(float value) {
  char buffer[48];
  // Nine significant digits always read back to the same single-precision
  // value; fewer often do. The fewest that do are laid out as nine would
  // be: "100", not "1e+02".
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) {
      std::snprintf(buffer, sizeof buffer, "%.9g", std::strtod(buffer, nullptr));
      return buffer;
    }
  }
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

}  // namespace console
