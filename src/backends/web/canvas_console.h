// The browser back end. The program runs in a Web Worker: keys come from
// the page by message, and the composed screen goes back to the page, which
// paints it on a canvas. The worker hands control back to the browser once
// a frame while the program draws, and sleeps while it waits for a key.
#pragma once

#include <optional>

#include "backends/picture_saver.h"
#include "backends/point_pace.h"
#include "backends/service_pace.h"
#include "console/compose.h"
#include "console/console.h"

namespace console {

class CanvasConsole : public Console {
 public:
  // `pictureText` gives the text chunks (the recipe) of a picture saved
  // with Ctrl+S.
  explicit CanvasConsole(PictureText pictureText);

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;
  void LoopBoundary() override;
  void SaveScreen() override;

 private:
  void TakeKeys();
  void Present(bool waiting);
  int WaitHint(bool waiting) const;
  void WaitForPace();

  ComposedPicture picture_;
  ServicePace servicePace_;
  double lastServiceEndMs_ = 0;
  bool waitedSinceService_ = true;
  std::optional<PointPace> pointPace_;  // ?rate=N in the page's address
  double paceDueMs_ = 0;                // a wait for the pace is pending until then
  PictureText pictureText_;
};

}  // namespace console
