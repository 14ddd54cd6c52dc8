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
// The function keys F1, F2, ... numbered from 1: the program binds, arms and
// records this many, and back ends and the page offer as many. A moment's
// digest covers whether each is armed (app/moment.cpp): one more comes
// with a new behaviour revision.
constexpr int kFunctionKeys = 3;
constexpr int kKeyF1 = 0x101;  // F1..Fn are kKeyF1 + 0 .. kFunctionKeys - 1
constexpr int FunctionKeyCode(int n) { return kKeyF1 + n - 1; }
constexpr int FunctionKeyNumber(int key) { return key - kKeyF1 + 1; }
constexpr bool IsFunctionKey(int key) { return key >= kKeyF1 && key < kKeyF1 + kFunctionKeys; }
// Shift+Tab: an ordinary key, like Tab (9), that only the form takes.
constexpr int kKeyBackTab = 0x1FE;
constexpr int kKeyTab = 9;
// An edit (edit.h) where a key is recorded: it carries its arguments beside
// the code and acts at an event check, as a function key does.
constexpr int kKeyEdit = 0x1FF;
// Keys that act at an event check instead of being asked for.
constexpr bool IsCommandKey(int key) { return IsFunctionKey(key) || key == kKeyEdit; }

}  // namespace console
