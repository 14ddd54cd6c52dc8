// The entry form: the user types the six coefficients of every map. When
// the last value typed, Q(K), is 100 or more the whole form is asked again.
#include <algorithm>
#include <string>

#include "console/number_format.h"

#include "drawing/frame.h"
#include "entry/coefficient_grid.h"
#include "entry/map_edits.h"
#include "program/check_events.h"
#include "program/states.h"

namespace {

// The field is blanked first, so that the answer is not read against what
// an earlier value left there; it is typed within the field. The count of
// values typed tells a saved picture how much of the form is filled in.
void AskValue(int column, int row, int width, float& target) {
  CheckEvents(); con->Locate(column, row);
  CheckEvents(); con->PrintItems({std::string(static_cast<size_t>(width), ' ')}, false);
  CheckEvents(); con->Locate(column, row);
  CheckEvents(); con->InputValues("", {&target}, nullptr, width);
  ++G.fieldsTyped;
}

// Field `n` of the form, counted from map 1's A, row by row.
struct Field {
  int column, row, width;
  float* target;
};

Field FieldAt(int n) {
  const auto i = static_cast<size_t>(n / 6 + 1);
  const float map = static_cast<float>(i);
  switch (n % 6) {
    case 0: return {FirstColumn(), UpperRow(map), kFirstColumnWidth, &G.A[i]};
    case 1: return {SecondColumn(), UpperRow(map), kOtherColumnWidth, &G.B[i]};
    case 2: return {ThirdColumn(), UpperRow(map), kOtherColumnWidth, &G.P[i]};
    case 3: return {FirstColumn(), LowerRow(map), kFirstColumnWidth, &G.C[i]};
    case 4: return {SecondColumn(), LowerRow(map), kOtherColumnWidth, &G.D[i]};
    default: return {ThirdColumn(), LowerRow(map), kOtherColumnWidth, &G.Q[i]};
  }
}

// One round of the form where Tab keeps a field's value and moves on and
// Shift+Tab goes back one field, keeping it too; the value kept is shown.
void AskFieldsMovingFreely() {
  const int fields = 6 * static_cast<int>(G.K);
  int n = 0;
  while (n < fields) {
    const Field field = FieldAt(n);
    CheckEvents(); G.I = static_cast<float>(n / 6 + 1);
    CheckEvents(); con->Locate(field.column, field.row);
    CheckEvents(); con->PrintItems({std::string(static_cast<size_t>(field.width), ' ')}, false);
    CheckEvents(); con->Locate(field.column, field.row);
    console::Console::FieldMove move;
    CheckEvents(); con->InputValues("", {field.target}, nullptr, field.width, &move);
    if (move != console::Console::FieldMove::kNone) {
      CheckEvents(); con->Locate(field.column, field.row);
      CheckEvents(); con->PrintItems({console::FormatSingleInField(*field.target, field.width)}, false);
    }
    n = move == console::Console::FieldMove::kBack ? std::max(n - 1, 0) : n + 1;
    G.fieldsTyped = n;
  }
  CheckEvents(); G.I = G.K + 1;
}

}  // namespace

State CoefficientEntry() {
  CheckEvents(); con->Locate(0, 0);
  CheckEvents(); con->SetColor(4);
  CheckEvents(); con->PrintItems({"行列の成分を入力して下さい　　　　　　"}, false);
  CheckEvents(); con->SetColor(7);
  G.startPointTyped = false;  // a new transform set wants a new start point
  NoteFormBegun(false);
  do {
    G.fieldsTyped = 0;
    if (console::EditsByHand(con->Revision())) {
      AskFieldsMovingFreely();
      CheckEvents(); continue;
    }
    CheckEvents(); G.I = 1;
    do {
      const auto i = static_cast<size_t>(G.I);
      AskValue(FirstColumn(), UpperRow(G.I), kFirstColumnWidth, G.A[i]);
      AskValue(SecondColumn(), UpperRow(G.I), kOtherColumnWidth, G.B[i]);
      AskValue(ThirdColumn(), UpperRow(G.I), kOtherColumnWidth, G.P[i]);
      AskValue(FirstColumn(), LowerRow(G.I), kFirstColumnWidth, G.C[i]);
      AskValue(SecondColumn(), LowerRow(G.I), kOtherColumnWidth, G.D[i]);
      AskValue(ThirdColumn(), LowerRow(G.I), kOtherColumnWidth, G.Q[i]);
      CheckEvents(); G.I = G.I + 1;
    } while (G.I <= G.K);
    CheckEvents();
  } while (G.Q[static_cast<size_t>(G.K)] >= 100);
  FormFinished();
  CheckEvents(); DrawFrame();
  return State::kCoefficientTable;
}
