// The start-point prompt: the point from which the drawing starts.
#include "entry/map_edits.h"
#include "program/check_events.h"
#include "program/states.h"

State StartPoint() {
  con->BindEditCommand(CommandEdit);  // edits act once the drawing runs
  CheckEvents(); con->Locate(0, 0);
  CheckEvents(); con->SetColor(4);
  CheckEvents(); con->PrintItems({"初期値を入力して下さい"}, false);
  CheckEvents(); con->SetColor(7);
  CheckEvents(); con->InputValues("  (X,Y)=", {&G.X, &G.Y});
  G.startPointTyped = true;  // kept for the description in saved pictures
  G.startX = G.X;
  G.startY = G.Y;
  return State::kKeyHelp;
}
