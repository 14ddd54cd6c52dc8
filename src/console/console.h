// The text-and-graphics console: the only way the program shows anything or
// reads a key. It keeps the screen model (screen.h) and knows nothing of
// what the program draws. Its members fall into the faces their callers
// use:
// - what the program calls: Console's public part below;
// - the port a back end implements (console_port.h), and what a back end
//   uses to feed the console: Console's protected part;
// - what saving and opening a moment reach into: snapshot.h.
// The operations are the same on every back end.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/console_port.h"
#include "console/edit.h"
#include "console/key_recorder.h"
#include "console/keys.h"
#include "console/prelude.h"
#include "console/revision.h"
#include "console/rng.h"
#include "console/screen.h"
#include "console/wording.h"

namespace console {

// One item of PrintItems: a text, a single-precision or a double-precision
// number.
using PrintItem = std::variant<std::string_view, float, double>;

// What a waiting program will take: a hint for back ends that put keys on
// the screen, so that they can offer the right ones. It changes nothing
// the program does or shows.
enum class Awaited : uint8_t {
  kNothing,   // the program is not waiting for a key
  kAnyKey,    // any key goes on
  kChoice,    // a menu choice, one character
  kGridMove,  // arrow keys move a highlight over a grid of items, Return takes one
  kAnswer,    // an answer typed at a prompt, ended by Return
};

// The longest answer InputValues accepts, in characters.
constexpr size_t kMaxAnswer = 255;

// Function-key presses (and picture saves) waiting for their turn, at most.
// Each command runs in well under a frame, so this is far more than a hand
// types ahead; a press beyond it is dropped.
constexpr int kMaxPendingFunctionKeys = 16;

// Ordinary keys typed ahead of the program, at most; a key beyond them is
// dropped.
constexpr size_t kMaxTypedKeys = 64;

// The modes of ClearScreen.
enum ClearMode : int {
  kClearText = 0,      // text cleared, graphics kept
  kClearAll = 3,       // text and graphics cleared
  kClearGraphics = 5,  // graphics cleared, text kept
};

// What DrawLine draws between its two corners.
enum LineShape : int {
  kSegment = 0,  // the segment from one point to the other
  kBox = 1,      // the outline of the rectangle with those corners
};

inline bool OnPlane(float x, float y) {
  return x >= 0.0f && x < static_cast<float>(kPlaneWidth) && y >= 0.0f && y < static_cast<float>(kPlaneHeight);
}
// Whether (x, y) lies on the pixel plane. NaN does not.

inline int PlaneIndex(float v) {
#if defined(__wasm__)
  // The plain wasm conversion, which would trap only out of range: the
  // browser compiles it to one conversion and a test, the saturating one
  // the compiler picks to a round trip of four instructions and two tests.
  return __builtin_wasm_trunc_s_i32_f32(v);
#else
  return static_cast<int>(v);
#endif
}
// The whole part of a coordinate on the plane (0 <= v < the plane's side).

inline void SetPlanePixel(uint8_t* plane, float x, float y, int colour) {
  if (OnPlane(x, y))
    plane[static_cast<size_t>(PlaneIndex(y) * kPlaneWidth + PlaneIndex(x))] = static_cast<uint8_t>(colour);
}
// Sets the pixel at (x, y) of a plane of kPlaneWidth x kPlaneHeight; a
// position off the plane, however far, is ignored.

template <class Loop>
class FastLoop;
class Snapshot;

class Console : public ConsolePort {
 public:
  // --- What the program calls: the screen ---

  void ClearScreen(int mode);
  // kClearText, kClearAll or kClearGraphics (ClearMode). Clearing the text
  // puts the cursor at column 0 of the window's first row.

  void Locate(int column, int row);
  // The next output starts at that cell (clamped into the grid).

  void SetColor(int colour);
  // Later text is printed in palette colour `colour`.

  void PrintItems(std::initializer_list<PrintItem> items, bool endLine);
  // Writes the items one after another at the cursor, numbers in the number
  // format; with `endLine` the cursor then moves to the next line.

