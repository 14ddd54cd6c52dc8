// The demo selection screen: the 24 catalogue names in a grid of eight rows
// and three columns; the arrow keys move the highlight, Return accepts.
// The grid itself serves an opened file's selection too.
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/selection_grid.h"
#include "catalogue/selection_grid_run.h"
#include "console/revision.h"
#include "console/utf8.h"
#include "program/check_events.h"
#include "program/states.h"

namespace catalogue {

namespace {

constexpr int kHighlight = 4;
constexpr int kNormal = 7;

// The keys this screen takes, as PollKey gives them.
const std::string kUp(1, console::kKeyUp);
const std::string kDown(1, console::kKeyDown);
const std::string kRight(1, console::kKeyRight);
const std::string kLeft(1, console::kKeyLeft);
const std::string kReturn(1, console::kKeyReturn);

// The text cell of item (i, j) of the grid, both counted from 1.
int ItemColumn(float i) { return static_cast<int>(i - 1) * kGridColumnStep + kGridFirstColumn; }
int ItemRow(float j) { return static_cast<int>(j - 1) * kGridRowStep + kGridFirstRow; }

const std::string& HighlightedName() { return G.AS[static_cast<size_t>(G.KK)]; }

void Highlight() {
  CheckEvents(); con->Locate(static_cast<int>(G.LX), static_cast<int>(G.LY));
  CheckEvents(); con->SetColor(kHighlight);
  CheckEvents(); con->PrintItems({HighlightedName()}, true);
}

void UnHighlight() {
  CheckEvents(); con->SetColor(kNormal);
  CheckEvents(); con->Locate(static_cast<int>(G.LX), static_cast<int>(G.LY));
  CheckEvents(); con->PrintItems({HighlightedName()}, true);
}

void WaitForKey() {
  do {
    CheckEvents(); G.IS = con->PollKey(console::Awaited::kGridMove);
    CheckEvents();
  } while (G.IS.empty());
}

}  // namespace

void DrawGrid() {
  CheckEvents(); con->Locate(25, 2);
  // No colour is set: prompt and grid show in the colour current on entry.
  CheckEvents(); con->PrintItems({"矢印で選んでリタ－ンキ－"}, false);
  CheckEvents(); G.J = 1;
  do {
    CheckEvents(); G.I = 1;
    do {
      CheckEvents(); con->Locate(ItemColumn(G.I), ItemRow(G.J));
      CheckEvents(); con->PrintItems({G.AS[static_cast<size_t>((G.J - 1) * kGridColumns + G.I)]}, true);
      CheckEvents(); G.I = G.I + 1;
    } while (G.I <= kGridColumns);
    CheckEvents(); G.J = G.J + 1;
  } while (G.J <= kGridRows);
}

GridExit RunGrid(int items, bool earlierPages, bool morePages) {
  // A move is taken only onto a name of the page.
  const auto onPage = [items](float item) { return item <= static_cast<float>(items); };
  for (;;) {
    Highlight();
    for (;;) {
      WaitForKey();
      CheckEvents();
      if (G.IS == kUp && G.LY > kGridFirstRow) {
        UnHighlight();
        CheckEvents(); G.KK = G.KK - kGridColumns;
        CheckEvents(); G.LY = G.LY - kGridRowStep;
        break;
      }
      if (G.IS == kUp && earlierPages) return GridExit::kLastPage;
      CheckEvents();
      if (G.IS == kDown && G.LY < kGridLastRow && onPage(G.KK + kGridColumns)) {
        UnHighlight();
        CheckEvents(); G.KK = G.KK + kGridColumns;
        CheckEvents(); G.LY = G.LY + kGridRowStep;
        break;
      }
      if (G.IS == kDown && G.LY >= kGridLastRow && morePages) return GridExit::kNextPage;
      CheckEvents();
      if (G.IS == kRight && G.LX < kGridLastColumn && onPage(G.KK + 1)) {
        UnHighlight();
        CheckEvents(); G.KK = G.KK + 1;
        CheckEvents(); G.LX = G.LX + kGridColumnStep;
        break;
      }
      CheckEvents();
      if (G.IS == kLeft && G.LX > kGridFirstColumn) {
        UnHighlight();
        CheckEvents(); G.KK = G.KK - 1;
        CheckEvents(); G.LX = G.LX - kGridColumnStep;
        break;
      }
      CheckEvents(); if (G.IS == kReturn) return GridExit::kTaken;
      // Any other key, or a move off the grid, is dropped.
    }
  }
}

namespace {

// The name's characters as a cell shows them, within `columns`.
std::string WholeName(const std::string& name, int columns) {
  const std::string ellipsis = "…";
  std::string shown;
  int width = 0;
  size_t kept = 0;  // bytes of `shown` that leave room for the ellipsis
  for (size_t at = 0; at < name.size();) {
    char32_t ch = console::DecodeUtf8(name, at);
    if (ch < 0x20) ch += 0x2400;  // the control character's picture
    if (ch == 0x7F) ch = 0x2421;
    const int columns_of = console::CharColumns(ch);
    if (width + columns_of > columns) {
      shown.resize(kept);
      return shown + ellipsis;
    }
    shown += console::EncodeUtf8(ch);
    width += columns_of;
    if (width + console::CharColumns(0x2026) <= columns) kept = shown.size();
  }
  return shown;
}

std::string AsciiName(const std::string& name) {
  constexpr size_t kCellWidth = kGridColumnStep - 1;
  std::string shown;
  for (size_t i = 0; i < name.size() && shown.size() < kCellWidth; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a character already shown as '?'
    shown += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
  }
  return shown;
}

}  // namespace

std::string GridName(const std::string& name, int columns) {
  return console::NamesShownWhole(con->Revision()) ? WholeName(name, columns) : AsciiName(name);
}

}  // namespace catalogue

State RunDemoSelection() {
  using namespace catalogue;
  CheckEvents(); con->ClearScreen(console::kClearText);
  CheckEvents(); con->SetTextWindow(0, 23);
  CheckEvents(); G.I = 1;
  do {
    CheckEvents(); G.AS[static_cast<size_t>(G.I)] = kCatalogue[static_cast<size_t>(G.I) - 1].name;
    CheckEvents(); G.I = G.I + 1;
  } while (G.I <= kCatalogueSize);
  DrawGrid();
  CheckEvents(); G.LX = kGridFirstColumn;
  CheckEvents(); G.LY = kGridFirstRow;
  CheckEvents(); G.KK = 1;
  RunGrid(kCatalogueSize, false, false);
  CheckEvents(); G.DE = 1;
  return State::kCatalogueLoading;
}
