#include "backends/window/window_keys.h"

#include "console/keys.h"
#include "drawing/frame.h"

namespace backends {
namespace {

// X11 reports a key pressed again within 2 ms of its release as a repeat
// of the held key. A real repeat comes only after the keyboard's repeat
// delay (hundreds of milliseconds), so a "repeat" this soon after a counted
// press is a fresh tap. The margin is wide because SDL stamps events when
// they are pumped, and a busy machine pumps late.
constexpr uint32_t kTapAsRepeatMs = 100;

KeyAction Type(int key) { return KeyAction{KeyAction::kType, key}; }

// The centre of the drawing area, where keyboard zooms keep the picture.
constexpr float kAreaCentreX = (kInsideLeft + kInsideRight) / 2.0f, kAreaCentreY = (kInsideTop + kInsideBottom) / 2.0f;
// How far one press of Ctrl+arrow moves the view, in pixels of the plane.
constexpr float kPanStep = 40;

KeyAction EditOf(console::EditKind kind, float x = 0, float y = 0) {
  return KeyAction{.what = KeyAction::kEdit, .edit = {.kind = kind, .x = x, .y = y}};
}

KeyAction OnMap(MapKey key) { return KeyAction{.what = KeyAction::kMapKey, .mapKey = key}; }

// The program's function keys come first among F1 to F12, below the
// window's own F11.
static_assert(console::kFunctionKeys < 11);

}  // namespace

KeyAction KeyMap::Map(const KeyPress& press) {
  if (const int n = static_cast<int>(press.key) - static_cast<int>(WindowKey::kF1) + 1;
      n >= 1 && n <= console::kFunctionKeys) {
    // A held function key acts once: its repeats start only after the
    // keyboard's repeat delay. Taps typed at once count one by one.
    uint32_t& counted = lastCountedPress_[n - 1];
    if (press.repeat && press.timestamp - counted > kTapAsRepeatMs) return KeyAction{};
    counted = press.timestamp;
    return Type(console::FunctionKeyCode(n));
  }
  switch (press.key) {
    case WindowKey::kCtrlQ: return KeyAction{KeyAction::kQuit};
    // A held Ctrl+S saves once; so does a held F11 switch once.
    case WindowKey::kCtrlS: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kSave};
    case WindowKey::kCtrlP: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kPoster};
    case WindowKey::kCtrlE: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kExport};
    case WindowKey::kCtrlR: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kRerun};
    case WindowKey::kF11: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kToggleFullScreen};
    case WindowKey::kCtrlL: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kSwitchLanguage};
    case WindowKey::kCtrlH: return press.repeat ? KeyAction{} : KeyAction{KeyAction::kToggleHelp};
    case WindowKey::kReturn: return Type(console::kKeyReturn);
    case WindowKey::kBackspace: return Type(console::kKeyBackspace);
    case WindowKey::kRight: return Type(console::kKeyRight);
    case WindowKey::kLeft: return Type(console::kKeyLeft);
    case WindowKey::kUp: return Type(console::kKeyUp);
    case WindowKey::kDown: return Type(console::kKeyDown);
    case WindowKey::kEscape: return KeyAction{KeyAction::kCancel};
    case WindowKey::kTab: return Type(console::kKeyTab);
    case WindowKey::kBackTab: return Type(console::kKeyBackTab);
    case WindowKey::kUndo: return EditOf(console::EditKind::kUndo);
    case WindowKey::kRedo: return EditOf(console::EditKind::kRedo);
    case WindowKey::kFit: return press.repeat ? KeyAction{} : EditOf(console::EditKind::kFit);
    case WindowKey::kZoomIn: return EditOf(console::EditKind::kZoomIn, kAreaCentreX, kAreaCentreY);
    case WindowKey::kZoomOut: return EditOf(console::EditKind::kZoomOut, kAreaCentreX, kAreaCentreY);
    case WindowKey::kPanRight: return EditOf(console::EditKind::kPan, -kPanStep, 0);
    case WindowKey::kPanLeft: return EditOf(console::EditKind::kPan, kPanStep, 0);
    case WindowKey::kPanUp: return EditOf(console::EditKind::kPan, 0, kPanStep);
    case WindowKey::kPanDown: return EditOf(console::EditKind::kPan, 0, -kPanStep);
    case WindowKey::kWeightsEven: return press.repeat ? KeyAction{} : EditOf(console::EditKind::kWeightsEven);
    case WindowKey::kWeightsByArea: return press.repeat ? KeyAction{} : EditOf(console::EditKind::kWeightsByArea);
    case WindowKey::kToggleMaps: return press.repeat ? KeyAction{} : OnMap(MapKey::kToggleMaps);
    case WindowKey::kNextMap: return OnMap(MapKey::kNextMap);
    case WindowKey::kPreviousMap: return OnMap(MapKey::kPreviousMap);
    case WindowKey::kMoveMapRight: return OnMap(MapKey::kMoveRight);
    case WindowKey::kMoveMapLeft: return OnMap(MapKey::kMoveLeft);
    case WindowKey::kMoveMapUp: return OnMap(MapKey::kMoveUp);
    case WindowKey::kMoveMapDown: return OnMap(MapKey::kMoveDown);
    case WindowKey::kTurnClockwise: return OnMap(MapKey::kTurnClockwise);
    case WindowKey::kTurnCounterClockwise: return OnMap(MapKey::kTurnCounterClockwise);
    case WindowKey::kGrow: return OnMap(MapKey::kGrow);
    case WindowKey::kShrink: return OnMap(MapKey::kShrink);
    // Held, these would add or remove every map at once.
    case WindowKey::kAddCopy: return press.repeat ? KeyAction{} : OnMap(MapKey::kAddCopy);
    case WindowKey::kRemoveMap: return press.repeat ? KeyAction{} : OnMap(MapKey::kRemove);
    case WindowKey::kWeightUp: return OnMap(MapKey::kWeightUp);
    case WindowKey::kWeightDown: return OnMap(MapKey::kWeightDown);
    default: break;  // a function key the program does not have, or a key it does not take
  }
  return KeyAction{};
}

}  // namespace backends
