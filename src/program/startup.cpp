// Start-up: runs once per run, before the first main menu.
#include "program/check_events.h"
#include "program/opened_file.h"
#include "program/states.h"

State StartUp() {
  CheckEvents(); con->ClearScreen(console::kClearText);
  CheckEvents(); G.AS = {};  // the name table, slots up to 30
  CheckEvents(); con->SetTextWindow(0, 23);
  CheckEvents(); con->Randomize(1000);  // every run repeats one sequence
  // A run opened on a .ifs file starts at its sets instead of the menu.
  const OpenedFile& file = Opened();
  if (file.empty()) return State::kMainMenu;
  if (file.chosen >= 1 || file.sets.size() == 1) {
    G.fileSet = file.chosen >= 1 ? file.chosen : 1;
    return State::kFileLoading;
  }
  return State::kFileSelection;
}
