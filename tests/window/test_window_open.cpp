// Opening a picture or a link in the real window: on the command line, and
// dropped on the window as a file manager or a browser drops it. The window
// goes to the moment at once, shows what the headless runner replays, and
// the keys are the user's from there on; a refused one leaves the session
// as it was and says why. Under Xvfb, keys through xdotool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "window_fixture.h"
#include "window_open_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;
namespace fs = std::filesystem;

TEST_F(WindowOpen, APictureOnTheCommandLineOpensWhereItWasTakenAndGoesOn) {
  const std::string picture = PictureOf("fixed.png", kFixedPoint, 10);
  Start({"--save-dir", dir_ + "/saved", picture});
  ASSERT_EQ(WaitForScreen("opened", Replayed(picture, kFixedPoint)), "");
  ExpectF2Acts();

  // A picture taken after going on carries the whole history, and replays
  // to the very same file.
  const std::string saved = Save();
  QuitAndExpectCleanExit();
  const std::string before = KeysIn(picture);
  const std::string after = KeysIn(saved);
  EXPECT_EQ(after.rfind(before.substr(0, before.rfind("<steps")), 0), 0u) << before << "\n" << after;
  EXPECT_NE(after.find("<F2>"), std::string::npos) << after;
  const CommandResult replay = Headless({"--replay", saved, "--png", saved + ".replayed"});
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_TRUE(ReadFile(saved) == ReadFile(saved + ".replayed")) << saved << " does not replay exactly";
}

TEST_F(WindowOpen, ADenseDrawingOpensWithItsPointsFromAPictureAndFromALink) {
  // At 100 points a second the window adds few points to what it opened:
  // every pixel is the replayed one's, or a point in a map's colour, and
  // hardly any differ.
  const std::string picture = PictureOf("demo.png", kDemo, 300000);
  const Reference replayed = Replayed(picture, kDemo);
  const auto opened = [&](const Indices& shot) -> std::string {
    const std::string problem = SameDrawing(shot, replayed);
    if (!problem.empty()) return problem;
    int differing = 0;
    for (size_t i = 0; i < shot.size(); ++i) differing += shot[i] != replayed.screen[i] ? 1 : 0;
    return differing < 500 ? "" : std::to_string(differing) + " pixels differ from the replay";
  };
  Start({"--rate", "100", picture});
  EXPECT_EQ(WaitFor("picture", replayed, opened), "");
  QuitAndExpectCleanExit();

  // The link holds no plane: an exact one re-runs every step to it.
  const std::string link = LinkTo(picture);
  ASSERT_EQ(link.rfind("k1.", 0), 0u) << link;
  Start({"--rate", "100", "https://example.org/ifsdraw/#" + link});
  EXPECT_EQ(WaitFor("link", replayed, opened), "");

  // A drop comes while the window holds the drawing to its pace.
  window_->DropFile(picture);
  EXPECT_TRUE(TitleShows("開きました: " + picture)) << window_->Log();
  EXPECT_EQ(WaitFor("picture dropped while paced", replayed, opened), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowOpen, ADropReplacesTheSessionOnlyWhenItHoldsAValidMoment) {
  const std::string picture = PictureOf("fixed.png", kFixedPoint, 10);
  std::ofstream(dir_ + "/notes.txt") << "not a picture\n";
  ASSERT_EQ(RunCommand({"convert", "-size", "8x8", "xc:red", dir_ + "/plain.png"}, {}).status, 0);

  Start({"--no-help-layer"});
  window_->Key("1");
  const Reference selection = HeadlessAfter("1");
  ASSERT_EQ(WaitForScreen("selection", selection), "");

  // Each refusal: the title says why in the window's language, the log in
  // English, the screen stays, and the keys still go to the session that
  // was there.
  const struct {
    std::string dropped;
    std::string told;
  } refusals[] = {{dir_, "フォルダーです"},
                  {dir_ + "/notes.txt", "PNG ファイルではありません"},
                  {dir_ + "/plain.png", "ifsdraw で保存した画像ではありません"},
                  {dir_ + "/missing.png", "ファイルを開けません"}};
  for (const auto& [dropped, told] : refusals) {
    window_->DropFile(dropped);
    EXPECT_TRUE(TitleShows("開けませんでした: " + dropped + ": .*" + told)) << dropped << "; " << window_->Log();
    EXPECT_NE(window_->Log().find("ifsdraw: " + dropped + ": "), std::string::npos) << window_->Log();
    EXPECT_EQ(WaitForScreen("after refusing " + fs::path(dropped).filename().string(), selection), "");
  }
  window_->Key("Right");
  ASSERT_EQ(WaitForScreen("a key after the refusals", HeadlessAfter("1<Right>")), "");

  // A valid picture: the window goes to its moment, and F2 acts there.
  window_->DropFile(picture);
  ASSERT_EQ(WaitForScreen("dropped picture", Replayed(picture, kFixedPoint)), "");
  ExpectF2Acts();

  // While drawing: a refusal leaves the drawing at twice the scale, a valid
  // picture replaces it, and F3 then ends the picture's drawing.
  window_->DropFile(dir_ + "/notes.txt");
  EXPECT_TRUE(TitleShows("開けませんでした: " + dir_ + "/notes.txt")) << window_->Log();
  EXPECT_EQ(WaitForScreen("drawing after a refusal", HeadlessAfter(kFixedPoint + "<points 10><F2>", 10)), "");
  window_->DropFile(picture);
  EXPECT_TRUE(TitleShows("開きました: " + picture)) << window_->Log();
  ASSERT_EQ(WaitForScreen("picture dropped while drawing", Replayed(picture, kFixedPoint)), "");
  window_->Key("F3");
  const std::string menu = kFixedPoint + "<points 10><F3>";
  ASSERT_EQ(WaitForScreen("F3", HeadlessAfter(menu)), "");

  // While typing an answer: a link dropped as text, as a browser drops one.
  window_->Type("23");
  ASSERT_EQ(WaitForScreen("typing", HeadlessAfter(menu + "23")), "");
  const std::string keys = "1<Right><Down>";
  const CommandResult link = Headless({"--keys", keys, "--points", "0", "--print-link"});
  ASSERT_EQ(link.status, 0) << link.err;
  window_->DropText(link.out.substr(0, link.out.find('\n')));
  EXPECT_EQ(WaitForScreen("dropped link", HeadlessAfter(keys)), "");
  window_->Key("Return");
  EXPECT_EQ(WaitForScreen("a key after the link", HeadlessAfter(keys + "<Return>")), "");
  QuitAndExpectCleanExit();
}

}  // namespace

