// Build-time tool: writes protocol.js, the page's copy of the numbers the
// program and the page share (key codes, the requests that travel among
// the keys, what a waiting program takes, where the selection grid's items
// stand), from the C++ headers that define them. The page and the program's
// worker both load it, so no copy of these numbers is written by hand.
//
//   make_protocol OUT.js
//
// A new table is one more header included here and one more PrintTable.
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "backends/web/page_protocol.h"
#include "catalogue/selection_grid.h"
#include "console/console.h"
#include "console/edit.h"
#include "console/keys.h"
#include "drawing/frame.h"

namespace {

struct Entry {
  std::string_view name;  // as the page's scripts name it
  int value;
};

// One table of the protocol: `from` names the header it comes from.
void PrintTable(std::ostream& out, std::string_view name, std::string_view from, std::initializer_list<Entry> entries) {
  out << "  // " << from << "\n  " << name << ": Object.freeze({";
  bool first = true;
  for (const Entry& entry : entries) {
    out << (first ? "" : ", ") << entry.name << ": " << entry.value;
    first = false;
  }
  out << "}),\n";
}

int Value(console::Awaited awaited) { return static_cast<int>(awaited); }
int Value(console::EditKind kind) { return static_cast<int>(kind); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_protocol OUT.js\n";
    return 2;
  }
  std::ostringstream out;
  out << "// Written by make_protocol (tools/make_protocol.cpp) from the program's\n"
         "// C++ headers at build time: the numbers the page and the program's\n"
         "// worker share. Edit the headers, not this file.\n"
         "self.ifsdraw = self.ifsdraw || {};\n"
         "self.ifsdraw.protocol = Object.freeze({\n";
  PrintTable(out, "keys",
             "console/keys.h: key codes of the keys that are not characters, and the number of function keys",
             {{"backspace", console::kKeyBackspace},
              {"enter", console::kKeyReturn},
              {"right", console::kKeyRight},
              {"left", console::kKeyLeft},
              {"up", console::kKeyUp},
              {"down", console::kKeyDown},
              {"f1", console::kKeyF1},
              {"tab", console::kKeyTab},
              {"backTab", console::kKeyBackTab},
              {"functionKeys", console::kFunctionKeys}});
  PrintTable(out, "requests", "backends/web/page_protocol.h: the page's requests among the keys",
             {{"save", backends::kSaveRequest},
              {"open", backends::kOpenRequest},
              {"share", backends::kShareRequest},
              {"export", backends::kExportRequest},
              {"poster", backends::kPosterRequest},
              {"edit", backends::kEditRequest}});
  PrintTable(out, "edits", "console/edit.h: the kinds of edit of the maps and the view (EditKind)",
             {{"set", Value(console::EditKind::kSet)},
              {"move", Value(console::EditKind::kMove)},
              {"columnX", Value(console::EditKind::kColumnX)},
              {"columnY", Value(console::EditKind::kColumnY)},
              {"add", Value(console::EditKind::kAdd)},
              {"remove", Value(console::EditKind::kRemove)},
              {"undo", Value(console::EditKind::kUndo)},
              {"redo", Value(console::EditKind::kRedo)},
              {"zoomIn", Value(console::EditKind::kZoomIn)},
              {"zoomOut", Value(console::EditKind::kZoomOut)},
              {"pan", Value(console::EditKind::kPan)},
              {"fit", Value(console::EditKind::kFit)},
              {"weight", Value(console::EditKind::kWeight)},
              {"weightsEven", Value(console::EditKind::kWeightsEven)},
              {"weightsByArea", Value(console::EditKind::kWeightsByArea)}});
  // The letters of kSet's fields, in field order.
  out << "  // console/edit.h: the letters of the fields an edit sets, in field order\n"
      << "  fieldLetters: '" << console::kEditFieldLetters << "',\n";
  PrintTable(out, "area",
             "drawing/frame.h: the pixels inside the frame, where the page takes drags, taps and the wheel",
             {{"left", kInsideLeft}, {"right", kInsideRight}, {"top", kInsideTop}, {"bottom", kInsideBottom}});
  PrintTable(out, "maps", "backends/screen_asks.h: the most maps a set holds (MapsShown)",
             {{"most", static_cast<int>(std::size(backends::MapsShown{}.a))}});
  PrintTable(
      out, "openings", "backends/web/page_protocol.h: what an opening holds",
      {{"picture", backends::kOpeningPicture}, {"link", backends::kOpeningLink}, {"sets", backends::kOpeningSets}});
  PrintTable(out, "asks", "backends/web/page_protocol.h: what the screen asks of the user",
             {{"nothing", backends::kAsksNothing},
              {"menu", backends::kAsksMenu},
              {"selection", backends::kAsksSelection},
              {"count", backends::kAsksCount},
              {"field", backends::kAsksField},
              {"startPoint", backends::kAsksStartPoint},
              {"drawing", backends::kAsksDrawing},
              {"fieldsPerMap", backends::kFieldsPerMap}});
  PrintTable(out, "languages", "backends/web/page_protocol.h: the languages of the screen",
             {{"ja", backends::kLanguageJapanese}, {"en", backends::kLanguageEnglish}});
  PrintTable(out, "awaited", "console/console.h: what the waiting program takes (Awaited)",
             {{"nothing", Value(console::Awaited::kNothing)},
              {"anyKey", Value(console::Awaited::kAnyKey)},
              {"choice", Value(console::Awaited::kChoice)},
              {"gridMove", Value(console::Awaited::kGridMove)},
              {"answer", Value(console::Awaited::kAnswer)}});
  PrintTable(out, "selectionGrid", "catalogue/selection_grid.h: where the demo selection's items stand",
             {{"firstColumn", catalogue::kGridFirstColumn},
              {"columnStep", catalogue::kGridColumnStep},
              {"columns", catalogue::kGridColumns},
              {"firstRow", catalogue::kGridFirstRow},
              {"rowStep", catalogue::kGridRowStep},
              {"rows", catalogue::kGridRows}});
  out << "});\n";

  // An unchanged file keeps its date, so that the program is not linked
  // again for nothing.
  std::ifstream before(argv[1], std::ios::binary);
  std::ostringstream old;
  old << before.rdbuf();
  if (before && old.str() == out.str()) return 0;
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
