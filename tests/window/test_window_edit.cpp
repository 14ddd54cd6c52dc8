// Editing by hand in the real window: the pointer drags the gasket's maps
// and the table follows, Ctrl+Z takes the drags back, a picture saved
// meanwhile replays to the same file, the wheel zooms at the pointer and
// Ctrl+F frames the fern. Under Xvfb, pointer and keys through xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/revision.h"
#include "support/file_helpers.h"
#include "support/key_scripts.h"
#include "support/program_fixture.h"
#include "window_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;
using console::kScreenWidth;

// Edits count from behaviour revision 2 on, which the window follows.
const std::string kRevision = "<revision 2>";
const std::string kGasketPrompt = SelectionKeys(16);
const std::string kGasket = DemoKeys(16);
const std::vector<std::string> kFernMaps = {"0 0 0 0 .16 0", ".85 .04 0 -.04 .85 1.6", ".2 -.26 0 .23 .22 1.6",
                                            "-.15 .28 0 .26 .24 .44"};

// The drawing area inside the frame, in screen pixels.
constexpr int kLeft = 182, kRight = 637, kTop = 52, kBottom = 397;
constexpr int kBlue = 1;  // the axes' colour

// Points of a drawing that may lie off its attractor.
constexpr int kWayIn = 20;

// Where the pointer rests when the maps should not show over the screen.
constexpr int kAsideX = 100, kAsideY = 820;

class WindowEdit : public WindowFixture {
 protected:
  void SetUp() override {
    dir_ = OutputDir() + "/" + TestName() + ".saved";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The screen is compared with the headless runner's: no words over it.
    Start({"--no-help-layer", "--save-dir", dir_});
  }

  // Types `keys` of the headless notation that name keys as <Name>.
  void TypeKeys(const std::string& keys) {
    for (size_t at = 0; at < keys.size();) {
      if (keys[at] == '<') {
        const size_t end = keys.find('>', at);
        window_->Key(keys.substr(at + 1, end - at - 1));
        at = end + 1;
      } else if (keys[at] == '-') {
        window_->Key("minus");  // (xdotool would take it for an option)
        ++at;
      } else {
        const size_t next = std::min({keys.find('<', at), keys.find('-', at), keys.size()});
        window_->Type(keys.substr(at, next - at));
        at = next;
      }
    }
  }

  // The pointer leaves the drawing and Ctrl+M hides the maps a press showed.
  void HideMaps() {
    window_->PointerTo(kAsideX, kAsideY);
    window_->Key("ctrl+m");
  }

  // The drawing after `edits` shows: the table, frame and axes as the
  // headless runner has them, and points only where the edited set draws.
  std::string ExpectDrawing(const std::string& step, const std::string& edits) {
    const std::string keys = kRevision + kGasket + edits;
    const Reference drawing = DrawingAfter(keys, kGasketPrompt);
    const Box box = PointsBox(HeadlessAfter(keys, 300000), drawing);
    return WaitFor(step, drawing, [&](const Indices& shot) -> std::string {
      std::string problem = SameDrawing(shot, drawing);
      if (!problem.empty()) return problem;
      // The first few points, on their way from the start point to the
      // attractor, fall where they may.
      if (const int stray = PointsOutside(shot, drawing, box); stray > kWayIn)
        return std::to_string(stray) + " points where the edited set draws none";
      int points = 0;
      for (int colour : drawing.mapColours) points += PointsInDrawingArea(shot, drawing, colour);
      return points >= 100 ? "" : "only " + std::to_string(points) + " points";
    });
  }

  std::string dir_;
};

