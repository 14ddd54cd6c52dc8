// The golden corpora (tests/golden, its revision-2/ and revision-3/) opened
// in the real window: for each corpus, the first item of each kind on the
// command line, the others dropped on the window one after another. Each
// must show the screen the build that made the corpus drew. At one point a
// second a drawing barely moves on meanwhile; a moment inside a command or a
// set-up goes on to where the program waits or draws, as the headless
// runner goes on from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <tuple>
#include <vector>

#include "golden/golden_corpus.h"
#include "window_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;
using console::kPlaneHeight;
using console::kScreenWidth;

// Pixels that a drawing may add at one point a second before a screenshot.
constexpr int kFewPoints = 100;

Indices ScreenOf(const std::string& png) {
  std::string problem;
  const auto screen = Unplace(ReadPicture(png), Placement{kScreenWidth, console::kScreenHeight, 1, 0, 0}, problem);
  return screen.value_or(Indices{});
}

// Empty when `shot` shows `expected`, but for the input cursor (the two
// pixel rows at the foot of one text cell) and, where `points` allows, a
// few points in the maps' colours on the plane.
std::string Matches(const Indices& shot, const Indices& expected, bool points) {
  if (expected.empty()) return "no expected screen";
  int cursorCell = -1, added = 0;
  for (size_t i = 0; i < shot.size(); ++i) {
    if (shot[i] == expected[i]) continue;
    const int x = static_cast<int>(i) % kScreenWidth, y = static_cast<int>(i) / kScreenWidth;
    const int cell = (y / 18) * 80 + x / 8;
    if (y % 18 >= 16 && (cursorCell < 0 || cursorCell == cell)) {
      cursorCell = cell;
      continue;
    }
    const bool mapColour = shot[i] >= 4 && shot[i] <= 12 && shot[i] % 2 == 0;
    if (points && y < kPlaneHeight && mapColour && ++added <= kFewPoints) continue;
    return Describe(x, y, shot[i], expected[i]);
  }
  return "";
}

// A corpus, by its folder under tests/golden ("" for the first), and a
// kind of its items ("picture", "keys" or "link").
using CorpusKind = std::tuple<std::string, std::string>;

class WindowGolden : public WindowFixture, public ::testing::WithParamInterface<CorpusKind> {
 protected:
  static std::string Folder() {
    const std::string& folder = std::get<0>(GetParam());
    return folder.empty() ? IFSDRAW_GOLDEN : IFSDRAW_GOLDEN "/" + folder;
  }

  std::vector<golden::Item> Items() {
    std::vector<golden::Item> items;
    for (const golden::Item& item : golden::ReadCorpus(Folder()))
      if (item.kind == std::get<1>(GetParam())) items.push_back(item);
    return items;
  }

  // The screen the window must come to after opening `item`: the item's own
  // where the program waits or draws on (a picture of the corpus with the
  // same pixels), else where the headless runner comes to first.
  Indices Expected(const golden::Item& item) {
    if (item.then != "moves") {
      for (const golden::Item& same : golden::ReadCorpus(Folder()))
        if (same.kind == "picture" && same.opened == item.opened) return ScreenOf(same.source);
      ADD_FAILURE() << "no picture in the corpus shows " << item.opened;
      return {};
    }
    const std::string png = OutputDir() + "/" + TestName() + "." + item.session + ".next.png";
    const CommandResult run = RunCommand({IFSDRAW_HEADLESS, "--replay", item.source, "--points", "1", "--png", png}, {},
                                         milliseconds(180000));
    EXPECT_EQ(run.status, 0) << run.err;
    return ScreenOf(png);
  }
};

TEST_P(WindowGolden, EveryItemOpensAsItDid) {
  const std::vector<golden::Item> items = Items();
  ASSERT_FALSE(items.empty());
  Start({"--no-help-layer", "--rate", "1", items.front().source});
  for (size_t i = 0; i < items.size(); ++i) {
    const golden::Item& item = items[i];
    SCOPED_TRACE(item.session + " " + item.kind);
    if (i > 0) {
      if (item.kind == "link")
        window_->DropText(item.source);
      else
        window_->DropFile(item.source);
      // The title cuts a long link (one carrying a file's sets) short.
      ASSERT_TRUE(TitleShows("開きました: " + item.source.substr(0, 300))) << window_->Log();
    }
    const Indices expected = Expected(item);
    Reference reference;
    reference.screen = expected;
    EXPECT_EQ(WaitFor(item.session, reference,
                      [&](const Indices& shot) { return Matches(shot, expected, item.then != "waits"); }),
              "");
  }
  QuitAndExpectCleanExit();
}

std::string CaseName(const ::testing::TestParamInfo<CorpusKind>& info) {
  const auto& [folder, kind] = info.param;
  std::string name = (folder.empty() ? "first" : folder) + "_" + kind;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpora, WindowGolden,
                         ::testing::Combine(::testing::Values("", "revision-2", "revision-3"),
                                            ::testing::Values("picture", "keys", "link")),
                         CaseName);

}  // namespace
