// The console's function-key queue on its own: a back end that presses
// keys when it is serviced, and commands that record what ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace {

std::vector<std::string> ran;

class PressingConsole : public console::Console {
 public:
  static constexpr int kSave = -2;  // in toType: Ctrl+S
  using Console::PressFunctionKey;
  using Console::TakeTypedKey;
  std::vector<int> toPress;  // pressed together at the next service
  std::vector<int> toType;   // key codes typed together at the next service

 protected:
  int NextKey() override { return console::kNoKey; }
  int Service() override {
    for (int n : toPress) PressFunctionKey(n);
    toPress.clear();
    for (int key : toType) key == kSave ? PressSaveKey() : TypeKey(key);
    toType.clear();
    return 1;
  }
  void PlotBudgetSpent() override {}
  void SaveScreen() override { ran.push_back("save"); }
};

PressingConsole* pressing = nullptr;

// F1 presses F2 while it runs and gives the console a chance to run it.
void CommandF1() {
  ran.push_back("F1 starts");
  pressing->PressFunctionKey(2);
  pressing->CheckEvents();
  ran.push_back("F1 ends");
}
void CommandF2() { ran.push_back("F2"); }
void CommandF3() { ran.push_back("F3"); }

struct FunctionKeyQueue : ::testing::Test {
  PressingConsole con;
  FunctionKeyQueue() {
    pressing = &con;
    ran.clear();
    con.BindFunctionKey(1, CommandF1);
    con.BindFunctionKey(2, CommandF2);
    con.BindFunctionKey(3, CommandF3);
    for (int key = 1; key <= 3; ++key) con.SetFunctionKeyTrap(key, true);
  }
  void Check(int times) {
    for (int i = 0; i < times; ++i) con.CheckEvents();
  }
};

TEST_F(FunctionKeyQueue, PressesTakenTogetherAllActInTheOrderTyped) {
  con.toPress = {2, 3, 2, 2};
  Check(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"F2", "F3", "F2", "F2"}));
}

TEST_F(FunctionKeyQueue, APressDuringACommandActsAfterIt) {
  con.toPress = {1};
  Check(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"F1 starts", "F1 ends", "F2"}));
}

TEST_F(FunctionKeyQueue, UnarmedKeysAreDroppedWithoutHoldingUpTheOthers) {
  con.SetFunctionKeyTrap(3, false);
  con.toPress = {3, 2, 3};
  Check(10);
  EXPECT_EQ(ran, (std::vector<std::string>{"F2"}));
}

TEST_F(FunctionKeyQueue, PressesBeyondTheQueueAreDropped) {
  con.toPress.assign(console::kMaxPendingFunctionKeys + 4, 3);
  Check(40);
  EXPECT_EQ(ran.size(), static_cast<size_t>(console::kMaxPendingFunctionKeys));
  con.toPress = {2};  // room again once the queue has been worked off
  Check(2);
  EXPECT_EQ(ran.back(), "F2");
}

// Keys typed in one batch: the save and the commands take their turns in
// the order typed, and the ordinary keys wait until no function key is
// pending, so that a command acts before the keys typed after it.
TEST_F(FunctionKeyQueue, SavesAndOrdinaryKeysKeepTheirPlaceAmongFunctionKeys) {
  con.toType = {'1', console::FunctionKeyCode(2), PressingConsole::kSave, '2', console::FunctionKeyCode(3)};
  con.CheckEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"F2"}));
  EXPECT_EQ(con.TakeTypedKey(), console::kNoKey);  // the save and F3 are still to come
  Check(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"F2", "save", "F3"}));
  EXPECT_EQ(con.TakeTypedKey(), '1');
  EXPECT_EQ(con.TakeTypedKey(), '2');
  EXPECT_EQ(con.TakeTypedKey(), console::kNoKey);
}

}  // namespace
