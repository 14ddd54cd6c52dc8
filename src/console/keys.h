// The key codes that back ends report and key scripts name.
#pragma once

namespace console {

// Key codes as back ends report them. Characters are their own code.
constexpr int kNoKey = -1;
constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyRight = 28;
constexpr int kKeyLeft = 29;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;
constexpr int kKeyF1 = 0x101;  // F1..F3 are kKeyF1 + 0 .. 2
constexpr int FunctionKeyCode(int n) { return kKeyF1 + n - 1; }
constexpr int FunctionKeyNumber(int key) { return key - kKeyF1 + 1; }
constexpr bool IsFunctionKey(int key) { return key >= kKeyF1 && key < kKeyF1 + 3; }

}  // namespace console
