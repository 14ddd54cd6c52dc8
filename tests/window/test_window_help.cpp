// The help layer over the coefficient form in the real window: the name of
// the value being typed in a label over its field, the maps' formula
// beside the form, Ctrl+H to hide and show it, and nothing of it in a
// saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "overlay_check.h"
#include "support/file_helpers.h"
#include "window_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

// Beside the form (whose right bracket is column 21): where the formula goes.
constexpr ScreenBox kBesideForm{22 * console::kCellWidth, 0, console::kScreenWidth, console::kScreenHeight};

// A field of map 1, and where its label must show: above the upper row's
// fields, below the lower row's, no wider than a few cells either side.
struct FieldCase {
  std::string name;
  std::string typed;  // the keys before it, after the count
  int column, row, width;
  bool above;
};

ScreenBox LabelBox(const FieldCase& field) {
  const int left = std::max(0, (field.column - 4) * console::kCellWidth);
  const int right = (field.column + field.width + 4) * console::kCellWidth;
  const int top = field.above ? field.row * console::kCellHeight - 14 : (field.row + 1) * console::kCellHeight;
  return {left, top, right, top + 14};
}

class WindowHelp : public WindowFixture {
 protected:
  // Waits until the window shows the headless screen after `keys`, with
  // the label in `label` and nothing else changed but beside the form
  // (`beside`: the formula must show there too).
  std::string WaitForHelp(const std::string& step, const std::string& keys, const ScreenBox& label) {
    const Reference expected = HeadlessAfter(keys);
    return WaitForPicture(step, expected, [&](const Picture& shot) -> std::string {
      const Differences inLabel = Compare(shot, expected, label, kBesideForm);
      if (!inLabel.outside.empty()) return inLabel.outside;
      if (inLabel.inside < 40) return "no label: " + std::to_string(inLabel.inside) + " pixels differ where it goes";
      const Differences beside = Compare(shot, expected, kBesideForm, label);
      if (beside.inside < 200) return "no formula: " + std::to_string(beside.inside) + " pixels differ beside the form";
      return "";
    });
  }
};

TEST_F(WindowHelp, TheLabelFollowsTheFieldTypedAndCtrlHHidesTheLayer) {
  Start({});
  window_->Key("2");
  window_->Type("1");
  window_->Key("Return");
  const std::vector<FieldCase> fields = {
      {"A", "", 1, 3, 7, true},
      {"B", ".5<Return>", 8, 3, 6, true},
      {"P", "0<Return>", 15, 3, 6, true},
      {"C", ".25<Return>", 1, 4, 7, false},
      {"Q", "0<Return>.5<Return>", 15, 4, 6, false},
  };
  std::string keys = "21<Return>";
  for (const FieldCase& field : fields) {
    SCOPED_TRACE(field.name);
    for (size_t at = 0; at < field.typed.size();) {
      const size_t key = field.typed.find("<Return>", at);
      if (key > at) window_->Type(field.typed.substr(at, key - at));
      window_->Key("Return");
      at = key + 8;
    }
    keys += field.typed;
    ASSERT_EQ(WaitForHelp(field.name, keys, LabelBox(field)), "");
  }
  // Hidden, the window shows the program's own screen, pixel for pixel.
  window_->Key("ctrl+h");
  ASSERT_EQ(WaitForScreen("hidden", HeadlessAfter(keys)), "");
  window_->Key("ctrl+h");
  ASSERT_EQ(WaitForHelp("shown again", keys, LabelBox(fields.back())), "");
  QuitAndExpectCleanExit();
}

// A picture saved while the layer shows is the file the headless runner
// makes of its keys: the layer is not in it.
TEST_F(WindowHelp, APictureSavedUnderTheLayerHoldsOnlyTheScreen) {
  const std::string dir = OutputDir() + "/" + TestName() + ".saved";
  fs::remove_all(dir);
  fs::create_directories(dir);
  Start({"--save-dir", dir});
  window_->Key("2");
  window_->Type("2");
  window_->Key("Return");
  window_->Type(".5");
  window_->Key("Return");
  ASSERT_EQ(WaitForHelp("form", "22<Return>.5<Return>", LabelBox({"B", "", 8, 3, 6, true})), "");
  window_->Key("ctrl+s");
  std::vector<std::string> saved;
  for (int tries = 0; tries < 200 && saved.empty(); ++tries) {
    std::this_thread::sleep_for(milliseconds(100));
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".png") saved.push_back(entry.path().string());
  }
  ASSERT_EQ(saved.size(), 1u) << window_->Log();
  QuitAndExpectCleanExit();
  const std::string replayed = saved[0] + ".replayed";
  const CommandResult run =
      RunCommand({IFSDRAW_HEADLESS, "--replay", saved[0], "--png", replayed}, {}, milliseconds(180000));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(saved[0]) == ReadFile(replayed)) << saved[0] << " and " << replayed << " differ";
}

}  // namespace
