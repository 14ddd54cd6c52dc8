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
