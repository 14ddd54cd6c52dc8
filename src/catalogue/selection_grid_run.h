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

// A name as a cell of the grid shows it: printable ASCII only (each other
// character a '?'), cut to the cell's width.
std::string GridName(const std::string& name);

}  // namespace catalogue