  using AnswerCheck = bool (*)(std::span<const float> values);
  // How an answer ended: by Return, or by Tab (kNext) or Shift+Tab (kBack),
  // which keep the targets as they are.
  enum class FieldMove : uint8_t { kNone, kNext, kBack };
  void InputValues(std::string_view prompt, std::initializer_list<float*> targets, AnswerCheck accept = nullptr,
                   int fieldWidth = 0, FieldMove* move = nullptr);
  // Shows the prompt at the cursor and reads one answer line, echoing it with
  // a visible cursor in a field of `fieldWidth` cells after the prompt (0:
  // the rest of the row); an answer too long for the field scrolls in it,
  // its end and the cursor in view. Backspace edits, Return ends. An answer
  // that does not parse, or that `accept` turns down, is erased with a
  // visible cue and asked again in place; a key past kMaxAnswer characters
  // is refused with the same cue. Stores the values in the targets in
  // order. An armed function key pressed meanwhile is taken at once and
  // abandons the prompt; an unarmed one is dropped. With `move`, Tab and
  // Shift+Tab also end the answer, say which of them did, and leave the
  // targets untouched; without it they are ignored.

  void SetTextWindow(int firstRow, int rows);
  // Rows firstRow .. firstRow + rows - 1 scroll; the rest stay put.

  void SetWidth(int columns);
  // The grid is always 80 columns wide; other widths are ignored.

  void SetPhrasebook(Phrasebook phrasebook) { phrasebook_ = phrasebook; }
  // Where PrintItems and InputValues find the English form of a text they
  // print (wording.h); without one every text shows as printed.

  // --- What the program calls: keys and commands ---

  std::string PollKey(Awaited awaited = Awaited::kAnyKey);
  // One pending key as a one-character string, or "" when none is pending;
  // it does not wait for the user to type one. Function keys are never
  // reported here. It may block in the back end's NextKey: a window pauses
  // a few milliseconds when nothing is pending, so that a program polling in
  // a loop does not spin a core; the browser's worker sleeps until a key
  // comes, since nothing else can happen meanwhile.
  // `awaited` says what the program will take (see Awaited); it is only a
  // hint for the back end.

  void BindFunctionKey(int key, void (*command)());
  // Binds function key 1..kFunctionKeys to a command, run by CheckEvents once armed.

  void BindEditCommand(void (*command)(const Edit& edit)) { editCommand_ = command; }
  // The command that each edit (PressEdit) runs when its turn comes, in
  // order with the function keys; it may throw GoTo like them, or return.

  void SetFunctionKeyTrap(int key, bool on);
  // Arms (or disarms) function key 1..kFunctionKeys. Presses of an unarmed key are
  // dropped when their turn comes.

  void CheckEvents() {
    if (--checkBudget_ < 0) [[unlikely]]
      ServiceEvents();
  }
  // Runs before every step of the program. Every so many calls (as many as
  // Service last asked for) it calls Service, which pumps the back end's
  // events and presents the screen: for a window, this is its event pump and
  // presenter while the program draws. Then it runs the command of the
  // oldest pending press of an armed function key, which throws GoTo to
  // abandon the running state: so CheckEvents may not return. Otherwise it
  // returns at once. Every press counts: presses that come faster than
  // their commands run wait in order, and a press made while a command runs
  // is taken after that command, at the next CheckEvents.

  // --- What the program calls: graphics ---

  void PlotPoint(float x, float y, int colour) {
    SetPlanePixel(plotPlane_, x, y, colour);
    if (--plotBudget_ <= 0) [[unlikely]]
      BudgetSpent();
  }
  // Sets that pixel; a position off the plane, however far, is ignored.
  // Calls PlotBudgetSpent when the back end's budget of points is spent.

  void DrawLine(float x1, float y1, float x2, float y2, int colour, int shape);
  // kSegment: the segment from (x1, y1) to (x2, y2); kBox: the outline of
  // the rectangle with those corners (LineShape). Pixels off the plane are
  // skipped.

  // --- What the program calls: the random sequence and fast loops ---

  void Randomize(uint64_t seed) { rng_.Seed(seed); }
  // Starts the fixed sequence of Random for `seed`.

