// A moment's values against one another and against what its keys make:
// every place a drawing can stand opens, and a moment forged with a check
// that holds is refused through every door, before the renderer runs on it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/moment.h"
#include "app/open_moment.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/state_dump.h"
#include "picture/deflate.h"
#include "picture/screen_dump.h"
#include "program/globals.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

using picture::kMomentKeyword;
using picture::LinkOf;
using picture::Moment;
using picture::MomentText;

const std::string kGasket = DemoKeys(16);  // three maps
const int64_t kLongHold = console::kExactStretch + 12345;

std::vector<console::ScriptItem> Script(const std::string& keys) { return *console::ParseKeyScript(keys); }

// The keys of the gasket drawn until its drawing's check `checks` (0 for
// its first), after `hold` steps more when it is given (a hold that runs
// short: the drawing then stands in its fast passes). A moment is taken at
// a check, which comes after the step the state began at.
std::string DrawnFor(int64_t checks, int64_t hold = 0) {
  static const int64_t begins = [] {
    const ProgramRun run(kGasket + "<steps 1000>", 0);
    return run.G().stateStep - (run.console().StepsTaken() - 1000);
  }();
  return kGasket + "<steps " + std::to_string(begins + 1 + hold + checks) + ">";
}

Moment MomentAfter(const std::string& keys) {
  const ProgramRun run(keys, 0);
  return *MomentNow(run.console(), true);
}

struct Seen {
  std::string text, state;
  std::vector<uint8_t> plane;
  bool operator==(const Seen&) const = default;
};

Seen SeenOf(std::unique_ptr<backends::HeadlessConsole> headless) {
  const ProgramRun run(std::move(headless));
  return {picture::TextDump(run.screen()), StateDump(run.G()),
          std::vector<uint8_t>(run.screen().plane.begin(), run.screen().plane.end())};
}

TEST(MomentValues, ADrawingOpensAtEveryCheckOfItsPasses) {
  // The first passes check by check, and a pass in a hold long enough to run
  // short, where the renderer goes on in fast passes.
  std::vector<std::string> places;
  for (int64_t checks = 0; checks < 60; ++checks) places.push_back(DrawnFor(checks));
  for (int64_t checks = 0; checks < 17; ++checks) places.push_back(DrawnFor(checks, kLongHold));
  for (const std::string& keys : places) {
    SCOPED_TRACE(keys);
    const Moment taken = MomentAfter(keys);
    ASSERT_EQ(taken.state, static_cast<uint8_t>(State::kDrawing));
    const auto read = ReadMomentText(MomentText(taken), taken.keys);
    ASSERT_TRUE(read) << Why(read);
    const auto restored = SeenOf(std::make_unique<backends::HeadlessConsole>(
        Script("<steps 40>"), 0, backends::HeadlessConsole::Refill{}, PreludeTo(*read, Return::kRestore)));
    EXPECT_TRUE(restored == SeenOf(std::make_unique<backends::HeadlessConsole>(Script(taken.keys + "<steps 40>"), 0)));
  }
}

// The place a forged moment is taken at, and what is changed in it.
struct Forgery {
  std::string why;  // what the refusal must say
  std::function<std::string()> keys;
  std::function<void(Moment&)> change;
};

// The drawing's variables as the moment holds them.
enum Value { kX, kY, kXD, kYD, kA, kB, kC, kD, kP, kQ, kR, kCO };
std::function<void(Moment&)> Set(Value value, float to) {
  return [value, to](Moment& moment) { moment.drawing[static_cast<size_t>(value)] = to; };
}

const Forgery kForgeries[] = {
    // Steps 9 to 15 read map R of the set, the fast passes its row of the
    // renderer's table: nine is past both.
    {"map number 9", [] { return DrawnFor(4); }, Set(kR, 9)},
    {"map number 9", [] { return DrawnFor(11 + 16 * 3 + 10); }, Set(kR, 9)},
    {"map number 9", [] { return DrawnFor(11 + 16 * 5 + 15, kLongHold); }, Set(kR, 9)},
    {"map number 9", [] { return DrawnFor(11, kLongHold); }, Set(kR, 9)},
    {"map number 0", [] { return DrawnFor(11 + 16 + 2); }, Set(kR, 0)},
    {"map number 4 is not one of the 3 maps", [] { return DrawnFor(10); }, Set(kR, 4)},
    {"map number 4 is not one of the 3 maps", [] { return DrawnFor(11 + 16 * 7 + 4, kLongHold); }, Set(kR, 4)},
    {"colour", [] { return DrawnFor(11 + 16 * 2 + 5); },
     [](Moment& moment) { moment.drawing[kCO] = moment.drawing[kCO] == 12 ? 10 : 12; }},
    {"current map", [] { return DrawnFor(11 + 16 * 2 + 12); }, [](Moment& moment) { moment.drawing[kA] += 0.25f; }},
    {"current map", [] { return DrawnFor(11 + 16 * 2 + 14); }, [](Moment& moment) { moment.drawing[kQ] += 0.25f; }},
    {"point", [] { return DrawnFor(11 + 16 * 2 + 9); }, [](Moment& moment) { moment.drawing[kXD] += 1; }},
    {"state this program does not have (15)", [] { return DrawnFor(30); },
     [](Moment& moment) { moment.state = static_cast<uint8_t>(State::kLastState) + 1; }},
    {"points", [] { return DrawnFor(30); }, [](Moment& moment) { moment.points = moment.endStep; }},
    {"state that begins past the moment", [] { return DrawnFor(30); },
     [](Moment& moment) { moment.stateStep = moment.endStep + 1; }},
    {"number out of range", [] { return DrawnFor(30); }, Set(kY, std::numeric_limits<float>::quiet_NaN())},
};

