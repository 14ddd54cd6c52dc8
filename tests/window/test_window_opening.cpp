// An opening that takes long in the real window: the title shows how far
// the check has come, Escape cancels it and leaves the session as it was,
// quitting works throughout, and a new drop replaces the one in progress.
// An exact link is checked once and gone to by restoring where the check
// arrived. Under Xvfb, keys through xdotool.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "overlay_check.h"
#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "support/file_helpers.h"
#include "window_fixture.h"
#include "window_open_fixture.h"
#include "window_reference.h"
#include "window_session.h"

namespace {

using namespace window_test;

// The title while the check goes on: how far it has come, and how to stop it.
const std::string kInProgress = "開いています [0-9]+%（Esc で中止）: ";

class WindowOpening : public WindowOpen {
 protected:
  // A picture with keys only, as earlier versions saved them, of the fixed
  // point drawn for 10^13 steps: it is refused at once as too long to
  // check, and re-running every step when asked (Ctrl+R, --rerun-keys)
  // takes far longer than any test waits, so it is still being checked
  // whenever the test acts.
  std::string LongPicture() {
    const std::string keys = KeysIn(PictureOf("short.png", kFixedPoint, 10));
    const size_t lastHold = keys.rfind("<steps ");
    EXPECT_NE(lastHold, std::string::npos) << keys;
    const std::string longKeys = keys.substr(0, lastHold) + "<steps 10000000000000>";
    const std::string plain = dir_ + "/plain.png";
    EXPECT_EQ(RunCommand({"convert", "-size", "8x8", "xc:black", plain}, {}).status, 0);
    const std::string bytes = ReadFile(plain);
    const std::vector<uint8_t> png =
        picture::AddTextChunks(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                               {{std::string(picture::kKeysKeyword), longKeys}});
    const std::string path = dir_ + "/long.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
  }

  // Drops `picture`, which is refused as too long to check, and asks for
  // the re-run that Ctrl+R offers: the opening is in progress.
  void DropAndRerun(const std::string& picture) {
    window_->DropFile(picture);
    ASSERT_TRUE(TitleShows("開けませんでした: " + picture + ".*時間がかかりすぎます.*Ctrl\\+R")) << window_->Log();
    window_->Key("ctrl+r");
    ASSERT_TRUE(TitleShows(kInProgress + picture)) << window_->Log();
  }

  // The session after "1": the selection screen, waiting for a key.
  Reference SelectionShown() {
    Start({});
    window_->Key("1");
    const Reference selection = HeadlessAfter("1");
    EXPECT_EQ(WaitForScreen("selection", selection), "");
    return selection;
  }
};

TEST_F(WindowOpening, ALongOpeningShowsProgressAndEscapeCancelsIt) {
  const std::string picture = LongPicture();
  const Reference selection = SelectionShown();
  DropAndRerun(picture);
  // The window is served meanwhile: it still shows the session, with the
  // opening's progress in a box over its middle.
  const ScreenBox middle{120, 150, 520, 282};
  EXPECT_EQ(WaitForPicture("while opening", selection,
                           [&](const Picture& shot) -> std::string {
                             const Differences found = Compare(shot, selection, middle, ScreenBox{0, 0, 0, 0});
                             if (!found.outside.empty()) return found.outside;
                             return found.inside >= 500 ? "" : "no progress box over the screen";
                           }),
            "");
  window_->Key("Escape");
  EXPECT_TRUE(TitleShows("開くのをやめました: " + picture)) << window_->Log();
  EXPECT_EQ(WaitForScreen("after the cancel", selection), "");
  // The keys go to the session that was there.
  window_->Key("Right");
  EXPECT_EQ(WaitForScreen("a key after the cancel", HeadlessAfter("1<Right>")), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowOpening, ALongOpeningOnTheCommandLineCancelledStartsAtTheMainMenu) {
  const std::string picture = LongPicture();
  Start({"--no-help-layer", "--rerun-keys", picture});
  ASSERT_TRUE(TitleShows(kInProgress + picture)) << window_->Log();
  window_->Key("Escape");
  EXPECT_TRUE(TitleShows("開くのをやめました: " + picture)) << window_->Log();
  EXPECT_EQ(WaitForScreen("main menu", HeadlessAfter("")), "");
  window_->Key("1");
  EXPECT_EQ(WaitForScreen("a key after the cancel", HeadlessAfter("1")), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowOpening, QuittingDuringAnOpeningEndsTheProgram) {
  const std::string picture = LongPicture();
  const struct {
    std::string how;
    bool byKey;
  } ways[] = {{"ctrl+q", true}, {"SIGTERM", false}};
  for (const auto& [how, byKey] : ways) {
    SCOPED_TRACE(how);
    Start({"--rerun-keys", picture});
    ASSERT_TRUE(TitleShows(kInProgress + picture)) << window_->Log();
    if (byKey)
      window_->Key(how);
    else
      window_->Signal(SIGTERM);
    const auto status = window_->WaitForExit(milliseconds(30000));
    ASSERT_TRUE(status.has_value()) << "ifsdraw did not end during the opening; " << window_->Log();
    EXPECT_EQ(*status, 0) << window_->Log();
    EXPECT_EQ(window_->Log().find("X Error"), std::string::npos) << window_->Log();
  }
}

TEST_F(WindowOpening, ADropDuringAnOpeningReplacesIt) {
  const std::string picture = LongPicture();
  const std::string fixed = PictureOf("fixed.png", kFixedPoint, 10);
  SelectionShown();
  DropAndRerun(picture);
  window_->DropFile(fixed);
  EXPECT_TRUE(TitleShows("開きました: " + fixed)) << window_->Log();
  ASSERT_EQ(WaitForScreen("the second drop", Replayed(fixed, kFixedPoint)), "");
  // The program runs from the second one's moment: F2 acts there.
  ExpectF2Acts();
  QuitAndExpectCleanExit();
}

TEST_F(WindowOpening, AnExactLinkIsCheckedOnceAndOpensAtItsMoment) {
  // Some hundred million steps of the fixed point: its exact link re-runs
  // every one of them to be checked, and the window then goes there by
  // restoring what that run made, to the screen the headless runner
  // replays (the fixed point's screen is the same however far it draws).
  const std::string link = LinkTo(PictureOf("fixed.png", kFixedPoint, 20'000'000));
  ASSERT_EQ(link.rfind("k1.", 0), 0u) << link;
  const Reference replayed = Replayed(link, kFixedPoint);
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "on the command line");
    Start(dropped ? std::vector<std::string>{} : std::vector<std::string>{link});
    if (dropped) window_->DropText(link);
    EXPECT_TRUE(TitleShows("開きました: " + link.substr(0, 40))) << window_->Log();
    EXPECT_EQ(window_->Log().find("fresh plane"), std::string::npos) << window_->Log();
    EXPECT_EQ(WaitForScreen("opened", replayed), "");
    ExpectF2Acts();
    QuitAndExpectCleanExit();
  }
}

}  // namespace
