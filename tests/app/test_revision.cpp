// Recorded scripts say which behaviour they follow and where they end: a
// script whose replay parts from its recording is refused, never drawn
// wrong; a script from a later program is refused by name; scripts recorded
// before either replay as they always did.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/moment.h"
#include "app/open_moment.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/state_dump.h"
#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "picture/screen_dump.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"
#include "support/reason_text.h"

namespace {

using picture::LinkOf;
using picture::Moment;

const std::string kArrivedElsewhere = console::English(console::Refusal(console::ReasonCode::kArrivedElsewhere));

const std::string kGasket = DemoKeys(16);
// The length of "<check HEX16>".
constexpr size_t kCheckItem = 24;

// A recording: its revision first, then its last hold and its check.
bool LooksRecorded(const std::string& keys) {
  if (!keys.starts_with("<revision 1>") || keys.size() < kCheckItem) return false;
  const std::string check = keys.substr(keys.size() - kCheckItem);
  const std::string before = keys.substr(0, keys.size() - kCheckItem);
  return check.starts_with("<check ") && check.ends_with(">") &&
         check.find_first_not_of("0123456789abcdef", 7) == kCheckItem - 1 && before.ends_with(">") &&
         before.rfind("<steps ") != std::string::npos && before.rfind("<steps ") > before.rfind('>', before.size() - 2);
}

// A recording as it was written before recordings had marks.
std::string WithoutMarks(const std::string& keys) {
  return keys.substr(std::string("<revision 1>").size(), keys.size() - kCheckItem - std::string("<revision 1>").size());
}

std::string KeysOf(const ProgramRun& run) { return MomentNow(run.console(), false).value().keys; }

// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A picture of the run's screen carrying `keys` and no moment, as an
// earlier version wrote them, or as one whose moment was stripped.
std::vector<uint8_t> KeyOnlyPicture(const ProgramRun& run, const std::string& keys) {
  return picture::EncodePng(run.screen(), {{std::string(picture::kKeysKeyword), keys}});
}

struct CliResult {
  int status = -1;
  std::string errors;
};

// Runs ifsdraw-headless with `arguments` (shell words) and keeps its stderr.
CliResult RunCli(const std::string& arguments) {
  const std::string errors = ::testing::TempDir() + "revision-stderr-" + std::to_string(getpid());
  const int status = std::system((std::string(IFSDRAW_HEADLESS) + " " + arguments + " >/dev/null 2>" + errors).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Revision, RecordingsNameTheirRevisionAndEndWithTheirCheck) {
  for (const std::string& keys : {kGasket + "<steps 5000>", std::string("1<Right>"), kGasket + "<points 10><F1>0.5"}) {
    SCOPED_TRACE(keys);
    const ProgramRun run(keys, 0);
    EXPECT_EQ(run.console().Revision(), console::kFirstRevision);
    const std::string recorded = KeysOf(run);
    EXPECT_TRUE(LooksRecorded(recorded)) << recorded;
    const auto script = console::ParseKeyScript(recorded);
    ASSERT_TRUE(script);
    EXPECT_EQ(console::RevisionOf(*script), 1);
    const auto prelude = console::PreludeOfScript(*script);
    ASSERT_TRUE(prelude);
    EXPECT_EQ(prelude->check, EndCheckNow(run.console()));
  }
}

TEST(Revision, MarksAreParsedInTheirPlacesOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"<revision 1>1<steps 5><check 0123456789ABCDEF>", "(accepted)"},
      {"<revision 1>1<check 0123456789abcdef>2<steps 3>", "(accepted)"},  // going on from a recording
      {"<revision 0>1", "bad revision"},
      {"<revision x>1", "bad revision"},
      {"1<revision 1>", "comes first"},
      {"<revision 1><revision 1>", "comes first"},
      {"1<check 0123>", "16 hexadecimal digits"},
      {"1<check 0123456789abcdefa>", "16 hexadecimal digits"},
      {"1<check 0123456789abcdeg>", "16 hexadecimal digits"},
      {"<revision 2>1", "(accepted)"},
      {"<revision 3>1", "(accepted)"},
      {"<revision 4>1", "(accepted)"},
      {"<revision 5>1", "made by a newer ifsdraw (revision 5)"},
  };
  for (const auto& [script, why] : cases) {
    const auto parsed = console::ParseKeyScript(script);
    const std::string error = parsed ? "(accepted)" : Why(parsed);
    EXPECT_NE(error.find(why), std::string::npos) << script << ": " << error;
  }
  // A recording's check is its last item: keys after it are no recording.
  const auto goingOn = console::ParseKeyScript("1<check 0123456789abcdef><steps 3>");
  ASSERT_TRUE(goingOn);
  EXPECT_FALSE(console::PreludeOfScript(*goingOn));
}

