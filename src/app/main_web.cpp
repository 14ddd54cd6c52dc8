// ifsdraw in the browser: the program in a Web Worker, on the canvas
// console. It never returns; the worker ends with the page.
#include "app/recipe.h"
#include "backends/web/canvas_console.h"
#include "program/states.h"

int main() {
  static console::CanvasConsole canvas(PictureChunks);
  RunProgramOn(canvas);
}
