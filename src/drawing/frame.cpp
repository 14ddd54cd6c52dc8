#include "drawing/frame.h"

#include "program/check_events.h"

void DrawFrame() {
  CheckEvents(); con->DrawLine(180, 50, 639, 399, 1, console::kBox);  // the drawing area
  CheckEvents(); con->DrawLine(180, 225, 639, 225, 1, console::kSegment);  // x-axis through OY
  CheckEvents(); con->DrawLine(395, 50, 395, 399, 1, console::kSegment);  // y-axis through OX
}
