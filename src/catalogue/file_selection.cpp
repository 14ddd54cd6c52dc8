// The sets of an opened .ifs file: a file of several is shown in the demo's
// grid, a page of 24 at a time (Down from the bottom row and Up from the
// top one turn the pages); the set taken, or the one named when the file
// was opened, is loaded as a demo's is and goes on as a demo does: its
// name beside the table of its maps, then the start point is asked.
#include <algorithm>
#include <string>

#include "catalogue/selection_grid.h"
#include "catalogue/selection_grid_run.h"
#include "console/revision.h"
#include "program/check_events.h"
#include "program/opened_file.h"
#include "program/states.h"

namespace {

using namespace catalogue;

constexpr int kPerPage = kGridColumns * kGridRows;

int Pages() { return (static_cast<int>(Opened().sets.size()) + kPerPage - 1) / kPerPage; }

}  // namespace

State RunFileSelection() {
  const auto& sets = Opened().sets;
  const int pages = Pages();
  if (pages == 0) return State::kMainMenu;
  G.filePage = std::clamp(G.filePage, 0, pages - 1);
  const int first = G.filePage * kPerPage;
  const int items = std::min(kPerPage, static_cast<int>(sets.size()) - first);
  CheckEvents(); con->ClearScreen(console::kClearText);
  CheckEvents(); con->SetTextWindow(0, 23);
  CheckEvents(); G.I = 1;
  do {
    const int item = static_cast<int>(G.I);
    CheckEvents(); G.AS[static_cast<size_t>(item)] = item <= items ? GridName(sets[static_cast<size_t>(first + item - 1)].name) : "";
    CheckEvents(); G.I = G.I + 1;
  } while (G.I <= kPerPage);
  // The names in the normal colour: the highlight left on the page before
  // would colour them all. Revisions 1 to 3 left it.
  if (console::NamesShownWhole(con->Revision())) {
    CheckEvents(); con->SetColor(7);
  }
  DrawGrid();
  if (pages > 1) {
    CheckEvents(); con->Locate(kGridFirstColumn, kGridLastRow + 2);
    CheckEvents(); con->PrintItems({std::to_string(G.filePage + 1) + "/" + std::to_string(pages)}, false);
  }
  CheckEvents(); G.LX = kGridFirstColumn;
  CheckEvents(); G.LY = kGridFirstRow;
  CheckEvents(); G.KK = 1;
  switch (RunGrid(items, G.filePage > 0, G.filePage + 1 < pages)) {
    case GridExit::kNextPage: G.filePage = G.filePage + 1; return State::kFileSelection;
    case GridExit::kLastPage: G.filePage = G.filePage - 1; return State::kFileSelection;
    case GridExit::kTaken: break;
  }
  CheckEvents(); G.DE = 1;
  G.fileSet = first + static_cast<int>(G.KK);
  return State::kFileLoading;
}

State LoadFileEntry() {
  const auto& sets = Opened().sets;
  if (G.fileSet < 1 || G.fileSet > static_cast<int>(sets.size())) return State::kMainMenu;
  const OpenedSet& set = sets[static_cast<size_t>(G.fileSet) - 1];
  if (set.maps.empty() || set.maps.size() > static_cast<size_t>(kMaxMaps)) return State::kMainMenu;
  G.startPointTyped = false;  // a new transform set wants a new start point
  // Named when the file was opened: the name shows as a demo's does.
  CheckEvents(); if (G.KK < 1 || G.KK > kPerPage) G.KK = 1;
  CheckEvents(); G.AS[static_cast<size_t>(G.KK)] = GridName(set.name, kTitleNameColumns);
  CheckEvents(); G.DE = 1;
  CheckEvents(); G.K = static_cast<float>(set.maps.size());
  bool weighted = false;
  const auto shares = SharesOf(set, &weighted);
  CheckEvents(); G.weighted = weighted;
  CheckEvents(); G.I = 1;
  do {
    const auto i = static_cast<size_t>(G.I);
    const OpenedMap& map = set.maps[i - 1];
    CheckEvents(); G.A[i] = map.A;
    CheckEvents(); G.B[i] = map.B;
    CheckEvents(); G.P[i] = map.P;
    CheckEvents(); G.C[i] = map.C;
    CheckEvents(); G.D[i] = map.D;
    CheckEvents(); G.Q[i] = map.Q;
    CheckEvents(); G.W[i] = weighted ? shares[i - 1] : 0;
    CheckEvents(); G.I = G.I + 1;
  } while (G.I <= G.K);
  CheckEvents(); con->SetColor(1);  // the set's name is printed next
  CheckEvents(); con->SetTextWindow(0, 23);
  return State::kDrawingSetUp;
}
