// Moments: a picture or a link goes back to where it was taken at once,
// however long it was drawn for, and going on from there is going on from
// the recording itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless_run.h"
#include "app/moment.h"
#include "app/open_moment.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/state_dump.h"
#include "picture/base64url.h"
#include "picture/deflate.h"
#include "picture/screen_dump.h"
#include "program/globals.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

using picture::LinkOf;
using picture::Moment;
using picture::MomentText;

const std::string kGasket = DemoKeys(16);
// A stretch this long runs short when it is gone through again.
const std::string kLongHold = "<steps " + std::to_string(console::kExactStretch + 12345) + ">";

// What a user sees and what the program holds at the end of a run.
struct Seen {
  std::string text, state;
  std::vector<uint8_t> plane;
  int64_t steps = 0, points = 0;
  bool operator==(const Seen&) const = default;
};

Seen SeenOf(std::unique_ptr<backends::HeadlessConsole> headless) {
  const ProgramRun run(std::move(headless));
  return {picture::TextDump(run.screen()), StateDump(run.G()),
          std::vector<uint8_t>(run.screen().plane.begin(), run.screen().plane.end()), run.console().StepsTaken(),
          run.console().PointsPlotted()};
}

std::vector<console::ScriptItem> Script(const std::string& keys) { return *console::ParseKeyScript(keys); }

Seen RunKeys(const std::string& keys) { return SeenOf(std::make_unique<backends::HeadlessConsole>(Script(keys), 0)); }

// The moment at the end of `keys`, as a saved picture would carry it.
Moment MomentAfter(const std::string& keys) {
  const ProgramRun run(keys, 0);
  auto moment = MomentNow(run.console(), true);
  EXPECT_TRUE(moment);
  return *moment;
}

// The run that goes to `moment`, then follows `then`.
Seen Restored(const Moment& moment, Return how, const std::string& then = "") {
  return SeenOf(std::make_unique<backends::HeadlessConsole>(Script(then), 0, backends::HeadlessConsole::Refill{},
                                                            PreludeTo(moment, how)));
}

// Moments at every kind of place: drawing for long stretches (that run
// short), between the steps of a pass, after F1, F2 and F3, at prompts
// half typed, on the selection screen, at the overflow message.
// Each with keys to go on with from there.
const std::pair<std::string, std::string> kMoments[] = {
    {kGasket + kLongHold, "<steps 4321>"},
    {kGasket + "<steps 12345><F2><steps 7><F2><steps 3>", "<steps 1>"},
    {kGasket + kLongHold + "<F2>" + kLongHold + "<F2><steps 9>", "<F2><steps 777>"},
    {kGasket + kLongHold + "<F1>0.5<Return>0", "<Backspace>1<Return><steps 5>"},
    {kGasket + kLongHold + "<F3>1<Right><Return>0,0<Return><steps 99><F2>" + kLongHold, "<F1><steps 50>"},
    {"1<Right><Down>", "<Return>"},
    {"1<Right><Down>" + kLongHold, "<Up><steps 3>"},
    {"2<Return>1<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>" + kLongHold, ""},
    {kDemo + "<steps 1000><F2><F2><F2><steps 2>", "<steps 20000>"},
    {OwnEntry({"3 0 0 0 3 0"}, "1,1") + kLongHold, "x<steps 20>"},
    {"2", "1<Return>"},
    {"<revision 2>" + kGasket + kLongHold + "<move 1 0.2 0.1><steps 777><zoom-in 300 300><add 2>" + kLongHold,
     "<undo><steps 99><redo><fit><steps 5>"},
    {"<revision 2>21<Return>0.5<Return><Tab>0.25<Return><BackTab>", "0.75<Return><Tab><steps 9>"},
};

TEST(Moment, RestoringAndGoingOnIsGoingOnFromTheRecording) {
  for (const auto& [keys, then] : kMoments) {
    SCOPED_TRACE(keys + " then " + then);
    const Moment moment = MomentAfter(keys);
    EXPECT_TRUE(Restored(moment, Return::kRestore, then) == RunKeys(moment.keys + then));
  }
}

