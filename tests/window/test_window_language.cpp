// The window's language follows the system's locale unless --lang says,
// its first screen tells how to switch, and Ctrl+S tells over the screen
// what became of the picture, in that language.
#include <filesystem>

#include "backends/headless/headless_console.h"
#include "backends/window/window_save.h"
#include "console/key_script.h"
#include "overlay_check.h"
#include "picture/recipe_reader.h"
#include "window_fixture.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using console::Language;

class WindowLanguage : public WindowFixture {
 protected:
  // Waits for something written over the foot of the screen, where the
  // notes show, and nothing anywhere else.
  std::string WaitForNote(const std::string& step, const Reference& expected) {
    static constexpr ScreenBox kFoot{0, console::kScreenHeight - 2 * console::kCellHeight, console::kScreenWidth,
                                     console::kScreenHeight};
    return WaitForPicture(step, expected, [&](const Picture& shot) -> std::string {
      const Differences found = Compare(shot, expected, kFoot, kFoot);
      if (!found.outside.empty()) return found.outside;
      return found.inside < 100 ? "nothing over the foot of the screen" : "";
    });
  }
};

TEST_F(WindowLanguage, FollowsTheLocaleUnlessLangSays) {
  const struct {
    Environment locale;
    std::vector<std::string> arguments;
    Language shown;
  } cases[] = {
      {{{"LANG", "en_GB.UTF-8"}}, {}, Language::kEnglish},
      {{{"LANG", "C.UTF-8"}}, {}, Language::kEnglish},
      {{{"LANG", std::nullopt}}, {}, Language::kEnglish},
      {{{"LANG", "ja_JP.UTF-8"}}, {}, Language::kJapanese},
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}, Language::kJapanese},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, {}, Language::kEnglish},
      {{{"LANG", "en_US.UTF-8"}}, {"--lang", "ja"}, Language::kJapanese},
      {{{"LANG", "ja_JP.UTF-8"}}, {"--lang", "en"}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"--no-help-layer"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Start(arguments, c.locale);
    const std::string language = c.shown == Language::kEnglish ? "English" : "Japanese";
    ASSERT_EQ(WaitForScreen(language, HeadlessAfterIn(c.shown, "")), "") << c.locale.front().first;
  }
  QuitAndExpectCleanExit();
}

TEST_F(WindowLanguage, TheFirstScreenSaysHowToSwitchOnTheHelpLayerOnly) {
  Start({}, {{"LANG", "en_US.UTF-8"}});
  const Reference menu = HeadlessAfterIn(Language::kEnglish, "");
  ASSERT_EQ(WaitForNote("the hint", menu), "");
  window_->Key("ctrl+h");  // the layer hidden: the screen alone
  ASSERT_EQ(WaitForScreen("no hint", menu), "");
  QuitAndExpectCleanExit();
}

TEST_F(WindowLanguage, CtrlSSaysWhereThePictureWentOverTheScreen) {
  const std::string dir = OutputDir() + "/" + TestName();
  fs::remove_all(dir);
  fs::create_directories(dir);
  Start({"--no-help-layer", "--save-dir", dir});
  const Reference menu = HeadlessAfter("");
  ASSERT_EQ(WaitForScreen("menu", menu), "");
  window_->Key("ctrl+s");
  ASSERT_TRUE(TitleShows("保存しました: ")) << window_->Log();
  ASSERT_EQ(WaitForNote("the note", menu), "");
  // It goes after a while, with the title's.
  ASSERT_EQ(WaitForScreen("the note gone", menu), "");
  QuitAndExpectCleanExit();
}

// A picture whose recipe could not be written is no picture of the
// program's: it is not saved, and the user hears why.
TEST(WindowSaveFile, APictureThatCannotCarryItsRecipeIsNotSaved) {
  const std::string dir = ::testing::TempDir() + "recipe_less";
  fs::remove_all(dir);
  fs::create_directories(dir);
  backends::HeadlessConsole console(*console::ParseKeyScript(""), 0);
  const backends::PictureText without = [](const console::Console&) {
    return std::vector<picture::TextChunk>{{"Software", "ifsdraw"}};
  };
  const backends::PictureText with = [](const console::Console&) {
    return std::vector<picture::TextChunk>{{std::string(picture::kKeysKeyword), ""}};
  };
  const struct {
    Language language;
    const char* title;
    const char* note;
  } cases[] = {
      {Language::kJapanese, "保存できませんでした: この画面のレシピ", "画像を保存できませんでした: この画面のレシピ"},
      {Language::kEnglish, "Could not save: the recipe of this screen", "The picture could not be saved: the recipe"},
  };
  for (const auto& c : cases) {
    const backends::SaveOutcome refused = backends::SavePictureFile(console, without, dir, c.language);
    EXPECT_NE(refused.title.find(c.title), std::string::npos) << refused.title;
    EXPECT_EQ(refused.note.rfind(c.note, 0), 0u) << refused.note;
    EXPECT_TRUE(fs::is_empty(dir));
  }
  const backends::SaveOutcome saved = backends::SavePictureFile(console, with, dir, Language::kEnglish);
  EXPECT_EQ(saved.note.rfind("Saved ifsdraw-", 0), 0u) << saved.note;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace window_test