  float Random() { return rng_.NextUnit(); }
  // The next number of the sequence, 0 <= r < 1.

  void AtLoopBoundary() {
    if (boundaryWanted_) [[unlikely]] {
      boundaryWanted_ = false;
      LoopBoundary();
    }
  }
  // A fast loop (see FastLoop) has come back to its boundary, where none of
  // its own code is running. If the back end asked for the boundary, it may
  // suspend the program here.

  // --- What anyone may ask ---

  const Screen& screen() const { return screen_; }
  // What the screen shows now.

  int64_t PointsPlotted() const { return pointsCounted_ + (budgetStart_ - plotBudget_); }
  // Total points passed to PlotPoint in this run.

  int64_t StepsTaken() const { return stepsCounted_ + (int64_t{checkStart_} - checkBudget_); }
  // Total CheckEvents calls in this run: the program makes one before every
  // step, so this says how far it has come.

  int Revision() const { return revision_; }
  // The behaviour revision this run follows (see revision.h): the
  // program's own for a run typed by the user, the script's for a run that
  // replays one. A later change of what old keys do tests it.

  // --- What the viewer chooses ---

  void ShowIn(Language language) { screen_.language = language; }
  // The screen shows the program's words in `language` from now on, the
  // ones already on it included. Nothing the program does, draws or keeps
  // changes: it is the viewer's choice, made at any moment.

  // --- The run (program/dispatcher.cpp) ---

  bool BeginRequestedRestart();
  // After the run has ended: if the back end asked for a restart
  // (RequestRestart), the console is as new, set to go through the
  // requested prelude, and the answer is true; the caller starts the
  // program again.

  // --- Hints for back ends that put keys on the screen ---

  Awaited awaited() const { return awaited_; }
  // What the program waiting for a key (in NextKey) will take; meaningful
  // only while it waits.

  bool FunctionKeyArmed(int n) const { return n >= 1 && n <= kFunctionKeys && armed_[n - 1]; }
  // Function key n (1..kFunctionKeys) is armed: a press of it would act.

  std::pair<int, int> LastTextAt() const { return lastTextAt_; }
  // The cell (column, row) where the last printed text began: on a screen
  // of items, the one written last, such as a highlighted one.

 protected:
  // --- What a back end uses (it implements the hooks of ConsolePort) ---

  void SetPrelude(Prelude prelude);
  // Before the run starts: the run first goes through `prelude`, then the
  // back end's own keys follow (PreludeDone). A run that parts from the
  // recording throws PreludeMismatch out of the program.

  bool InPrelude() const { return prelude_.has_value(); }
  // The run is still going through its prelude.

  void TypeKey(int key);
  // A key came from the user, in the order typed: a function key goes to
  // PressFunctionKey; an ordinary key waits for TakeTypedKey (one beyond
  // kMaxTypedKeys waiting is dropped).

  int TakeTypedKey();
  // The oldest ordinary key typed, or kNoKey when there is none or while a
  // function key is pending: a function key typed before the program took
  // the keys acts before them.

  bool KeyWaiting() const { return !typedKeys_.empty() || FunctionKeyPending(); }
  // A key has been typed that the program has not taken yet.

  void PressFunctionKey(int n);
  // Function key n (1..kFunctionKeys) went down: queued for CheckEvents, which runs its
  // command if the key is armed when its turn comes. A press beyond
  // kMaxPendingFunctionKeys waiting is dropped.

  [[noreturn]] void RequestRestart(Prelude prelude);
  // Ends the run (RunEnded) so that the program starts again and goes
  // through `prelude`: how a back end opens a moment the user chose. The
  // screen and everything typed so far are dropped.

  void PressEdit(const Edit& edit);
  // An edit came from the user: queued with the function keys and run by
  // the edit command at an event check. One beyond kMaxPendingFunctionKeys
  // waiting is dropped.

  void PressSaveKey();
  // The user asked to save the picture: queued with the function keys, so
  // that SaveScreen sees the screen that the keys typed before it made.

  void SetPlotBudget(int64_t points);
  // Calls PlotBudgetSpent after `points` more points.

  void SetRevision(int revision) { revision_ = revision; }
  // Before the run starts: it follows `revision` (a script's).