TEST(Moment, ReRunningEveryStepChecksTheMoment) {
  const Moment moment = MomentAfter(kGasket + "<steps 100000><F2><steps 777>");
  EXPECT_TRUE(Restored(moment, Return::kRerun, "<steps 99>") == RunKeys(moment.keys + "<steps 99>"));
  Moment changed = moment;
  changed.randomState ^= 1;
  const auto run = RunToMoment(changed, Return::kRerun, 0);
  EXPECT_FALSE(run);
  EXPECT_NE(Why(run).find("does not match"), std::string::npos);
}

TEST(Moment, AShortRunThatPartsFromTheRecordingIsRunAgainInFull) {
  // A map that grows slowly overflows after about 1.4*10^8 steps. Run
  // short, the stretch ends before the overflow, and F2, pressed at the
  // overflow message where it does nothing, zooms the drawing instead.
  const std::string keys = OwnEntry({"1.00001 0 0 0 1.00001 0"}, "1,1") + "<steps 200000000><F2><steps 10>1";
  const Moment moment = MomentAfter(keys);
  EXPECT_THROW(Restored(moment, Return::kRestore), console::PreludeMismatch);
  const auto run = RunToMoment(moment, Return::kRestore, 0);
  ASSERT_TRUE(run) << Why(run);
  EXPECT_EQ((*run)->StepsTaken(), moment.endStep);
  // The window and the page open such a picture the same way.
  const ProgramRun recorded(keys, 0);
  const auto opened = OpenPicture(picture::EncodePng(recorded.screen(), PictureChunks(recorded.console())));
  ASSERT_TRUE(opened) << Why(opened);
  EXPECT_FALSE(opened->prelude.runShort);
}

TEST(Moment, ALinkGoesOnFromItsMomentOnAFreshPlane) {
  const Moment taken = MomentAfter(kGasket + kLongHold);
  const auto link = ReadLink(LinkOf(taken));
  ASSERT_TRUE(link) << Why(link);
  EXPECT_TRUE(link->plane.empty());
  const Seen recorded = RunKeys(taken.keys + "<steps 1600>");
  const Seen fresh = Restored(*link, Return::kFresh, "<steps 1600>");
  // The same text, globals and counts; on the plane, only the hundred
  // points drawn since, over what the set-up drew.
  EXPECT_EQ(fresh.text, recorded.text);
  EXPECT_EQ(fresh.state, recorded.state);
  EXPECT_EQ(fresh.points, recorded.points);
  size_t differ = 0, drawn = 0;
  for (size_t i = 0; i < fresh.plane.size(); ++i) {
    differ += fresh.plane[i] != recorded.plane[i];
    drawn += fresh.plane[i] != 0;
  }
  EXPECT_GT(differ, 1000u);
  EXPECT_LT(drawn, 20000u);
}

TEST(Moment, APictureOfAHundredBillionStepsOpensAtOnce) {
  // A long stretch runs short to the same place modulo its period, so a
  // moment many periods later is reached by the very same short run: its
  // values are those of the shorter one.
  Moment moment = MomentAfter(kGasket + kLongHold);
  const int64_t more = 100'000'000'000 / console::kStretchPeriod * console::kStretchPeriod;
  const size_t lastHold = moment.keys.rfind("<steps ");
  const int64_t hold = std::stoll(moment.keys.substr(lastHold + 7));
  moment.keys = moment.keys.substr(0, lastHold) + "<steps " + std::to_string(hold + more) + ">";
  moment.endStep += more;
  const auto read = ReadMomentText(MomentText(moment), moment.keys);
  ASSERT_TRUE(read) << Why(read);
  const Seen opened = Restored(*read, Return::kRestore);
  EXPECT_EQ(opened.steps, moment.endStep);
  EXPECT_EQ(opened.plane, moment.plane);
}

