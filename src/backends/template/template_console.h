// The smallest back end that runs the program, and the file to copy when
// starting a new one. It has no window: its keys come from a fixed list,
// and it presents the screen to nowhere, though it goes through the steps
// of presenting (compose, find what changed) where a real back end sends
// pixels to its display. console_port.h says what each hook must do and
// when it is called; Console's protected part, what a back end may use.
//
// A new back end must provide NextKey, Service and PlotBudgetSpent, as
// below. The rest is optional; the back ends that do each:
// - [ ] Service's calibrated return: a back end with a display asks to be
//       served about every millisecond while the program draws, measured
//       with ServicePace (backends/service_pace.h), which also keeps the
//       frame rhythm (window, canvas).
// - [ ] Ctrl+S: hand it to PressSaveKey and save in SaveScreen, with
//       EncodePicture (backends/picture_saver.h) and the PictureText the
//       back end was built with (window, canvas).
// - [ ] A pace of points (--rate): derive from PacedConsole
//       (backends/paced_console.h) instead of Console, give it the clock
//       (Now) and wait in WaitForSlice, with SetStepFinished(true) while
//       waiting when a picture may be saved meanwhile (window, canvas).
// - [ ] Handing control to a host between frames: LoopBoundary, asked for
//       with WantLoopBoundary while InFastLoop() (canvas).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "console/compose.h"
#include "console/console.h"

namespace backends {

class TemplateConsole : public console::Console {
 public:
  TemplateConsole(std::vector<int> keys, int64_t maxPoints);
  // `keys` are key codes (see keys.h) in the order they are typed: a
  // function key is pressed at the next event check, an ordinary key is
  // given when the program asks for one. The run ends when the program asks
  // for a key after the list is used up, or after `maxPoints` points.

  const std::vector<uint8_t>& presented() const { return picture_.shown(); }
  int64_t framesChanged() const { return framesChanged_; }
  // The picture last presented, and how many presents changed something.

 protected:
  int NextKey() override;
  int Service() override;
  void PlotBudgetSpent() override;
  // Optional hooks, shown here doing what this back end needs of them.
  void LoopBoundary() override;
  void SaveScreen() override;

 private:
  void TypeFromList();
  void Present();

  std::deque<int> keys_;
  console::ComposedPicture picture_;
  int64_t framesChanged_ = 0;
};

}  // namespace backends
