// The window's Japanese for the reasons a file of sets or an export is
// refused; the page words the same codes in texts.js.
#include "backends/window/window_words.h"

namespace backends {
namespace {

// Looks up the Japanese template for a code. Codes that share one wording fall through to a single
// return. Any code without a case here takes its English wording from console::WordingOf, so a new
// code shows in English until it gets a case.
std::string_view Japanese(console::ReasonCode code) {
  using enum console::ReasonCode;
  switch (code) {
    // Holds no words of its own, only where its two parts go, so it reads the same in either
    // language.
    case kNamedSource: return "{1}: {*}";
    // Pictures and links, as the page words them.
    case kLinkUnknownKind: return "このプログラムの知らない形式のリンクです（{1}）";
    case kLinkDamagedOrShort: return "リンクが壊れているか、途中で切れています";
    // Both damaged-link codes give one message, so the viewer is not told which check failed.
    case kLinkDamaged:
    case kLinkDamagedKeys: return "リンクが壊れています";
    case kLinkTooLong: return "リンクが長すぎます";
    case kNotLink:
    case kNotProgramLink: return "ifsdraw のリンクではありません";
    case kMomentNotItsKeys:
    case kRerunsElsewhere: return "記録された時点がキーの記録と合いません";
    case kRerunTooLong:
      return "短く実行した結果が記録と合いません。{1} ステップをすべて再実行して確かめる必要があります";
    case kCheckTooLong: return "記録を確かめるには {1} ステップをすべて再実行する必要があり、時間がかかりすぎます";
    // All eight ways a moment can be damaged give one message.
    case kMomentDamaged:
    case kMomentCheckFails:
    case kMomentNotBase64:
    case kMomentDamagedBy:
    case kMomentBytesPastEnd:
    case kMomentNumberRange:
    case kMomentMapRange:
    case kMomentColourRange: return "時点の記録が壊れています";
    case kMomentCutShort: return "時点の記録が途中で切れています";
    case kMomentUnknownVersion:
    case kMomentUnknownKind:
    case kMomentUnknownState: return "このプログラムの知らない形式の時点の記録です";
    case kNewerRevision: return "新しい ifsdraw で作られています（リビジョン {1}）";
    case kNoKeyScript:
    case kNotPicture:
    case kNoMoment: return "ifsdraw で保存した画像ではありません";
    case kNotPng: return "PNG ファイルではありません";
    case kFileCutShort:
    case kFileCutShortInChunk: return "ファイルが途中で切れています";
    case kChunkDamaged: return "ファイルが壊れています";
    case kFolderNotPicture: return "フォルダーです（画像ではありません）";
    case kFileTooLarge: return "ifsdraw の画像にしては大きすぎるファイルです";
    case kCannotOpenFile: return "ファイルを開けません";
    case kCannotReadFile: return "ファイルを読めません";
    // These three wrap another reason. ReasonOf in ifs_read.cpp passes the line as the first
    // argument and the entry's name as the second, and the wrapped reason fills {*}.
    case kIfsAtLine: return "{1} 行目: {*}";
    case kIfsLeftOutAt: return "{1} 行目: 「{2}」は読み込みません: {*}";
    case kIfsLeftOut: return "「{1}」は読み込みません: {*}";
    case kIfsEmpty: return "空のファイルです";
    // The 64 MiB is written out here and matches kMaxFileBytes (64u << 20) in ifs_file.h. A change
    // to that limit must be made here as well.
    case kIfsTooLarge: return "ファイルが 64 MiB を超えています";
    case kIfsBinary: return "バイナリファイルです（変換の組のテキストではありません）";
    case kIfsFolder: return "フォルダーです（変換の組のファイルではありません）";
    case kIfsNoEntries: return "項目がひとつもありません";
    case kIfsNoDrawableSet: return "描ける変換の組がありません";
    case kIfsNothingToDraw: return "描ける変換の組がありません: {*}";
    case kIfsNoEntryNamed: return "「{1}」という正しい項目はありません";
    case kIfsOneMoreProblem: return "ほかに問題が 1 件あります";
    case kIfsMoreProblems: return "ほかに問題が {1} 件あります";
    case kIfsTooManyEntries: return "項目が {1} を超えています。この項目から後は読み込みません";
    case kIfsNoOpenBrace: return "名前の後に「{」がありません";
    case kIfsNoCloseBrace: return "「}」で閉じていません";
    case kIfsNoCloseBraceBeforeNext: return "次の項目の前に「}」で閉じていません";
    case kIfsStrayCloseBrace: return "どの項目も閉じない「}」があります";
    case kIfsNumbersOutside: return "項目の外に数があります（前に「名前 {」がありません）";
    case kIfsThreeD: return "3D の項目です。描けるのは 2D の変換の組だけです";
    case kIfsLineOfOne: return "数が 1 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です";
    case kIfsLineOf: return "数が {1} 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です";
    case kIfsLineOfThreeD:
      return "数が {1} 個の行です。変換は 6 個の数（a b c d e f）、重みをつけて 7 個です（12 個か 13 個は 3D の変換）";
    case kIfsNegativeWeight: return "負の重み {1} があります";
    case kIfsNumberTooLong: return "{1} は数として長すぎます";
    case kIfsNotNumber: return "{1} は数ではありません";
    case kIfsNotFinite: return "{1} は有限の数ではありません";
    case kIfsBeyondSingle: return "{1} は有限の数ではありません（単精度の範囲を超えています）";
    // Close passes the count of map lines as {1} and kMapLimit as {2}.
    case kIfsTooManyMaps: return "変換が {1} 個あります。{2} 個までです";
    case kIfsNoMaps: return "変換がひとつもありません";
    case kIfsSomeWeights: return "重みのある変換とない変換があります";
    case kIfsZeroWeights: return "重みがすべて 0 です";
    case kNoSetToExport: return "書き出す変換の組が画面にありません";
    case kExportNotFinite: return "変換 {1} に有限でない数があります";
    default: return console::WordingOf(code).english;
  }
}

}  // namespace

// Only kEnglish goes straight to console::English. Every other language gets the Japanese
// templates, through console::Worded with Japanese as the lookup.
std::string WordedIn(const console::Reason& reason, console::Language language) {
  if (language == console::Language::kEnglish) return console::English(reason);
  return console::Worded(reason, Japanese);
}

}  // namespace backends