// A moment of the gasket said to lie `steps` later, its digest one bit off:
// its short run arrives elsewhere, and only re-running every step would
// tell more.
Moment ForgedLongMoment(int64_t steps) {
  Moment moment = MomentAfter(kGasket + kLongHold);
  const int64_t more = steps / console::kStretchPeriod * console::kStretchPeriod;
  const size_t lastHold = moment.keys.rfind("<steps ");
  const int64_t hold = std::stoll(moment.keys.substr(lastHold + 7));
  moment.keys = moment.keys.substr(0, lastHold) + "<steps " + std::to_string(hold + more) + ">";
  moment.endStep += more;
  moment.digest ^= 1;
  return moment;
}

TEST(Moment, AForgedMomentOfALongDrawingIsRefusedAtOnceWithoutReRunningIt) {
  const Moment forged = ForgedLongMoment(100'000'000'000'000);
  // The headless replay, and the window's and the page's opening. At
  // 10^9 steps a second, the figure the program reckons with, a re-run of
  // 10^14 steps would take a day.
  const auto run = RunToMoment(forged, Return::kRestore, 0);
  EXPECT_FALSE(run);
  for (const std::string& told : {"re-running all " + std::to_string(forged.endStep) + " steps",
                                  std::string("would take about 1 day"), std::string("--rerun-keys")})
    EXPECT_NE(Why(run).find(told), std::string::npos) << Why(run);
  const auto opened = CheckToOpen(MomentToOpen{forged, Return::kRestore, std::nullopt});
  EXPECT_FALSE(opened);
  EXPECT_NE(Why(opened).find("--rerun-keys"), std::string::npos) << Why(opened);
  // A link of it, on the command line: status 2 and the reason.
  const std::string out = ::testing::TempDir() + "forged-" + std::to_string(getpid());
  const std::string command =
      std::string(IFSDRAW_HEADLESS) + " --replay " + LinkOf(forged) + " --png " + out + ".png 2>" + out + ".err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(ReadFile(out + ".err").find("--rerun-keys"), std::string::npos) << ReadFile(out + ".err");
  EXPECT_FALSE(std::ifstream(out + ".png"));
}

TEST(Moment, AMomentThatNeededAFullReRunIsGoneBackToByRestoringWhereItArrived) {
  // An exact link re-runs every step to be checked; the window and the
  // page then go there by the quick way, to the very same screen.
  const Moment taken = MomentAfter(kGasket + "<steps 300000><F2><steps 4321>");
  const auto opened = OpenMoment(LinkOf(taken));
  ASSERT_TRUE(opened) << Why(opened);
  EXPECT_TRUE(opened->exact);
  EXPECT_TRUE(opened->prelude.runShort);
  Seen there = SeenOf(std::make_unique<backends::HeadlessConsole>(
      std::vector<console::ScriptItem>{}, 0, backends::HeadlessConsole::Refill{}, opened->prelude));
  EXPECT_TRUE(there == RunKeys(taken.keys));
}