// A picture of the run of `keys` that carries `moment` instead of its own.
std::vector<uint8_t> PictureWith(const std::string& keys, const Moment& moment) {
  const ProgramRun run(keys, 0);
  auto chunks = PictureChunks(run.console());
  for (picture::TextChunk& chunk : chunks)
    if (chunk.keyword == kMomentKeyword) chunk.text = MomentText(moment);
  return picture::EncodePng(run.screen(), chunks);
}

// ifsdraw-headless --replay `source`: its exit status and what it said.
std::pair<int, std::string> ReplayCli(const std::string& source) {
  const std::string said = ::testing::TempDir() + "said-" + std::to_string(getpid());
  const std::string command = std::string(IFSDRAW_HEADLESS) + " --replay '" + source + "' >/dev/null 2>" + said;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(said)};
}

TEST(MomentValues, AForgedMomentIsRefusedThroughEveryDoor) {
  const std::string dir = ::testing::TempDir() + "forged-" + std::to_string(getpid()) + "-";
  for (const Forgery& forgery : kForgeries) {
    const std::string keys = forgery.keys();
    SCOPED_TRACE(forgery.why + " at " + keys);
    Moment moment = MomentAfter(keys);
    forgery.change(moment);
    const std::string text = MomentText(moment);  // its check made anew
    const std::string link = LinkOf(moment);

    // The headless replay of a picture and of a link.
    std::string error;
    const auto read = ReadMomentText(text, moment.keys);
    if (read) {
      const auto run = RunToMoment(*read, Return::kRestore, 1000);
      EXPECT_FALSE(run);
      error = Why(run);
    } else {
      error = Why(read);
    }
    EXPECT_NE(error.find(forgery.why), std::string::npos) << error;
    const auto fromLink = ReadLink(link);
    if (fromLink) {
      const auto run = RunToMoment(*fromLink, LinkReturn(*fromLink), 1000);
      EXPECT_FALSE(run);
      error = Why(run);
    } else {
      error = Why(fromLink);
    }
    EXPECT_NE(error.find(forgery.why), std::string::npos) << error;

    // The window's and the page's way: a picture's bytes, a file, a link.
    const std::vector<uint8_t> png = PictureWith(keys, moment);
    const auto opened = OpenPicture(png);
    EXPECT_FALSE(opened);
    EXPECT_NE(Why(opened).find(forgery.why), std::string::npos) << Why(opened);
    const std::string file = dir + "picture.png";
    {
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    for (const std::string& source : {file, link}) {
      const auto fromSource = OpenMoment(source);
      EXPECT_FALSE(fromSource);
      EXPECT_NE(Why(fromSource).find(forgery.why), std::string::npos) << Why(fromSource);
    }

    // The command line: exit status 2 and the reason.
    for (const std::string& source : {file, link}) {
      const auto [status, said] = ReplayCli(source);
      EXPECT_EQ(status, 2) << source;
      EXPECT_NE(said.find(forgery.why), std::string::npos) << said;
    }
  }
}

TEST(MomentValues, ADeflateStreamMustEndWhereItsDataEnds) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 500; ++i) data.push_back(static_cast<uint8_t>(i * i % 251));
  const std::vector<uint8_t> raw = picture::DeflateRaw(data);
  // zlib's format: a header, the same stream, and Adler-32 of the data.
  std::vector<uint8_t> zlib = {0x78, 0x01};
  zlib.insert(zlib.end(), raw.begin(), raw.end());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) a = (a + byte) % 65521, b = (b + a) % 65521;
  for (int shift : {24, 16, 8, 0}) zlib.push_back(static_cast<uint8_t>(((b << 16) | a) >> shift));
  const auto inflate = [](const std::vector<uint8_t>& in, bool isZlib) {
    return isZlib ? picture::Inflate(in, 1000) : picture::InflateRaw(in, 1000);
  };
  for (const bool isZlib : {false, true}) {
    SCOPED_TRACE(isZlib ? "zlib" : "raw");
    const std::vector<uint8_t>& whole = isZlib ? zlib : raw;
    const auto inflated = inflate(whole, isZlib);
    ASSERT_TRUE(inflated) << Why(inflated);
    ASSERT_EQ(*inflated, data);
    auto longer = whole;
    longer.push_back(0);
    const auto tooLong = inflate(longer, isZlib);
    EXPECT_FALSE(tooLong);
    EXPECT_NE(Why(tooLong).find("past its end"), std::string::npos) << Why(tooLong);
    auto shorter = whole;
    shorter.pop_back();
    EXPECT_FALSE(inflate(shorter, isZlib));
  }
  // The spare bits of the stream's last byte are clear, or junk too.
  for (int bit = 0; bit < 8; ++bit) {
    auto marked = raw;
    marked.back() = static_cast<uint8_t>(marked.back() | (1 << bit));
    if (marked == raw) continue;
    const auto read = picture::InflateRaw(marked, 1000);
    EXPECT_FALSE(read && *read == data) << bit;
  }
}

}  // namespace
