// The grid of names that the demo selection and an opened file's selection
// share: 24 names of G.AS a page, the highlight moved by the arrows, and
// Return to take the highlighted name (G.KK, from 1, counted along rows).
#pragma once

#include <string>

namespace catalogue {

// Prints the prompt and the 24 names of G.AS, slots 1 to 24 (an empty slot
// prints nothing), in the colour current on entry.
void DrawGrid();

// How the grid was left.
enum class GridExit {
  kTaken,     // Return: G.KK is the name taken
  kNextPage,  // Down from the bottom row, with `morePages`
  kLastPage,  // Up from the top row, with `earlierPages`
};

// Highlights G.KK at (G.LX, G.LY) and moves it among the first `items`
// names of the page until one is taken or the page is left. With every
// slot filled and no other pages, this is the demo selection's loop step
// for step.
GridExit RunGrid(int items, bool earlierPages, bool morePages);

// The columns a name of the grid may take: a cell less the blank before
// the next.
constexpr int kGridNameColumns = 24;
// The columns the set's name may take on the top row, from column 40.
constexpr int kTitleNameColumns = 38;

// A name as the grid and the title row show it. Revisions 1 to 3 showed
// printable ASCII only, each other character a '?', cut to the cell's
// width; from revision 4 every character shows (a control character as
// its picture), and a name wider than `columns` ends in an ellipsis.
std::string GridName(const std::string& name, int columns = kGridNameColumns);

}  // namespace catalogue
