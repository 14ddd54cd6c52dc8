// The browser back end. The program runs in a Web Worker: keys come from
// the page by message, and the composed screen goes back to the page, which
// paints it on a canvas. The worker hands control back to the browser once
// a frame while the program draws, and sleeps while it waits for a key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "console/compose.h"
#include "console/console.h"
#include "console/point_pace.h"

namespace console {

class CanvasConsole : public Console {
 public:
  CanvasConsole();

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;
  void LoopBoundary() override;

 private:
  void TakeKeys();
  void Present(bool waiting);
  void Calibrate(double workMs);
  void WaitForPace();

  std::deque<int> keys_;
  ComposedPicture picture_;
  double nextFrameMs_ = 0;
  double lastServiceEndMs_ = 0;
  bool waitedSinceService_ = true;
  int checkInterval_;
  std::optional<PointPace> pace_;  // ?rate=N in the page's address
  double paceDueMs_ = 0;           // a wait for the pace is pending until then
};

}  // namespace console
