#include "program/words.h"

#include <algorithm>
#include <array>

namespace {

// The screen keeps the Japanese layout: a text's English stands where its
// Japanese stood, a column for each column (a full-width character takes
// two), and what the program prints after it stays in place. So a text
// followed by more on its row is no wider in English than in Japanese, and
// one that a later text partly covers has its English within the columns
// of its Japanese characters, so that no English is left standing beside
// the later text. The catalogue's names end their lines and may be wider:
// their English takes the blank cells after them.
constexpr std::array kWords = {
    // The main menu: each choice starts at the column of its Japanese.
    console::Phrase{"１．デモ　　　　　　　　　　２．自分で作る", "1. Demos                    2. Your own"},
    // The demo selection screen.
    console::Phrase{"矢印で選んでリタ－ンキ－", "Arrow keys, then Return"},
    // The prompts and the heading of the entry form, on row 0.
    console::Phrase{"変換の個数はいくつですか（１～５）", "Number of maps in the set (1 to 5)"},
    console::Phrase{"行列の成分を入力して下さい　　　　　　", "Type the coefficients"},
    console::Phrase{"初期値を入力して下さい", "Type the start point"},
    // The key help on rows 22 and 23.
    console::Phrase{"［ｆ．２］２倍拡大", "[F2] Zoom in x2"},
    console::Phrase{"［ｆ．３］終了", "[F3] Main menu"},
    // The overflow message, and the matrix of each map's determinant line
    // ("det A  1 = 4").
    console::Phrase{"オ－バ－フロ－しました。入力しなおして下さい", "Overflow. Please type the maps again."},
    console::Phrase{"Ａ", "A "},
    // The names of the catalogue's 24 transform sets, for what they draw.
    console::Phrase{"箒草", "Broom grass"},
    console::Phrase{"奇妙な蛾", "Strange moth"},
    console::Phrase{"エイの群れ", "School of rays"},
    console::Phrase{"カリフラワ－", "Cauliflower"},
    console::Phrase{"葉っぱの見える風景", "Landscape with leaves"},
    console::Phrase{"悪魔のバラ", "Devil's rose"},
    console::Phrase{"ヒバの木", "Hiba cypress"},
    console::Phrase{"森のイメ－ジ", "Image of a forest"},
    console::Phrase{"コ－ラのビン底", "Cola bottle bottom"},
    console::Phrase{"雪の結晶", "Snow crystal"},
    console::Phrase{"怪し気な雲", "Eerie cloud"},
    console::Phrase{"ザ・ドラゴン", "The Dragon"},
    console::Phrase{"コッホ曲線", "Koch curve"},
    console::Phrase{"逆コッホ曲線", "Inverted Koch curve"},
    console::Phrase{"チェッカ－ボ－ド", "Checkerboard"},
    console::Phrase{"Ｓ．ギャスケット", "Sierpinski gasket"},
    console::Phrase{"カント－ル集合", "Cantor set"},
    console::Phrase{"風にたなびく葉", "Leaf in the wind"},
    console::Phrase{"四角コッホ", "Square Koch curve"},
    console::Phrase{"高木関数　　　", "Takagi function"},
    console::Phrase{"コッホＩＩ", "Koch curve II"},
    console::Phrase{"奇妙な蛾ＩＩ", "Strange moth II"},
    console::Phrase{"奇妙なトンボ", "Strange dragonfly"},
    console::Phrase{"ひょうきんな鬼", "Comical ogre"},
};

}  // namespace

const console::Phrase* FindWords(std::string_view text) {
  // Most texts printed (numbers' neighbours, blanks, answers) are ASCII and
  // have no English of their own.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return nullptr;
  const auto* found =
      std::find_if(kWords.begin(), kWords.end(), [&](const console::Phrase& p) { return p.japanese == text; });
  return found != kWords.end() ? &*found : nullptr;
}

std::span<const console::Phrase> AllWords() { return kWords; }
