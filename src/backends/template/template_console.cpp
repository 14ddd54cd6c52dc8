#include "backends/template/template_console.h"

namespace backends {
namespace {

// Event checks between two Service calls. A back end with a display
// measures time instead, with ServicePace, and returns its Checks(), so
// that it is served about every millisecond while the program draws and
// keys and frames are never late.
constexpr int kChecksPerService = 100000;

}  // namespace

TemplateConsole::TemplateConsole(std::vector<int> keys, int64_t maxPoints) : keys_(keys.begin(), keys.end()) {
  // A back end with no reason to stop the drawing sets no budget; the
  // initial one lasts for centuries.
  SetPlotBudget(maxPoints);
}

// The program waits for a key. A real back end takes its input events here
// (TypeKey for each key, RunEnded when the user closed it), presents what
// the program has drawn, and may sleep when nothing came, so that a
// program polling the keyboard does not spin a core.
int TemplateConsole::NextKey() {
  Present();
  if (!KeyWaiting()) TypeFromList();
  if (!KeyWaiting()) throw console::RunEnded{};
  // A pending function key acts at the next event check, before any key
  // typed after it: TakeTypedKey gives nothing until then.
  return TakeTypedKey();
}

// The program is busy (drawing, mostly). A real back end pumps its events
// here, typing the keys with TypeKey, and presents the screen once per
// display frame.
int TemplateConsole::Service() {
  if (!KeyWaiting() && !keys_.empty() && console::IsFunctionKey(keys_.front())) TypeFromList();
  Present();
  return kChecksPerService;
}

// The run ends with the last point shown. The point is plotted and its
// step is done: a back end that waits here (a pace of points) says so with
// SetStepFinished(true), so that a picture saved meanwhile replays to here.
void TemplateConsole::PlotBudgetSpent() {
  Present();
  SetStepFinished(true);
  throw console::RunEnded{};
}

// Called at a fast loop's boundary, only after WantLoopBoundary. A back end
// whose host must get control between frames (the browser) asks for it in
// Service while InFastLoop(), since a fast loop cannot be suspended, and
// hands control over here. This one never asks.
void TemplateConsole::LoopBoundary() { Present(); }

// The turn of a Ctrl+S (PressSaveKey) has come. A back end that saves
// pictures writes EncodePicture(*this, text) here; this one has no Ctrl+S.
void TemplateConsole::SaveScreen() {}

// The user types the next key of the list.
void TemplateConsole::TypeFromList() {
  if (keys_.empty()) return;
  TypeKey(keys_.front());
  keys_.pop_front();
}

// Composes the screen and finds what changed since the last present; a
// real back end copies that area of picture_.pixels() to its display,
// through the palette (palette.h), and then marks it shown.
void TemplateConsole::Present() {
  picture_.Compose(screen());
  if (picture_.Changed().Empty()) return;
  ++framesChanged_;
  picture_.MarkShown();
}

}  // namespace backends
