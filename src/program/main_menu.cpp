// The main menu: "1" the demonstration, "2" the user's own transform set.
#include "program/check_events.h"
#include "program/states.h"

State MainMenu() {
  // clang-format off
  CheckEvents(); con->ClearScreen(console::kClearText);
  CheckEvents(); con->SetWidth(80);
  CheckEvents(); con->Locate(15, 10);
  // clang-format on
  // No colour is set: the menu shows in whatever colour is current.
  // clang-format off
  CheckEvents(); con->PrintItems({"１．デモ　　　　　　　　　　２．自分で作る"}, true);
  // clang-format on
  for (;;) {
    // clang-format off
    CheckEvents(); G.IS = con->PollKey(console::Awaited::kChoice);
    CheckEvents(); if (G.IS.empty()) continue;
    CheckEvents(); if (G.IS == "1") return State::kDemoSelection;
    CheckEvents(); if (G.IS == "2") return State::kCountPrompt;
    // clang-format on
  }
}