// The window shows the screen twice its size: screen pixel (x, y) is
// under window pixel (2x, 2y).
TEST_F(WindowEdit, DragsOnTheGasketChangeTheTableAndUndoTakesThemBack) {
  TypeKeys(kGasket);
  ASSERT_EQ(ExpectDrawing("gasket", ""), "");

  // Inside map 1 (its square from (395, 225) to (445, 175)), 30 pixels
  // right and 18 up: P and Q move by .3 and .18.
  window_->DragThrough({{810, 430}, {830, 418}, {850, 406}, {870, 394}});
  HideMaps();
  ASSERT_EQ(ExpectDrawing("moved", "<move 1 .3 .18>"), "");

  // Its w(1,0), now at (475, 207), 10 pixels right and up: A and C.
  // Saved with the maps showing over the drawing.
  window_->DragThrough({{950, 414}, {960, 404}, {970, 394}});
  window_->Key("ctrl+s");
  HideMaps();
  ASSERT_EQ(ExpectDrawing("first column", "<move 1 .3 .18><ac 1 .6 .1>"), "");

  window_->Key("ctrl+z");
  ASSERT_EQ(ExpectDrawing("one undone", "<move 1 .3 .18>"), "");
  window_->Key("ctrl+z");
  ASSERT_EQ(ExpectDrawing("both undone", ""), "");
  QuitAndExpectCleanExit();

  std::vector<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(dir_)) pictures.push_back(entry.path().string());
  ASSERT_EQ(pictures.size(), 1u);
  const std::string replayed = pictures[0] + ".replayed";
  const CommandResult run =
      RunCommand({IFSDRAW_HEADLESS, "--replay", pictures[0], "--png", replayed}, {}, milliseconds(180000));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(ReadFile(pictures[0]) == ReadFile(replayed)) << pictures[0] << " and " << replayed << " differ";
}

// Pixels of the axes' colour in column x and in row y of the drawing area.
int BlueInColumn(const Indices& shot, int x) {
  int blue = 0;
  for (int y = kTop; y <= kBottom; ++y) blue += shot[static_cast<size_t>(y * kScreenWidth + x)] == kBlue ? 1 : 0;
  return blue;
}
int BlueInRow(const Indices& shot, int y) {
  int blue = 0;
  for (int x = kLeft; x <= kRight; ++x) blue += shot[static_cast<size_t>(y * kScreenWidth + x)] == kBlue ? 1 : 0;
  return blue;
}

// The axes cross at the origin (ox, oy); the column oldX, where the
// vertical one was before (none: -1), is empty of it. Points may cover a
// part of either.
std::function<std::string(const Indices&)> AxesAt(int ox, int oy, int oldX) {
  return [=](const Indices& shot) -> std::string {
    if (BlueInColumn(shot, ox) < 150) return "no axis at x = " + std::to_string(ox);
    if (oy >= kTop && oy <= kBottom && BlueInRow(shot, oy) < 250) return "no axis at y = " + std::to_string(oy);
    if (oldX >= 0 && BlueInColumn(shot, oldX) > 20) return "the axis stayed at x = " + std::to_string(oldX);
    return "";
  };
}

TEST_F(WindowEdit, AWheelNotchZoomsInAtThePointer) {
  TypeKeys(kGasket);
  ASSERT_EQ(ExpectDrawing("gasket", ""), "");
  // Pixel (500, 250) stays where it is while the scale doubles: the
  // origin goes from (395, 225) to (290, 200).
  window_->WheelAt(1000, 500, true);
  window_->PointerTo(kAsideX, kAsideY);
  const Reference zoomed = HeadlessAfter(kRevision + kGasket + "<zoom-in 500 250>", 1);
  EXPECT_EQ(WaitFor("zoomed", zoomed, AxesAt(290, 200, 395)), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowEdit, CtrlFFramesTheFern) {
  TypeKeys(OwnEntry(kFernMaps, "0,0"));
  // Fit as the window's own behaviour has it.
  const std::string keys =
      "<revision " + std::to_string(console::kBehaviourRevision) + ">" + OwnEntry(kFernMaps, "0,0");
  const ProgramRun fitted(keys + "<fit>", 1);
  ASSERT_NE(fitted.G().RX, 100) << "the fern is framed at another scale than it starts";
  window_->Key("ctrl+f");
  const Reference drawing = HeadlessAfter(keys + "<fit>", 1);
  const int ox = static_cast<int>(fitted.G().OX), oy = static_cast<int>(fitted.G().OY);
  EXPECT_EQ(WaitFor("fitted", drawing,
                    [&](const Indices& shot) -> std::string {
                      std::string problem = AxesAt(ox, oy, -1)(shot);
                      if (!problem.empty()) return problem;
                      // The fern fills most of the area's height.
                      int top = kBottom, bottom = kTop;
                      for (int y = kTop; y <= kBottom; ++y)
                        for (int x = kLeft; x <= kRight; ++x) {
                          const int colour = shot[static_cast<size_t>(y * kScreenWidth + x)];
                          if (drawing.mapColours.count(colour) == 0) continue;
                          top = std::min(top, y), bottom = std::max(bottom, y);
                        }
                      return bottom - top >= 250 ? "" : "the fern spans " + std::to_string(bottom - top) + " rows";
                    }),
            "");
  QuitAndExpectCleanExit();
}

}  // namespace