TEST(Moment, ASnapshotTakesAFewTensOfKilobytesAtMost) {
  // Entry 9 drawn long: a dense plane.
  const Moment dense = MomentAfter(DemoKeys(9) + "<steps 80000000>");
  EXPECT_LT(MomentText(dense).size(), 60'000u);
}

// Bytes of a moment's text, taken apart and put together again, so that a
// test can change one value and keep the check right.
std::vector<uint8_t> MomentBytes(const std::string& text) {
  return *picture::InflateRaw(*picture::DecodeBase64Url(text.substr(3)), 1 << 20);
}
std::string MomentTextOf(std::vector<uint8_t> bytes, bool fixCheck) {
  if (fixCheck) {
    // The check is FNV-1a folded to 32 bits, over all bytes before it.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i + 4 < bytes.size(); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    const auto check = static_cast<uint32_t>(hash ^ (hash >> 32));
    for (int i = 0; i < 4; ++i)
      bytes[bytes.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(check >> (8 * i));
  }
  return "m1." + picture::EncodeBase64Url(picture::DeflateRaw(bytes));
}

TEST(Moment, ABadSnapshotIsRefusedWithAClearMessage) {
  const Moment moment = MomentAfter(kGasket + "<steps 5000>");
  const std::string text = MomentText(moment);
  const std::vector<uint8_t> bytes = MomentBytes(text);
  // Offsets: version 0, end step 1, points 9, state step 17, random 25,
  // digest 33, state 41, floats 42 (R at 82, CO at 86), plane flag 90.
  const auto changed = [&](size_t at, uint8_t value, bool fixCheck) {
    std::vector<uint8_t> copy = bytes;
    copy[at] = value;
    return MomentTextOf(copy, fixCheck);
  };
  const auto floatAt = [&](size_t at, float value) {
    std::vector<uint8_t> copy = bytes;
    std::memcpy(&copy[at], &value, 4);
    return MomentTextOf(copy, true);
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "kind"},
      {"m2." + text.substr(3), "kind"},
      {text.substr(0, text.size() / 2), "damaged"},
      {text.substr(0, 40) + (text[40] == 'A' ? 'B' : 'A') + text.substr(41), "damaged"},
      {"m1.***", "base64url"},
      {"m1." + picture::EncodeBase64Url([&] {
         auto packed = picture::DeflateRaw(bytes);
         packed.push_back(0);
         return packed;
       }()),
       "bytes past its end"},
      {changed(100, bytes[100] ^ 1, false), "check"},
      {changed(0, 2, true), "version"},
      {changed(1, bytes[1] ^ 1, true), "keys"},
      {changed(16, 0x80, true), "points"},
      {changed(41, 200, true), "state this program does not have (200)"},
      {floatAt(42, std::numeric_limits<float>::infinity()), "range"},
      {floatAt(82, 10), "map"},
      {floatAt(86, 5), "map"},
      {changed(90, 7, true), "damaged"},
      {MomentTextOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 60), true), "cut short"},
      {MomentTextOf(
           [&] {
             auto longer = bytes;
             longer.insert(longer.end() - 4, 3, 0);
             return longer;
           }(),
           true),
       "damaged"},
  };
  for (const auto& [bad, why] : cases) {
    SCOPED_TRACE(why + ": " + bad.substr(0, 40));
    const auto read = ReadMomentText(bad, moment.keys);
    EXPECT_FALSE(read);
    EXPECT_NE(Why(read).find(why), std::string::npos) << Why(read);
  }
  // Keys that lead elsewhere are found out by the run itself: here the
  // drawing starts from (1, 1) instead.
  std::string keys = moment.keys;
  for (size_t at = keys.find("0<steps 1>,<steps 1>0"); at != std::string::npos; at = std::string::npos)
    keys[at] = '1', keys[at + 20] = '1';
  const auto other = ReadMomentText(text, keys);
  ASSERT_TRUE(other) << Why(other);
  const auto run = RunToMoment(*other, Return::kRestore, 0);
  EXPECT_FALSE(run);
  EXPECT_NE(Why(run).find("does not match"), std::string::npos);
}

TEST(Moment, ABadLinkIsRefusedWithAClearMessage) {
  const std::string link = LinkOf(MomentAfter(kGasket + "<steps 5000>"));
  std::string flipped = link;
  flipped[link.size() / 2] = flipped[link.size() / 2] == 'A' ? 'B' : 'A';
  const std::pair<std::string, std::string> cases[] = {
      {"", "not a link"},
      {"k9." + link.substr(3), "does not know (k9)"},
      {"https://example.org/ifsdraw/#k9." + link.substr(3), "does not know (k9)"},
      {link.substr(0, link.size() - 7), "cut short"},
      {flipped, "damaged"},
      {"k1.", "damaged"},
      {"k1.%%%", "damaged"},
      {"k1." + picture::EncodeBase64Url([&] {
         auto packed = *picture::DecodeBase64Url(link.substr(3));
         packed.push_back(0x5a);
         return packed;
       }()),
       "damaged"},
      {"k1." + std::string(5 << 20, 'A'), "too long"},
      // The link's check covers its moment only: keys that no longer parse
      // are a damaged link too.
      {[] {
         Moment moment = MomentAfter(kGasket + "<steps 5000>");
         moment.keys[1] = 'X';
         return LinkOf(moment);
       }(),
       "the link is damaged: "},
  };
  for (const auto& [bad, why] : cases) {
    SCOPED_TRACE(why + ": " + bad.substr(0, 40));
    const auto read = ReadLink(bad);
    EXPECT_FALSE(read);
    EXPECT_NE(Why(read).find(why), std::string::npos) << Why(read);
  }
}

