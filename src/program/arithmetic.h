// Single-precision arithmetic with the overflow test that follows every
// operation and every store of a computed value.
#pragma once

#include <cmath>

// The arithmetic error of an overflow (or of a division by zero).
struct ArithmeticError {};

// Whether `value` is no longer a finite single-precision number: the
// result of an overflow, or of a division by zero.
inline bool Overflowed(float value) { return !std::isfinite(value); }

// Returns `value` if it did not overflow, else raises the arithmetic error.
inline float Checked(float value) {
  if (Overflowed(value)) [[unlikely]]
    throw ArithmeticError{};
  return value;
}

inline float Mul(float a, float b) { return Checked(a * b); }
