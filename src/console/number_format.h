// How PrintItems writes a number: its sign ("-" or a space), its digits,
// then one space. Up to 7 significant digits for single precision and 16 for
// double; no trailing zeros, no 0 before the point; an exponent once the
// fixed form would need more digits than that.
#pragma once

#include <string>

namespace console {

std::string FormatSingle(float value);
std::string FormatDouble(double value);

// The number in a field of `width` cells (at least 6): its sign and digits
// as FormatSingle writes them when they fit, else rounded to as many
// significant digits as fit, in the fixed form or with an exponent; then
// blanks up to the field's end. A nonzero value never shows as 0.
std::string FormatSingleInField(float value, int width);

// The shortest plain text ("0.433", "-1.5e+20", "inf", "nan") that reads
// back (strtof) to exactly `value`: for files that a program reads again,
// where the screen's rounding would lose the value.
std::string ExactSingle(float value);

// The same text written as the program writes numbers: no 0 before the
// point and an exponent's E in capitals (".433", "-.5", "1.5E-07").
std::string FormatShortest(float value);

}  // namespace console
