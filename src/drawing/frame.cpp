#include "drawing/frame.h"

#include "program/check_events.h"

void DrawFrame() {
  CheckEvents(); con->DrawLine(180, 50, 639, 399, 1, console::kBox);  // the drawing area
  // The axes go through the origin, where it lies in the frame.
  CheckEvents(); if (G.OY >= 50 && G.OY <= 399) con->DrawLine(180, G.OY, 639, G.OY, 1, console::kSegment);
  CheckEvents(); if (G.OX >= 180 && G.OX <= 639) con->DrawLine(G.OX, 50, G.OX, 399, 1, console::kSegment);
}