  void ServiceSoon() { SetCheckBudget(0); }
  // Calls Service at the next CheckEvents.

  void SetStepFinished(bool finished) { stepFinished_ = finished; }
  // Control is inside a step that has done its work (PlotBudgetSpent: the
  // point is plotted), so the screen is the one the next event check will
  // see; Snapshot::KeysToHere leads there.

  bool RunningCommand() const { return runningCommand_; }
  // A function key's command is running: the state it interrupted never
  // goes on (the command continues at a state of its own).

  bool FunctionKeyPending() const { return pendingCount_ > 0; }
  // A function-key press (or a save) waits for its turn.

  bool FunctionKeyQueueFull() const { return pendingCount_ == kMaxPendingFunctionKeys; }
  // No further press would be kept.

  bool InFastLoop() const { return inFastLoop_; }
  // A fast loop (see FastLoop) has events served now, commands included.
  // The loop's code is not built to be suspended, so then a back end must
  // not suspend the program: it asks for the loop's boundary instead.

  void WantLoopBoundary() { boundaryWanted_ = true; }
  // Asks the running fast loop to come back to its boundary at the end of
  // its current round; LoopBoundary is called there.

 private:
  template <class Loop>
  friend class FastLoop;
  friend class Snapshot;

  void ServiceEvents();
  void ServiceEventsInFastLoop();
  void PlotBudgetSpentInFastLoop();
  void SetCheckBudget(int checks);
  void DeliverFunctionKey();
  void Enqueue(uint8_t turn);
  int WaitKey();
  int TakeKey() { return prelude_ ? PreludeKey() : NextKey(); }
  const Phrase* Said(std::string_view text) const { return phrasebook_ != nullptr ? phrasebook_(text) : nullptr; }
  void BudgetSpent();
  void ResetRun();

  // The prelude's course: the recording, the next key to give, and the steps
  // that the stretch now running skips (counted when it ends).
  struct PreludeRun {
    Prelude prelude;
    size_t next = 0;
    int64_t skipped = 0;
    int64_t skippedSoFar = 0;  // the steps counted and not run, for progress
    int64_t steps = 0;         // the steps the whole run takes (StepsOfRun)
  };
  void StartStretch(int64_t from);
  void CountSkipped(int64_t skipped);
  int ServicePrelude();
  int PreludeKey();
  void Arrive();

  Screen screen_;
  Phrasebook phrasebook_ = nullptr;
  uint8_t* plotPlane_ = screen_.plane.data();  // where PlotPoint draws: the screen's plane, or a prelude's own
  std::vector<uint8_t> preludePlane_;
  std::optional<PreludeRun> prelude_;
  std::optional<Prelude> restart_;  // asked for by RequestRestart
  Rng rng_;
  int checkBudget_ = 0;
  int checkStart_ = 0;        // checkBudget_ as last set
  int64_t stepsCounted_ = 0;  // checks made before that
  bool stepFinished_ = false;
  int revision_ = kBehaviourRevision;
  KeyRecorder recorder_;
  int64_t plotBudget_ = INT64_MAX;
  int64_t budgetStart_ = INT64_MAX;
  int64_t pointsCounted_ = 0;
  // Pending function-key presses (1..kFunctionKeys, or kSaveTurn), a ring of
  // pendingCount_ from pendingFirst_, oldest first.
  std::array<uint8_t, kMaxPendingFunctionKeys> pendingKeys_{};
  int pendingFirst_ = 0;
  int pendingCount_ = 0;
  bool runningCommand_ = false;
  bool inFastLoop_ = false;
  bool boundaryWanted_ = false;
  void (*commands_[kFunctionKeys])() = {};
  void (*editCommand_)(const Edit&) = nullptr;
  std::deque<Edit> pendingEdits_;  // the edits among the pending turns, oldest first
  bool armed_[kFunctionKeys] = {};
  std::deque<int> typedKeys_;  // ordinary keys typed, oldest first
  Awaited awaited_ = Awaited::kNothing;
  std::pair<int, int> lastTextAt_{0, 0};
};

}  // namespace console
