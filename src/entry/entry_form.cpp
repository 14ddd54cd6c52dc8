// The entry form: the user types the six coefficients of every map. When
// the last value typed, Q(K), is 100 or more the whole form is asked again.
#include <string>

#include "drawing/frame.h"
#include "entry/coefficient_grid.h"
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

}  // namespace

State CoefficientEntry() {
  CheckEvents(); con->Locate(0, 0);
  CheckEvents(); con->SetColor(4);
  CheckEvents(); con->PrintItems({"行列の成分を入力して下さい　　　　　　"}, false);
  CheckEvents(); con->SetColor(7);
  G.startPointTyped = false;  // a new transform set wants a new start point
  do {
    G.fieldsTyped = 0;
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
  CheckEvents(); DrawFrame();
  return State::kCoefficientTable;
}