// Revision 1 ignores edits: a whole script that names no revision and
// holds one is refused, saying so and how to mend it.
TEST(Revision, AScriptOfRevisionOneWithEditsIsRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"1<Return>0,0<Return><points 100><fit>", "start it with <revision 4>"},
      {"1<Return>0,0<Return><move 1 0.5 0.5>", "ignores <move 1 .5 .5>"},
      {"<revision 1>1<Return>0,0<Return><undo>", "<revision 4>"},
      {"<revision 2>1<Return>0,0<Return><fit>", "(accepted)"},
      {"1<Return>0,0<Return><points 100>", "(accepted)"},
  };
  for (const auto& [script, why] : cases) {
    std::string error = "(accepted)";
    try {
      RunHeadless(script, 10);
    } catch (const ScriptRefused& refused) {
      error = refused.what();
    }
    EXPECT_NE(error.find(why), std::string::npos) << script << ": " << error;
  }
  EXPECT_EQ(RunHeadlessCli("--keys '1<Return>0,0<Return><fit>' --points 10"), 2);
}

TEST(Revision, ScriptsWithoutMarksReplayAsBefore) {
  // The same run from the old form of its keys, from its recording, and
  // from the recording stripped of its marks.
  for (const std::string& keys : {kGasket + "<steps 12345><F2><steps 7>", std::string("2<Return>1<Return>"),
                                  kDemo + "<points 10><F2><F2><steps 3>"}) {
    SCOPED_TRACE(keys);
    const ProgramRun old(keys, 0);
    const std::string recorded = KeysOf(old);
    const std::string bare = WithoutMarks(recorded);
    for (const std::string& again : {recorded, bare}) {
      const ProgramRun replay(again, 0);
      EXPECT_FALSE(replay.console().ArrivedElsewhere());
      EXPECT_EQ(replay.console().Revision(), 1);
      EXPECT_TRUE(replay.screen().plane == old.screen().plane);
      EXPECT_EQ(picture::TextDump(replay.screen()), picture::TextDump(old.screen()));
      EXPECT_EQ(StateDump(replay.G()), StateDump(old.G()));
      EXPECT_EQ(KeysOf(replay), recorded);
    }
  }
}

