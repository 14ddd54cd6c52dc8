// The template back end runs the real program as every back end must: the
// same screens as the headless console for the same keys, function keys
// taken at the event checks, and a presented picture that ends up equal to
// the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/template/template_console.h"
#include "console/compose.h"
#include "console/key_script.h"
#include "picture/screen_dump.h"
#include "program/states.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

using console::Rect;

// The keys of a script; holds have no meaning for the template.
std::vector<int> Keys(std::string_view script) {
  const auto items = console::ParseKeyScript(script);
  EXPECT_TRUE(items) << Why(items);
  std::vector<int> keys;
  if (!items) return keys;
  for (const console::ScriptItem& item : *items)
    if (item.key != 0) keys.push_back(item.key);
  return keys;
}

std::vector<uint8_t> Composed(const console::Screen& screen) {
  std::vector<uint8_t> picture;
  console::ComposeScreen(screen, true, picture);
  return picture;
}

TEST(TemplateConsole, ShowsWhatTheHeadlessConsoleShowsForTheSameKeys) {
  // The last one ends drawing, after its first point on either console. At
  // a prompt the run ends with the input cursor presented but then hidden.
  const struct {
    std::string keys;
    bool atPrompt;
  } cases[] = {{"", false}, {"2", true}, {"21<Return>", true}, {"1<Down><Right><Return>0,0<Return>", false}};
  for (const auto& [keys, atPrompt] : cases) {
    backends::TemplateConsole backEnd(Keys(keys), 1);
    RunProgramOn(backEnd);
    const ProgramRun headless(keys, 1);
    EXPECT_EQ(picture::TextDump(backEnd.screen()), picture::TextDump(headless.screen())) << keys;
    EXPECT_EQ(picture::ColourDump(backEnd.screen()), picture::ColourDump(headless.screen())) << keys;
    EXPECT_EQ(backEnd.screen().plane, headless.screen().plane) << keys;
    if (!atPrompt) {
      EXPECT_EQ(backEnd.presented(), Composed(backEnd.screen())) << keys;
    }
  }
}

TEST(TemplateConsole, DrawsUntilItsPointsAreSpentAndTakesFunctionKeysWhileDrawing) {
  backends::TemplateConsole drawing(Keys(kDemo), 300000);
  RunProgramOn(drawing);
  EXPECT_EQ(drawing.PointsPlotted(), 300000);
  EXPECT_GT(drawing.framesChanged(), 1);

  // F3 while drawing goes back to the main menu, where the run ends for
  // want of keys.
  backends::TemplateConsole stopped(Keys(kDemo + "<F3>"), 1000000);
  RunProgramOn(stopped);
  EXPECT_LT(stopped.PointsPlotted(), 1000000);
  EXPECT_EQ(picture::TextDump(stopped.screen()), picture::TextDump(ProgramRun("").screen()));
}

TEST(ChangedArea, IsTheSmallestRectangleAroundEveryChangedPixel) {
  const size_t size = static_cast<size_t>(console::kScreenWidth) * console::kScreenHeight;
  const std::vector<uint8_t> before(size, 0);
  struct Case {
    std::vector<std::pair<int, int>> changed;  // pixels (x, y) that differ
    Rect area;
  };
  const Case cases[] = {
      {{}, Rect{}},
      {{{0, 0}}, Rect{0, 0, 1, 1}},
      {{{639, 431}}, Rect{639, 431, 1, 1}},
      {{{10, 5}, {3, 20}, {12, 9}}, Rect{3, 5, 10, 16}},
      {{{0, 431}, {639, 0}}, Rect{0, 0, 640, 432}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> now = before;
    for (auto [x, y] : c.changed) now[static_cast<size_t>(y * console::kScreenWidth + x)] = 7;
    const Rect area = console::ChangedArea(now, before);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.w, c.area.w);
    EXPECT_EQ(area.h, c.area.h);
  }
  // Nothing shown yet: everything is new.
  const Rect first = console::ChangedArea(before, {});
  EXPECT_EQ(first.w * first.h, console::kScreenWidth * console::kScreenHeight);
}

}  // namespace
