// The coefficient table: every map's six values in the number format, in
// the map's text colour 7 - I, over the fields of the entry form. Each value
// fills its field: shortened when the usual form is too wide, padded with
// blanks so that nothing of what was there before stays beside it.
#include <string>

#include "console/number_format.h"
#include "drawing/frame.h"
#include "entry/coefficient_grid.h"
#include "program/check_events.h"
#include "program/states.h"

namespace {

void PrintValue(int width, float value) {
  const std::string shown = console::FormatSingleInField(value, width);
  con->PrintItems({shown}, false);
}

void ShowValue(int column, int row, int width, float value) {
  CheckEvents(); con->Locate(column, row);
  CheckEvents(); PrintValue(width, value);
}

}  // namespace

void PrintMapRows() {
  CheckEvents(); G.I = 1;
  do {
    const auto i = static_cast<size_t>(G.I);
    CheckEvents(); con->Locate(FirstColumn(), UpperRow(G.I));
    CheckEvents(); con->SetColor(7 - static_cast<int>(G.I));
    CheckEvents(); PrintValue(kFirstColumnWidth, G.A[i]);
    ShowValue(SecondColumn(), UpperRow(G.I), kOtherColumnWidth, G.B[i]);
    ShowValue(ThirdColumn(), UpperRow(G.I), kOtherColumnWidth, G.P[i]);
    ShowValue(FirstColumn(), LowerRow(G.I), kFirstColumnWidth, G.C[i]);
    ShowValue(SecondColumn(), LowerRow(G.I), kOtherColumnWidth, G.D[i]);
    ShowValue(ThirdColumn(), LowerRow(G.I), kOtherColumnWidth, G.Q[i]);
    CheckEvents(); G.I = G.I + 1;
  } while (G.I <= G.K);
}

void ReprintMapRows() {
  CheckEvents(); con->SetColor(7);
  for (int row = UpperRow(1); row <= LowerRow(kMaxMaps); ++row) {
    CheckEvents(); con->Locate(FirstColumn(), row);
    CheckEvents(); con->PrintItems({std::string(static_cast<size_t>(ThirdColumn() + kOtherColumnWidth - FirstColumn()), ' ')}, false);
  }
  PrintMapRows();
  CheckEvents(); con->SetColor(7);
}

State CoefficientTable() {
  PrintMapRows();
  CheckEvents(); DrawFrame();
  return State::kStartPoint;
}
