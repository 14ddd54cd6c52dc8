// The messages the window's title gives, in the viewer's language (the
// screen's, which Ctrl+L switches).
#pragma once

#include <string>
#include <string_view>

#include "console/expected.h"
#include "console/wording.h"

namespace backends {

struct TitleWords {
  std::string_view saved;         // then the file
  std::string_view notSaved;      // then why
  std::string_view noRecipe;      // why: the recipe could not be written into the picture
  std::string_view opening;       // then what
  std::string_view openingShare;  // then how far, in per cent
  std::string_view openingWhat;   // after it: then what
  std::string_view stopped;       // then what
  std::string_view notOpened;     // then why
  std::string_view opened;        // then what
  std::string_view leftOut;       // after what was opened: then what of it was left out, and why
  std::string_view exported;      // then the file
  std::string_view notExported;   // then why
  // Over the screen while an opening is checked: then how far, in per
  // cent; and how to stop it.
  std::string_view progress;
  std::string_view cancel;
  // After a refusal whose check would take long: how to ask for it anyway.
  std::string_view rerunOffer;
};

inline const TitleWords& TitleWordsIn(console::Language language) {
  static constexpr TitleWords kJapanese = {
      " — 保存しました: ",
      " — 保存できませんでした: ",
      "この画面のレシピ（続きを開くための記録）を画像に入れられません",
      " — 開いています: ",
      " — 開いています ",
      "%（Esc で中止）: ",
      " — 開くのをやめました: ",
      " — 開けませんでした: ",
      " — 開きました: ",
      " — 読み込まなかった項目: ",
      " — 書き出しました: ",
      " — 書き出せませんでした: ",
      "開いています… ",
      "Esc で中止",
      "（Ctrl+R ですべて再実行して開きます。時間がかかります）",
  };
  static constexpr TitleWords kEnglish = {
      " — Saved ",
      " — Could not save: ",
      "the recipe of this screen (what opens it again) could not be written into the picture",
      " — Opening: ",
      " — Opening ",
      "% (Esc cancels): ",
      " — Stopped opening: ",
      " — Could not open: ",
      " — Opened: ",
      " — left out: ",
      " — Exported ",
      " — Could not export: ",
      "Opening… ",
      "Esc cancels",
      " (Ctrl+R re-runs every step to open it, however long that takes)",
  };
  return language == console::Language::kEnglish ? kEnglish : kJapanese;
}

// A refusal in `language`: the reasons of files of sets and of exports
// have Japanese words of their own; the others keep their English.
std::string WordedIn(const console::Reason& reason, console::Language language);

}  // namespace backends
