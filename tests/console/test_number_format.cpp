/*
 * Checks the text forms of numbers. FormatSingle and FormatDouble put a space or a minus before
 * the value and a space after it, drop a fraction's leading zero and show −0 as 0.
 * FormatSingleInField fits a value into a fixed width, and ExactSingle gives the shortest text
 * that reads back as the same float.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "console/number_format.h"

namespace {

struct SingleCase {
  float value;
  const char* shown;
};

// Fixed form holds up to seven significant digits: 12345678 needs eight and becomes 1.234568E+07.
// Likewise 1e-7 still shows fixed, while 1e-8 takes an exponent of two digits.
TEST(NumberFormat, SingleValues) {
  const SingleCase cases[] = {
      {1.0f, " 1 "},
      {0.5f, " .5 "},
      {-0.2887f, "-.2887 "},
      {100.0f, " 100 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {4.0f, " 4 "},
      {0.2887f, " .2887 "},
      {0.6667f, " .6667 "},
      {-1.0f, "-1 "},
      {12345678.0f, " 1.234568E+07 "},
      {1234567.0f, " 1234567 "},
      {2.5e-9f, " 2.5E-09 "},
      {1e-7f, " .0000001 "},
      {1e-8f, " 1E-08 "},
      {123.4567f, " 123.4567 "},
      {0.1f, " .1 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-1e10f, "-1E+10 "},
      {9999999.0f, " 9999999 "},
      {1e8f, " 1E+08 "},
      {1.5f, " 1.5 "},
      {200.0f, " 200 "},
  };
  for (const auto& c : cases) EXPECT_EQ(console::FormatSingle(c.value), c.shown) << c.value;
}

// 12345678901234567 has seventeen digits, so it is rounded to sixteen and shown in E form.
TEST(NumberFormat, DoubleValuesShowUpTo16Digits) {
  EXPECT_EQ(console::FormatDouble(4.0), " 4 ");
  EXPECT_EQ(console::FormatDouble(-0.25), "-.25 ");
  EXPECT_EQ(console::FormatDouble(0.0), " 0 ");
  EXPECT_EQ(console::FormatDouble(1.0 / 3.0), " .3333333333333333 ");
  EXPECT_EQ(console::FormatDouble(2.3e77), " 2.3E+77 ");
  EXPECT_EQ(console::FormatDouble(1234567890123456.0), " 1234567890123456 ");
  EXPECT_EQ(console::FormatDouble(12345678901234567.0), " 1.234567890123457E+16 ");
}

struct FieldCase {
  float value;
  int width;
  const char* shown;
};

// Every result is exactly width characters long, with the sign column counted among them.
TEST(NumberFormat, ValuesInAFieldFitAndShowTheStoredValueRounded) {
  const FieldCase cases[] = {
      // The usual form where it fits, padded to the field.
      {0.5f, 7, " .5    "},
      {-0.2887f, 6, "-.2887"},
      {0.0f, 6, " 0    "},
      {-1234.5f, 7, "-1234.5"},
      {1e-5f, 7, " .00001"},
      // Fewer significant digits, rounded.
      {-0.123456f, 6, "-.1235"},
      {0.333333333f, 6, " .3333"},
      {-0.123456f, 7, "-.12346"},
      {0.12345f, 6, " .1235"},
      {-1234.567f, 6, "-1235 "},
      {12345.67f, 6, " 12346"},
      {2.0f / 3.0f, 7, " .66667"},
      // Only a fraction's first significant digit fits: fixed form, not 0.
      {0.00012f, 6, " .0001"},
      {-0.000123456f, 7, "-.00012"},
      // An exponent once the fixed form cannot fit, with what digits fit;
      // a carry of the rounding counts.
      {123456789.0f, 7, " 1E+08 "},
      {123456.0f, 6, " 1E+05"},
      {99999.7f, 6, " 1E+05"},
      {1e-7f, 7, " 1E-07 "},
      {3.4e38f, 6, " 3E+38"},
      {-3.4e38f, 6, "-3E+38"},
      {-1.5e-45f, 6, "-1E-45"},
      {1.25e20f, 7, " 1E+20 "},
      {1.25e20f, 8, " 1.3E+20"},
  };
  // As an example of a carry, 99999.7 in six columns leaves five for digits. Rounded to five
  // significant digits it becomes 100000, which is six digits, so the exponent form 1E+05 is used.
  for (const auto& c : cases)
    EXPECT_EQ(console::FormatSingleInField(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

TEST(NumberFormat, ExactSingleIsTheShortestTextThatReadsBack) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.433f, "0.433"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {0.0f, "0"},
      {1e20f, "1e+20"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {1.0f / 3, "0.33333334"},
      {HUGE_VALF, "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(console::ExactSingle(c.value), c.text) << c.text;
  // Every value reads back, whatever its digits.
  for (float v = 1e-7f; v < 1e7f; v *= 1.37f) {
    // The loop steps by a factor of 1.37 across fourteen decades, about a hundred values, and
    // strtof must read each one back for both signs.
    EXPECT_EQ(std::strtof(console::ExactSingle(v).c_str(), nullptr), v) << v;
    EXPECT_EQ(std::strtof(console::ExactSingle(-v).c_str(), nullptr), -v) << v;
  }
}

}  // namespace
