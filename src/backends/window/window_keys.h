// What the window's keyboard means to the program: the keys it types, the
// function keys it presses, and the window's own keys (Ctrl+S saves, Ctrl+P
// asks the program for a poster, Ctrl+E exports the set on screen as a .ifs
// file, Ctrl+Q quits, F11 switches full screen, Ctrl+L switches the
// screen's words between Japanese and English, Ctrl+H hides and shows the
// help layer over the screen).
// The window layer (sdl_window.h) names the keys it sees; this file decides
// what each does.
#pragma once

#include <cstdint>
#include <string_view>

#include "backends/window/map_editor.h"
#include "console/edit.h"
#include "console/keys.h"

namespace backends {

// A key as the window layer reports it.
enum class WindowKey {
  kOther,
  kReturn,
  kBackspace,
  kRight,
  kLeft,
  kUp,
  kDown,
  kF1,              // F1 to F12 follow one another: WindowFunctionKey(n) is Fn
  kF11 = kF1 + 10,  // the window's own: full screen
  kF12,
  kCtrlQ,
  kCtrlS,
  kCtrlP,
  kCtrlL,
  kCtrlE,
  kCtrlH,
  kCtrlR,   // re-runs what was refused as too long to check
  kEscape,  // cancels an opening picture or link; the program takes no Escape
  kTab,
  kBackTab,  // Shift+Tab
  // Edits while drawing: Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, Ctrl+F, Ctrl+=
  // (or Ctrl++), Ctrl+-, Ctrl+arrows.
  kUndo,
  kRedo,
  kFit,
  kZoomIn,
  kZoomOut,
  kPanRight,
  kPanLeft,
  kPanUp,
  kPanDown,
  // The chosen map and how the maps show (see MapKey): Ctrl+M, Ctrl+],
  // Ctrl+[, Ctrl+Shift+arrows, Ctrl+. and Ctrl+, (with Shift: scale),
  // Ctrl+D, Ctrl+Delete, Ctrl+U (with Shift: down), and the weights' Ctrl+G
  // (even) and Ctrl+B (by area).
  kToggleMaps,
  kNextMap,
  kPreviousMap,
  kMoveMapRight,
  kMoveMapLeft,
  kMoveMapUp,
  kMoveMapDown,
  kTurnClockwise,
  kTurnCounterClockwise,
  kGrow,
  kShrink,
  kAddCopy,
  kRemoveMap,
  kWeightUp,
  kWeightDown,
  kWeightsEven,
  kWeightsByArea,
};

constexpr WindowKey WindowFunctionKey(int n) {
  return static_cast<WindowKey>(static_cast<int>(WindowKey::kF1) + n - 1);
}
// Function key n (1 to 12) as the window layer reports it. Those the
// program has (console::kFunctionKeys) go to it; F11 is the window's.

struct KeyPress {
  WindowKey key = WindowKey::kOther;
  bool repeat = false;     // the system repeats a held key
  uint32_t timestamp = 0;  // milliseconds, on the window layer's clock
};

// What a key press asks for.
struct KeyAction {
  enum What {
    kNothing,
    kType,
    kSave,
    kExport,
    kPoster,
    kQuit,
    kToggleFullScreen,
    kSwitchLanguage,
    kToggleHelp,
    kCancel,
    kRerun,
    kEdit,
    kMapKey
  } what = kNothing;
  int key = -1;          // kType: the console's key code
  console::Edit edit{};  // kEdit: the edit
  MapKey mapKey{};       // kMapKey: what it does to the chosen map
};

class KeyMap {
 public:
  KeyAction Map(const KeyPress& press);

 private:
  uint32_t lastCountedPress_[console::kFunctionKeys] = {};  // time of each function key's last press that counted
};

template <class Type>
void TypeText(std::string_view text, Type type) {
  for (const char c : text)
    if (c >= 32 && c < 127) type(static_cast<int>(c));
}
// Calls `type` for each character of typed text that the program takes
// (printable ASCII; the rest is not a key of the program).

}  // namespace backends
