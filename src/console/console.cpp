#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/answer_parser.h"
#include "console/number_format.h"
#include "console/text_grid.h"

namespace console {
namespace {

// The place of a save in the queue of function-key presses (1..kFunctionKeys).
constexpr uint8_t kSaveTurn = 0;
// The place of an edit: the oldest of pendingEdits_.
constexpr uint8_t kEditTurn = 0xFF;

// The cell where the typed answer starts, counted from the start of the
// grid.
int AnswerStartCell(const Screen& screen) {
  const int start = screen.cursorRow * kColumns + screen.cursorColumn;
  return std::min(screen.wrapPending ? start + 1 : start, kColumns * kRows - 1);
}

// Endpoints are whole pixels; anything absurdly far away is pulled in first
// so that the conversion to int is always defined.
int ToPixel(float v) {
  if (!(v > -1e6f)) return -1000000;
  if (!(v < 1e6f)) return 1000000;
  return static_cast<int>(std::lround(v));
}

void Segment(Screen& screen, int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    // Whole numbers within a million are exact as floats.
    SetPlanePixel(screen.plane.data(), static_cast<float>(x1), static_cast<float>(y1), colour);
    if (x1 == x2 && y1 == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x1 += sx;
    if (twice <= dx) error += dx, y1 += sy;
  }
}

}  // namespace

void Console::ClearScreen(int mode) {
  if (mode == kClearText || mode == kClearAll) {
    ClearText(screen_);
    screen_.cursorColumn = 0;
    screen_.cursorRow = screen_.windowFirst;
    screen_.wrapPending = false;
  }
  if (mode == kClearAll || mode == kClearGraphics) screen_.plane.fill(0);
}

void Console::Locate(int column, int row) {
  screen_.cursorColumn = std::clamp(column, 0, kColumns - 1);
  screen_.cursorRow = std::clamp(row, 0, kRows - 1);
  screen_.wrapPending = false;
}

void Console::SetColor(int colour) { screen_.colour = colour; }

void Console::PrintItems(std::initializer_list<PrintItem> items, bool endLine) {
  lastTextAt_ = {screen_.cursorColumn, screen_.cursorRow};
  for (const PrintItem& item : items) {
    if (const auto* text = std::get_if<std::string_view>(&item)) {
      PutText(screen_, *text, Said(*text));
    } else if (const auto* single = std::get_if<float>(&item)) {
      PutText(screen_, FormatSingle(*single));
    } else {
      PutText(screen_, FormatDouble(std::get<double>(item)));
    }
  }
  if (endLine) LineEnd(screen_);
}

void Console::InputValues(std::string_view prompt, std::initializer_list<float*> targets, AnswerCheck accept,
                          int fieldWidth, FieldMove* move) {
  if (move != nullptr) *move = FieldMove::kNone;
  awaited_ = Awaited::kAnswer;
  PutText(screen_, prompt, Said(prompt));
  const int start = AnswerStartCell(screen_);
  const int restOfRow = kColumns - start % kColumns;
  const int width = fieldWidth > 0 ? std::min(fieldWidth, restOfRow) : restOfRow;
  const auto saved = screen_.text;
  const int colour = screen_.colour;
  const int cueColour = colour == 2 ? 6 : 2;
  std::string answer;

  // The answer is echoed in its field from `start`, with the cursor after
  // it; one too long for the field shows its end. Erasing it is putting
  // back what was under the field.
  const auto echo = [&] {
    screen_.text = saved;
    const size_t visible = std::min(answer.size(), static_cast<size_t>(width - 1));
    const size_t first = answer.size() - visible;
    for (size_t i = 0; i < visible; ++i) {
      const int cell = start + static_cast<int>(i);
      BlankCell(screen_, cell % kColumns, cell / kColumns);
      screen_.At(cell % kColumns, cell / kColumns) =
          Cell{static_cast<unsigned char>(answer[first + i]), static_cast<uint8_t>(colour), Half::kSingle};
    }
    const int cursor = start + static_cast<int>(visible);
    screen_.cursorColumn = cursor % kColumns;
    screen_.cursorRow = cursor / kColumns;
    screen_.wrapPending = false;
  };
  struct HideCursor {
    Screen& screen;
    ~HideCursor() { screen.cursorVisible = false; }
  } hide{screen_};
  screen_.cursorVisible = true;
  screen_.cursorColour = colour;
  echo();

  for (;;) {
    const int key = WaitKey();
    if (key == kKeyReturn) {
      const auto values = ParseAnswer(answer, targets.size());
      if (values && (accept == nullptr || accept(*values))) {
        size_t i = 0;
        for (float* target : targets) *target = (*values)[i++];
        break;
      }
      answer.clear();
      screen_.cursorColour = cueColour;
    } else if (move != nullptr && (key == kKeyTab || key == kKeyBackTab)) {
      *move = key == kKeyTab ? FieldMove::kNext : FieldMove::kBack;
      break;
    } else if (key == kKeyBackspace) {
      if (!answer.empty()) answer.pop_back();
      screen_.cursorColour = colour;
    } else if (key >= 32 && key < 127) {
      // A key past the longest answer is refused like an answer.
      const bool room = answer.size() < kMaxAnswer;
      if (room) answer += static_cast<char>(key);
      screen_.cursorColour = room ? colour : cueColour;
    }
    echo();
  }
  // The answer ends the line; the cursor goes to the next row without
  // scrolling anything.
  screen_.cursorColumn = 0;
  screen_.cursorRow = std::min(screen_.cursorRow + 1, kRows - 1);
}

std::string Console::PollKey(Awaited awaited) {
  awaited_ = awaited;
  const int key = TakeKey();
  if (key == kNoKey || IsFunctionKey(key)) return "";
  recorder_.Record(StepsTaken(), key);
  return std::string(1, static_cast<char>(key));
}

void Console::DrawLine(float x1, float y1, float x2, float y2, int colour, int shape) {
  const int ax = ToPixel(x1), ay = ToPixel(y1), bx = ToPixel(x2), by = ToPixel(y2);
  if (shape == kBox) {
    Segment(screen_, ax, ay, bx, ay, colour);
    Segment(screen_, bx, ay, bx, by, colour);
    Segment(screen_, bx, by, ax, by, colour);
    Segment(screen_, ax, by, ax, ay, colour);
  } else {
    Segment(screen_, ax, ay, bx, by, colour);
  }
}

void Console::SetTextWindow(int firstRow, int rows) {
  screen_.windowFirst = std::clamp(firstRow, 0, kRows - 1);
  screen_.windowLast = std::clamp(firstRow + rows - 1, screen_.windowFirst, kRows - 1);
}

void Console::SetWidth(int /*columns*/) {}

void Console::BindFunctionKey(int key, void (*command)()) {
  if (key >= 1 && key <= kFunctionKeys) commands_[key - 1] = command;
}

void Console::SetFunctionKeyTrap(int key, bool on) {
  if (key >= 1 && key <= kFunctionKeys) armed_[key - 1] = on;
}

void Console::TypeKey(int key) {
  if (IsFunctionKey(key))
    PressFunctionKey(key - kKeyF1 + 1);
  else if (key != kNoKey && typedKeys_.size() < kMaxTypedKeys)
    typedKeys_.push_back(key);
}

int Console::TakeTypedKey() {
  if (typedKeys_.empty() || FunctionKeyPending()) return kNoKey;
  const int key = typedKeys_.front();
  typedKeys_.pop_front();
  return key;
}

void Console::PressFunctionKey(int n) {
  if (n >= 1 && n <= kFunctionKeys) Enqueue(static_cast<uint8_t>(n));
}

void Console::PressSaveKey() { Enqueue(kSaveTurn); }

void Console::PressEdit(const Edit& edit) {
  if (FunctionKeyQueueFull()) return;
  pendingEdits_.push_back(edit);
  Enqueue(kEditTurn);
}

void Console::Enqueue(uint8_t turn) {
  if (FunctionKeyQueueFull()) return;
  pendingKeys_[static_cast<size_t>((pendingFirst_ + pendingCount_) % kMaxPendingFunctionKeys)] = turn;
  ++pendingCount_;
  SetCheckBudget(0);
}

void Console::SetPlotBudget(int64_t points) {
  pointsCounted_ += budgetStart_ - plotBudget_;
  budgetStart_ = plotBudget_ = points;
}

void Console::SetCheckBudget(int checks) {
  stepsCounted_ += int64_t{checkStart_} - checkBudget_;
  checkStart_ = checkBudget_ = checks;
}

void Console::ServiceEvents() {
  // Through a prelude the console serves itself; the back end serves when
  // there is none, also at once when the prelude has just arrived.
  int checks = 0;
  if (prelude_) checks = ServicePrelude();
  if (!prelude_) checks = Service();
  SetCheckBudget(checks);
  if (FunctionKeyPending()) DeliverFunctionKey();
}

void Console::BudgetSpent() {
  // A prelude counts no points; the back end's budget starts once it is
  // through.
  if (prelude_) {
    SetPlotBudget(INT64_MAX);
    return;
  }
  PlotBudgetSpent();
}

namespace {
struct FastLoopMark {
  bool& flag;
  explicit FastLoopMark(bool& f) : flag(f) { flag = true; }
  ~FastLoopMark() { flag = false; }
};
}  // namespace

void Console::ServiceEventsInFastLoop() {
  const FastLoopMark mark(inFastLoop_);
  ServiceEvents();
}

void Console::PlotBudgetSpentInFastLoop() {
  const FastLoopMark mark(inFastLoop_);
  BudgetSpent();
}

// The one place where a function-key press takes effect: the oldest
// pending press of an armed key runs its command, which never returns (it
// continues at a state of its own). Presses of unarmed keys are dropped on
// the way; a save met on the way is made there. A press during a running
// command waits until that command is done; the next CheckEvents after it
// takes the next press.
void Console::DeliverFunctionKey() {
  if (runningCommand_) return;
  while (FunctionKeyPending()) {
    const int n = pendingKeys_[static_cast<size_t>(pendingFirst_)];
    pendingFirst_ = (pendingFirst_ + 1) % kMaxPendingFunctionKeys;
    --pendingCount_;
    if (n == kSaveTurn) {
      SaveScreen();
      continue;
    }
    Edit edit;
    if (n == kEditTurn) {
      edit = pendingEdits_.front();
      pendingEdits_.pop_front();
      if (editCommand_ == nullptr) continue;
    } else if (!armed_[n - 1] || commands_[n - 1] == nullptr) {
      continue;
    }
    struct CommandDone {
      Console& console;
      ~CommandDone() {
        console.runningCommand_ = false;
        if (console.FunctionKeyPending()) console.SetCheckBudget(0);
      }
    } done{*this};
    runningCommand_ = true;
    if (n == kEditTurn) {
      recorder_.Record(StepsTaken(), kKeyEdit, edit);
      editCommand_(edit);
    } else {
      recorder_.Record(StepsTaken(), FunctionKeyCode(n));
      commands_[n - 1]();
    }
    return;
  }
}

int Console::WaitKey() {
  for (;;) {
    CheckEvents();
    const int key = TakeKey();
    if (key != kNoKey && !IsFunctionKey(key)) {
      recorder_.Record(StepsTaken(), key);
      return key;
    }
  }
}

}  // namespace console