// A picture or a link that cannot be opened stops the program before its
// window opens, with the reason and status 2.
TEST(WindowProgram, APictureOrLinkThatIsRefusedStopsItWithStatus2) {
  const std::string dir = window_test::OutputDir() + "/refused";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir + "/notes.txt") << "not a picture\n";
  { std::ofstream create(dir + "/huge.png"); }
  fs::resize_file(dir + "/huge.png", std::uintmax_t{1} << 30);  // sparse: it takes no room
  ASSERT_EQ(window_test::RunCommand({"convert", "-size", "8x8", "xc:red", dir + "/plain.png"}, {}).status, 0);
  const struct {
    std::vector<std::string> arguments;
    std::string told;
  } cases[] = {{{dir}, "a folder"},
               {{dir + "/notes.txt"}, "PNG"},
               {{dir + "/plain.png"}, "no key script"},
               {{dir + "/huge.png"}, "too large"},
               {{dir + "/missing.png"}, "cannot open"},
               {{""}, "empty name"},
               {{"k1.AAAA"}, "the link"},
               {{"k9.AAAA"}, "k9"},
               {{"#k1."}, "the link"}};
  for (const auto& [arguments, told] : cases) {
    std::vector<std::string> argv{IFSDRAW_WINDOW_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Without a display: the refusal comes before the window would open.
    const auto run = window_test::RunCommand(argv, {{"DISPLAY", std::nullopt}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_EQ(run.status, 2) << arguments.back() << ": " << run.err;
    EXPECT_EQ(run.err.rfind("ifsdraw: " + arguments.back(), 0), 0u) << run.err;
    EXPECT_NE(run.err.find(told), std::string::npos) << arguments.back() << ": " << run.err;
  }
  const auto two =
      window_test::RunCommand({IFSDRAW_WINDOW_BINARY, dir + "/a.png", dir + "/b.png"}, {{"DISPLAY", std::nullopt}});
  EXPECT_EQ(two.status, 2);
  EXPECT_NE(two.err.find("one picture or link at most"), std::string::npos) << two.err;
}
