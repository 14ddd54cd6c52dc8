#include "app/what_screen_asks.h"

#include "entry/coefficient_grid.h"
#include "program/globals.h"
#include "program/words.h"

// Told by what the program waits for and the prompt it printed on the top
// row (the count, the form's heading, the start point); on the form, the
// value typed is the next of its round.
backends::ScreenAsks ScreenAsksOf(const console::Console& console) {
  using console::Awaited;
  const Awaited awaited = console.awaited();
  if (awaited == Awaited::kChoice) return {backends::kAsksMenu};
  if (awaited == Awaited::kGridMove) return {backends::kAsksSelection};
  if (awaited == Awaited::kAnswer) {
    const console::Phrase* top = console.screen().At(0, 0).said;
    if (top == nullptr) return {};
    if (top == FindWords("変換の個数はいくつですか（１～５）")) return {backends::kAsksCount};
    if (top == FindWords("初期値を入力して下さい")) return {backends::kAsksStartPoint};
    if (top == FindWords("行列の成分を入力して下さい　　　　　　")) {
      const FormField field = FormFieldAt(G.fieldsTyped);
      // (The form's right bracket stands in the column after its last field.)
      return {backends::kAsksField, G.fieldsTyped,
              field.column,         field.row,
              field.width,          ThirdColumn() + kOtherColumnWidth + 1};
    }
    return {};
  }
  for (int n = 1; n <= console::kFunctionKeys; ++n)
    if (console.FunctionKeyArmed(n)) return {backends::kAsksDrawing};
  return {};
}

backends::MapsShown MapsShownOf(const console::Console& console) {
  backends::MapsShown shown;
  // What the console awaited last stays set while the drawing runs (the
  // start point's answer): the armed function keys tell a running drawing.
  bool armed = false;
  for (int n = 1; n <= console::kFunctionKeys; ++n) armed = armed || console.FunctionKeyArmed(n);
  shown.editable =
      console::EditsByHand(console.Revision()) && armed && (G.state == State::kDrawing || G.state == State::kKeyHelp);
  shown.count = static_cast<int>(G.K);
  if (shown.count < 1 || shown.count > kMaxMaps) return {};
  for (size_t i = 1; i <= static_cast<size_t>(shown.count); ++i) {
    shown.a[i - 1] = G.A[i], shown.b[i - 1] = G.B[i], shown.c[i - 1] = G.C[i];
    shown.d[i - 1] = G.D[i], shown.p[i - 1] = G.P[i], shown.q[i - 1] = G.Q[i];
    shown.weight[i - 1] = G.W[i];
    shown.colour[i - 1] = (7 - static_cast<int>(i)) * 2;  // as the renderer colours the map's points
  }
  shown.weighted = G.weighted;
  shown.ox = G.OX, shown.oy = G.OY, shown.rx = G.RX, shown.ry = G.RY;
  shown.undoSteps = static_cast<int>(G.undo.size());
  shown.redoSteps = static_cast<int>(G.redo.size());
  shown.editsRefused = G.editsRefused;
  shown.refusedMap = G.refusedMap;
  return shown;
}
