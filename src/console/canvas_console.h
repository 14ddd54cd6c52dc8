// The browser back end. The program runs in a Web Worker: keys come from
// the page by message, and the composed screen goes back to the page, which
// paints it on a canvas. The worker hands control back to the browser once
// a frame while the program draws, and sleeps while it waits for a key.
#pragma once

#include <cstdint>
#include <deque>

#include "console/compose.h"
#include "console/console.h"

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

  std::deque<int> keys_;
  ComposedPicture picture_;
  double nextFrameMs_ = 0;
  double lastServiceEndMs_ = 0;
  bool waitedSinceService_ = true;
  int checkInterval_;
};

}  // namespace console
