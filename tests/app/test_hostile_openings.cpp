// Pictures made hostile after they were saved, given to the headless
// runner as a user would: each is answered with a refusal (status 2) that
// says why, and neither a long check nor a changed weight gets through.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/moment.h"
#include "app/recipe.h"
#include "console/key_script.h"
#include "console/prelude.h"
#include "picture/moment_codec.h"
#include "picture/recipe_reader.h"
#include "picture/screen_dump.h"
#include "support/file_helpers.h"
#include "support/program_fixture.h"

namespace {

const std::string kGasket = "<revision 4>" + DemoKeys(16);
const std::string kLongHold = "<steps " + std::to_string(console::kExactStretch * 4 + 999) + ">";

// The picture a run of `keys` saves, with `change` made to its keys (the
// moment's step count following them), written to `path`.
void SavePicture(const std::string& keys, const std::string& path,
                 const std::function<std::string(const std::string&)>& change) {
  const ProgramRun run(keys, 0);
  std::vector<picture::TextChunk> chunks = PictureChunks(run.console());
  auto moment = MomentNow(run.console(), true);
  ASSERT_TRUE(moment);
  moment->keys = change(moment->keys);
  moment->endStep = console::PreludeOfScript(*console::ParseKeyScript(moment->keys))->endStep;
  for (picture::TextChunk& chunk : chunks) {
    if (chunk.keyword == picture::kKeysKeyword) chunk.text = moment->keys;
    if (chunk.keyword == picture::kMomentKeyword) chunk.text = picture::MomentText(*moment);
  }
  ASSERT_TRUE(picture::WritePng(run.screen(), path, chunks));
}

// Runs the headless runner's --replay of `path`: its status and stderr.
std::pair<int, std::string> Replay(const std::string& path) {
  const std::string errors = path + ".err";
  const std::string command = std::string(IFSDRAW_HEADLESS) + " --replay " + path + " >/dev/null 2>" + errors;
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(errors)};
}

TEST(HostileOpenings, AreRefusedWithWhy) {
  const std::string dir = ::testing::TempDir();
  const std::string beforeCheck = "<check";
  const auto cut = [&](const std::string& keys) { return keys.substr(0, keys.rfind(beforeCheck)); };
  struct Case {
    std::string name, keys;
    std::function<std::string(const std::string&)> change;
    std::string why;
  };
  const Case cases[] = {
      {"many-edits", kGasket + "<points 100>",
       [&](const std::string& keys) { return cut(keys) + Repeated("<pan 1 0>" + kLongHold, 1000); }, "--rerun-keys"},
      {"changed-weight", kGasket + "<points 300><weight 1 .8><points 300>" + kLongHold,
       [](std::string keys) {
         const size_t at = keys.find("<weight 1 ");
         return keys.replace(at, keys.find('>', at) + 1 - at, "<weight 1 .1>");
       },
       "does not match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "hostile-" + c.name + ".png";
    SavePicture(c.keys, path, c.change);
    const auto [status, errors] = Replay(path);
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find(c.why), std::string::npos) << errors;
  }
}

}  // namespace
