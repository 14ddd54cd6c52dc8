// The browser back end. The program runs in a Web Worker: keys come from
// the page by message, and the composed screen goes back to the page, which
// paints it on a canvas. The worker hands control back to the browser once
// a frame while the program draws, and sleeps while it waits for a key.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "backends/point_pace.h"
#include "console/compose.h"
#include "console/console.h"
#include "picture/png_text.h"

namespace console {

class CanvasConsole : public Console {
 public:
  CanvasConsole();

  // The text chunks (the recipe) of a picture saved with Ctrl+S; the app
  // knows what they say, the console only puts them in the file.
  void SetPictureChunks(std::function<std::vector<TextChunk>(const Console&)> chunks) {
    pictureChunks_ = std::move(chunks);
  }

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;
  void LoopBoundary() override;

 private:
  void TakeKeys();
  void Present(bool waiting);
  int WaitHint(bool waiting) const;
  void Calibrate(double workMs);
  void WaitForPace();
  void SaveIfWanted();

  std::deque<int> keys_;
  ComposedPicture picture_;
  double nextFrameMs_ = 0;
  double lastServiceEndMs_ = 0;
  bool waitedSinceService_ = true;
  int checkInterval_;
  std::optional<PointPace> pace_;  // ?rate=N in the page's address
  double paceDueMs_ = 0;           // a wait for the pace is pending until then
  bool saveWanted_ = false;        // Ctrl+S came; the picture goes at the next event check
  std::function<std::vector<TextChunk>(const Console&)> pictureChunks_;
};

}  // namespace console
