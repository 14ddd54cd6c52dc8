#include "backends/template/template_console.h"

namespace console {
namespace {

// Event checks between two Service calls. A back end with a display measures
// time instead and asks to be served about every millisecond while the
// program draws (see WindowConsole), so that keys and frames are never late.
constexpr int kChecksPerService = 100000;

}  // namespace

TemplateConsole::TemplateConsole(std::vector<int> keys, int64_t maxPoints) : keys_(keys.begin(), keys.end()) {
  // A back end with no reason to stop the drawing sets no budget; the
  // initial one lasts for centuries.
  SetPlotBudget(maxPoints);
}

// The program waits for a key. A real back end takes its input events here
// (and throws RunEnded when the user closed it), presents what the program
// has drawn, and may sleep a few milliseconds when nothing came, so that a
// program polling the keyboard does not spin a core.
int TemplateConsole::NextKey() {
  Present();
  PressFunctionKeyFromList();
  // A pressed function key acts at the next event check, before any key
  // typed after it.
  if (FunctionKeyPending()) return kNoKey;
  if (keys_.empty()) throw RunEnded{};
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

// The program is busy (drawing, mostly). A real back end pumps its events
// here, handing function keys to PressFunctionKey and queueing the others
// for NextKey, and presents the screen once per display frame.
int TemplateConsole::Service() {
  PressFunctionKeyFromList();
  Present();
  return kChecksPerService;
}

// The run ends with the last point shown.
void TemplateConsole::PlotBudgetSpent() {
  Present();
  throw RunEnded{};
}

void TemplateConsole::PressFunctionKeyFromList() {
  if (keys_.empty() || !IsFunctionKey(keys_.front()) || FunctionKeyPending()) return;
  PressFunctionKey(keys_.front() - kKeyF1 + 1);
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

}  // namespace console
