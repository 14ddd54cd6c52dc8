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
  // clang-format off
  CheckEvents(); con->Locate(column, row);
  CheckEvents(); PrintValue(width, value);
  // clang-format on
}

}  // namespace

State CoefficientTable() {
  // clang-format off
  CheckEvents(); G.I = 1;
  // clang-format on
  do {
    const auto i = static_cast<size_t>(G.I);
    // clang-format off
    CheckEvents(); con->Locate(FirstColumn(), UpperRow(G.I));
    CheckEvents(); con->SetColor(7 - static_cast<int>(G.I));
    CheckEvents(); PrintValue(kFirstColumnWidth, G.A[i]);
    // clang-format on
    ShowValue(SecondColumn(), UpperRow(G.I), kOtherColumnWidth, G.B[i]);
    ShowValue(ThirdColumn(), UpperRow(G.I), kOtherColumnWidth, G.P[i]);
    ShowValue(FirstColumn(), LowerRow(G.I), kFirstColumnWidth, G.C[i]);
    ShowValue(SecondColumn(), LowerRow(G.I), kOtherColumnWidth, G.D[i]);
    ShowValue(ThirdColumn(), LowerRow(G.I), kOtherColumnWidth, G.Q[i]);
    // clang-format off
    CheckEvents(); G.I = G.I + 1;
    // clang-format on
  } while (G.I <= G.K);
  // clang-format off
  CheckEvents(); DrawFrame();
  // clang-format on
  return State::kStartPoint;
}