TEST(Moment, GoldenLinksOpenPixelForPixel) {
  // Links written by an earlier build: "k1" never changes meaning.
  std::ifstream file(IFSDRAW_FIXTURES "/golden_links.txt");
  std::string link;
  int links = 0;
  while (std::getline(file, link)) {
    SCOPED_TRACE(link);
    ++links;
    const auto moment = ReadLink(link);
    ASSERT_TRUE(moment) << Why(moment);
    ASSERT_TRUE(LinkIsExact(*moment));
    EXPECT_TRUE(Restored(*moment, LinkReturn(*moment)) == RunKeys(moment->keys));
  }
  EXPECT_GT(links, 0);
}

TEST(Moment, ALinkIsReadFromTheWholeAddressOrItsFragment) {
  const std::string link = LinkOf(MomentAfter(kGasket + "<steps 5000>"));
  for (const std::string& form : {link, "#" + link, "https://example.org/ifsdraw/index.html#" + link}) {
    EXPECT_TRUE(IsLink(form)) << form;
    EXPECT_TRUE(ReadLink(form)) << form;
  }
  EXPECT_FALSE(IsLink("picture.png"));
  EXPECT_FALSE(IsLink("k.png"));
}

TEST(Moment, ATypicalDemoLinkFitsInThreeHundredCharacters) {
  for (int entry : {1, 9, 16, 24}) {
    const std::string link = LinkOf(MomentAfter(DemoKeys(entry) + "<steps 3000000><F2><steps 1600000>"));
    EXPECT_LE(link.size(), 300u) << entry << ": " << link;
  }
}

// --- The command line ---

TEST(Moment, PicturesAndLinksFromTheCommandLine) {
  const std::string dir = ::testing::TempDir() + "moment-" + std::to_string(getpid()) + "-";
  const std::string keys = "'" + kGasket + "<steps 200000><F2><steps 3333>'";
  ASSERT_EQ(RunHeadlessCli("--keys " + keys + " --points 0 --png " + dir + "a.png --state " + dir + "a.state"), 0);
  // The moment, the keys re-run and checked, and a link: the same screen.
  ASSERT_EQ(RunHeadlessCli("--replay " + dir + "a.png --png " + dir + "b.png"), 0);
  EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "b.png"));
  ASSERT_EQ(RunHeadlessCli("--replay " + dir + "a.png --rerun-keys --png " + dir + "c.png"), 0);
  EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "c.png"));
  const std::string print = std::string(IFSDRAW_HEADLESS) + " --replay " + dir + "a.png --print-link > " + dir + "link";
  ASSERT_EQ(std::system(print.c_str()), 0);
  std::string link = ReadFile(dir + "link");
  ASSERT_TRUE(link.starts_with("k1.")) << link;
  link.pop_back();  // the line's end
  for (const std::string& form : {link, "'https://example.org/ifsdraw/#" + link + "'"}) {
    ASSERT_EQ(RunHeadlessCli("--replay " + form + " --png " + dir + "d.png --state " + dir + "d.state"), 0);
    EXPECT_TRUE(ReadFile(dir + "a.png") == ReadFile(dir + "d.png"));
    EXPECT_EQ(ReadFile(dir + "a.state"), ReadFile(dir + "d.state"));
  }
  // Refusals: exit status 2.
  for (const std::string& bad :
       {"k9." + link.substr(3), link.substr(0, link.size() - 9), std::string("k1.zz"), std::string("'#k1.'")})
    EXPECT_EQ(RunHeadlessCli("--replay " + bad), 2) << bad;
}

}  // namespace
