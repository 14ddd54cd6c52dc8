// The frame of the drawing area, with the plane's two axes, in colour 1.
#pragma once

// The drawing area the frame outlines: pixels 180 to 639 across and 50 to
// 399 down.
inline constexpr int kDrawingAreaLeft = 180, kDrawingAreaRight = 640;
inline constexpr int kDrawingAreaTop = 50, kDrawingAreaBottom = 400;
// The pixels inside the frame's lines, first and last of each way: where
// the points fall, and where the pointer edits the maps and the view.
inline constexpr int kInsideLeft = 181, kInsideRight = 638, kInsideTop = 51, kInsideBottom = 398;

void DrawFrame();
