// What the window's keys do, without a window: held keys act once, taps
// typed fast all count.
#include <gtest/gtest.h>

#include <vector>

#include "backends/window/window_keys.h"
#include "console/keys.h"

namespace {

using backends::KeyAction;
using backends::KeyMap;
using backends::KeyPress;
using backends::WindowKey;

constexpr WindowKey kF2 = backends::WindowFunctionKey(2);

TEST(WindowKeys, HeldKeysActOnceAndFastTapsCountOneByOne) {
  const struct {
    const char* what;
    std::vector<KeyPress> presses;
    int acted;  // presses that did something
  } cases[] = {
      {"F2 held: the system's repeats", {{kF2, false, 1000}, {kF2, true, 1500}, {kF2, true, 1530}}, 1},
      // X11 reports a fast second tap as a repeat of the first.
      {"F2 tapped three times fast", {{kF2, false, 1000}, {kF2, true, 1040}, {kF2, true, 1080}}, 3},
      {"Ctrl+S held", {{WindowKey::kCtrlS, false, 1000}, {WindowKey::kCtrlS, true, 1040}}, 1},
      // Held, it would start a poster and cancel it in turn.
      {"Ctrl+P held", {{WindowKey::kCtrlP, false, 1000}, {WindowKey::kCtrlP, true, 1500}}, 1},
      {"F11 held", {{WindowKey::kF11, false, 1000}, {WindowKey::kF11, true, 1500}}, 1},
      // Held, it would switch the language back and forth.
      {"Ctrl+L held", {{WindowKey::kCtrlL, false, 1000}, {WindowKey::kCtrlL, true, 1500}}, 1},
      {"Ctrl+H held", {{WindowKey::kCtrlH, false, 1000}, {WindowKey::kCtrlH, true, 1500}}, 1},
      {"Return held", {{WindowKey::kReturn, false, 1000}, {WindowKey::kReturn, true, 1500}}, 2},
  };
  for (const auto& c : cases) {
    KeyMap keys;
    int acted = 0;
    for (const KeyPress& press : c.presses) acted += keys.Map(press).what != KeyAction::kNothing ? 1 : 0;
    EXPECT_EQ(acted, c.acted) << c.what;
  }
}

TEST(WindowKeys, EachKeyAsksForItsAction) {
  KeyMap keys;
  for (int n = 1; n <= console::kFunctionKeys; ++n)
    EXPECT_EQ(keys.Map({backends::WindowFunctionKey(n)}).key, console::FunctionKeyCode(n)) << "F" << n;
  EXPECT_EQ(keys.Map({backends::WindowFunctionKey(console::kFunctionKeys + 1)}).what, KeyAction::kNothing);
  EXPECT_EQ(keys.Map({WindowKey::kBackspace}).key, console::kKeyBackspace);
  EXPECT_EQ(keys.Map({WindowKey::kCtrlS}).what, KeyAction::kSave);
  EXPECT_EQ(keys.Map({WindowKey::kCtrlP}).what, KeyAction::kPoster);
  EXPECT_EQ(keys.Map({WindowKey::kCtrlQ}).what, KeyAction::kQuit);
  EXPECT_EQ(keys.Map({WindowKey::kF11}).what, KeyAction::kToggleFullScreen);
  EXPECT_EQ(keys.Map({WindowKey::kCtrlL}).what, KeyAction::kSwitchLanguage);
  EXPECT_EQ(keys.Map({WindowKey::kCtrlH}).what, KeyAction::kToggleHelp);
  EXPECT_EQ(keys.Map({WindowKey::kOther}).what, KeyAction::kNothing);
}

}  // namespace