// The tester's case: a picture with keys only, its F2 moved by a few steps.
TEST(Revision, KeysOnlyThatPartFromTheirRecordingAreRefused) {
  const std::string dir = ::testing::TempDir() + "revision-" + std::to_string(getpid()) + "-";
  const ProgramRun run(kGasket + "<steps 80006><F2><steps 5000>", 0);
  const std::string keys = KeysOf(run);
  const std::string shifted = Replaced(keys, "<steps 80006><F2>", "<steps 80013><F2>");
  const std::string bare = WithoutMarks(keys);
  const std::string bareShifted = Replaced(bare, "<steps 80006><F2>", "<steps 80013><F2>");
  WriteBytes(dir + "whole.png", picture::EncodePng(run.screen(), PictureChunks(run.console())));
  const struct {
    std::string keys;
    bool opens;
  } cases[] = {{keys, true}, {shifted, false}, {bare, true}, {bareShifted, true}};
  for (const auto& [script, opens] : cases) {
    SCOPED_TRACE(script);
    WriteBytes(dir + "keys.png", KeyOnlyPicture(run, script));
    // The command line, then the way the window and the page open it.
    const CliResult replay = RunCli("--replay " + dir + "keys.png --png " + dir + "out.png");
    const auto opened = OpenPicture(KeyOnlyPicture(run, script));
    const std::string error = Why(opened);
    if (opens) {
      EXPECT_EQ(replay.status, 0) << replay.errors;
      EXPECT_TRUE(opened) << error;
    } else {
      EXPECT_EQ(replay.status, 2);
      EXPECT_EQ(replay.errors, "ifsdraw-headless: " + dir + "keys.png: " + kArrivedElsewhere + "\n");
      EXPECT_FALSE(opened);
      EXPECT_EQ(error, kArrivedElsewhere);
    }
    if (script == keys) {
      EXPECT_TRUE(ReadFile(dir + "out.png") == ReadFile(dir + "whole.png"));
    }
  }
  // --keys checks the same, also on the way when more keys follow.
  EXPECT_EQ(RunCli("--keys '" + keys + "<steps 10>' --points 0").status, 0);
  const CliResult wrong = RunCli("--keys '" + shifted + "<steps 10>' --points 0");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.errors, "ifsdraw-headless: --keys: " + kArrivedElsewhere + "\n");
}

TEST(Revision, ReRunningAMomentChecksItsKeys) {
  const ProgramRun run(kGasket + "<steps 5000>", 0);
  Moment moment = MomentNow(run.console(), true).value();
  const std::string check = moment.keys.substr(moment.keys.size() - 17, 16);
  moment.keys = Replaced(moment.keys, check, check == "0000000000000000" ? "0000000000000001" : "0000000000000000");
  const auto rerun = RunToMoment(moment, Return::kRerun, 0);
  const std::string error = Why(rerun);
  EXPECT_FALSE(rerun);
  EXPECT_NE(error.find("does not match"), std::string::npos) << error;
}

TEST(Revision, ANewerRevisionIsRefusedByName) {
  const std::string dir = ::testing::TempDir() + "newer-" + std::to_string(getpid()) + "-";
  const ProgramRun run(kGasket + "<steps 5000>", 0);
  const std::string next = std::to_string(console::kBehaviourRevision + 1);
  const std::string newer = Replaced(KeysOf(run), "<revision 1>", "<revision " + next + ">");
  const std::string refusal = "made by a newer ifsdraw (revision " + next + ")";
  // A picture with its moment, one with keys only, and a link.
  std::vector<picture::TextChunk> chunks = PictureChunks(run.console());
  for (picture::TextChunk& chunk : chunks)
    if (chunk.keyword == picture::kKeysKeyword) chunk.text = newer;
  Moment moment = MomentNow(run.console(), false).value();
  moment.keys = newer;
  const std::string link = LinkOf(moment);
  WriteBytes(dir + "moment.png", picture::EncodePng(run.screen(), chunks));
  WriteBytes(dir + "keys.png", KeyOnlyPicture(run, newer));
  const std::pair<std::string, std::string> doors[] = {
      {"--replay " + dir + "moment.png", dir + "moment.png"},
      {"--replay " + dir + "keys.png", dir + "keys.png"},
      {"--replay " + link, "the link"},
      {"--keys '" + newer + "'", "--keys"},
  };
  for (const auto& [arguments, what] : doors) {
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.status, 2) << arguments;
    EXPECT_EQ(result.errors, "ifsdraw-headless: " + what + ": " + refusal + "\n");
  }
  for (const std::string& source : {dir + "moment.png", dir + "keys.png", link}) {
    const auto opened = OpenMoment(source);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Why(opened), refusal) << source;
  }
}

}  // namespace
