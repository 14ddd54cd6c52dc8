/*
 * Builds what the window draws over the program's screen as an Overlay of boxes, lines and
 * handles. HelpOverlay works from ScreenAsks alone and gives a language hint on the menu, or a
 * field's name and the maps' formula on the form. AddEditingLayer works from a MapEditor alone and
 * adds the clamp notice, the keys, the box a value is typed in, each map's parallelogram with its
 * handles, and its weights. AddNote puts its box first, so the weight labels stay the overlay's
 * last boxes. Plane points become pixels as ox + x·rx across and oy − y·ry down, so the plane's y
 * grows upward.
 */
#include "backends/window/help_layer.h"

#include <string>

#include "console/number_format.h"

#include "console/screen.h"

namespace backends {
namespace {

// Letters in a map's form order: the first three (A B P) sit on its upper row and the last three
// (C D Q) on its lower one, which is what `letter < 3` tests below.
constexpr const char* kLetters[kFieldsPerMap] = {"A", "B", "P", "C", "D", "Q"};

std::string FieldName(int map, const char* letter, console::Language language) {
  if (language == console::Language::kEnglish) return std::string(letter) + " of map " + std::to_string(map);
  return "変換 " + std::to_string(map) + " の " + letter;
}

// Map i's points are drawn in palette colour (7 - i) * 2; its shape shares it.
int MapColour(int map) { return (7 - map) * 2; }

std::vector<std::string> KeyLines(console::Language language) {
  if (language == console::Language::kEnglish)
    return {"Drag a map: move it; its corners: its columns;",
            "  with Shift: turn and scale. Drag the plane: pan",
            "Wheel, double-click: zoom   Click a value: type it",
            "Ctrl+Z undo  Ctrl+Y redo  Ctrl+F fit  Ctrl+= Ctrl+- zoom",
            "Ctrl+M maps  Ctrl+] Ctrl+[ choose  Ctrl+Shift+arrows move",
            "Ctrl+. Ctrl+, turn  Ctrl+Shift+. Ctrl+Shift+, scale",
            "Ctrl+D copy  Ctrl+Del remove  Ctrl+U Ctrl+Shift+U weight",
            "Ctrl+G even  Ctrl+B by area  Ctrl+H hide this"};
  return {"変換をドラッグ：移動　角：列　Shift：回転と拡大",
          "平面をドラッグ：移動　ホイール，ダブルクリック：拡大",
          "値をクリック：その値だけ入力",
          "Ctrl+Z 元に戻す　Ctrl+Y やり直し　Ctrl+F 全体",
          "Ctrl+= Ctrl+- 拡大縮小　Ctrl+M 変換の表示",
          "Ctrl+] Ctrl+[ 変換を選ぶ　Ctrl+Shift+矢印 移動",
          "Ctrl+. Ctrl+, 回転　Ctrl+Shift+. Ctrl+Shift+, 拡大",
          "Ctrl+D 複製　Ctrl+Del 削除　Ctrl+U Ctrl+Shift+U 重み",
          "Ctrl+G 均等　Ctrl+B 面積比　Ctrl+H 隠す"};
}

// Letters in the edit's field order (A B C D P Q), which differs from kLetters; indexed by
// box->field.
constexpr const char* kSetLetters[] = {"A", "B", "C", "D", "P", "Q"};

// `clamped` is a letter, or kRunawayMark, followed by a map number; the mark with map "0" means
// the view. For example "B3" gives "B of map 3 was clamped…". It must not be empty, because
// clamped[0] is read; the only caller checks this first.
std::string ClampedWords(const std::string& clamped, console::Language language) {
  const std::string letter = clamped.substr(0, 1), map = clamped.substr(1);
  const bool english = language == console::Language::kEnglish;
  if (clamped[0] == MapEditor::kRunawayMark && map == "0")
    return english ? "The view stays as it was: that change would make the drawing overflow"
                   : "表示はそのままです: そうすると点の位置があふれて描けなくなります";
  if (clamped[0] == MapEditor::kRunawayMark)
    return english ? "Map " + map + " stays as it was: that change would make its points run away"
                   : "変換 " + map + " はそのままです: そうすると点が発散して描けなくなります";
  if (language == console::Language::kEnglish) return letter + " of map " + map + " was clamped to what it takes";
  return "変換 " + map + " の " + letter + " は入力できる範囲に収めました";
}

}  // namespace

std::string LanguageSwitchWords(console::Language language) {
  return language == console::Language::kEnglish ? "Ctrl+L: 日本語で表示 (Japanese)" : "Ctrl+L: English（英語で表示）";
}

namespace {

// A 1×1 rect at the pixel, truncated toward zero, so that a centred box sits on the point.
console::Rect Around(double x, double y) { return {static_cast<int>(x), static_cast<int>(y), 1, 1}; }

}  // namespace

Overlay HelpOverlay(const ScreenAsks& asks, console::Language language) {
  Overlay overlay;
  if (asks.what == kAsksMenu) {
    // The first screen says how to read it in the other language.
    const console::Rect bottom{0, console::kScreenHeight - console::kCellHeight, console::kScreenWidth, 0};
    overlay.boxes.push_back(OverlayBox{bottom, OverlayBox::kAbove, {LanguageSwitchWords(language)}});
    return overlay;
  }
  if (asks.what != kAsksField) return overlay;
  // The field number counts six per map: field 8 gives map 8/6+1 = 2 and letter 8%6 = 2, which is
  // P and on the upper row.
  const int map = asks.field / kFieldsPerMap + 1, letter = asks.field % kFieldsPerMap;
  const bool upper = letter < 3;
  // The label sits on the side away from the map's other row, so that the
  // values typed there stay in sight.
  const console::Rect field{asks.column * console::kCellWidth, asks.row * console::kCellHeight,
                            asks.width * console::kCellWidth, console::kCellHeight};
  overlay.boxes.push_back(
      OverlayBox{field, upper ? OverlayBox::kAbove : OverlayBox::kBelow, {FieldName(map, kLetters[letter], language)}});
  // A lower field's row minus one, so the rect covers the map's two rows whichever one holds the
  // field.
  const int upperRow = upper ? asks.row : asks.row - 1;
  // Its width reaches one cell past besideForm, so the formula is placed to the right of the form.
  const console::Rect rows{0, upperRow * console::kCellHeight, (asks.besideForm + 1) * console::kCellWidth,
                           2 * console::kCellHeight};
  overlay.boxes.push_back(OverlayBox{rows, OverlayBox::kRightOf, {"x′ = A·x + B·y + P", "y′ = C·x + D·y + Q"}});
  return overlay;
}

}  // namespace backends

namespace backends {

void AddEditingLayer(const MapEditor& editor, bool words, console::Language language, Overlay& overlay) {
  const MapsShown& m = editor.Maps();
  if (!m.editable) return;
  // The area's bounds are inclusive, hence the +1 in width and height.
  const console::Rect area{kAreaLeft, kAreaTop, kAreaRight - kAreaLeft + 1, kAreaBottom - kAreaTop + 1};
  if (!editor.Clamped().empty())
    overlay.boxes.push_back(
        {{area.x, area.y, area.w, 0}, OverlayBox::kBelow, {ClampedWords(editor.Clamped(), language)}});
  if (editor.MapsShownNow() && words)
    overlay.boxes.push_back({{area.x, area.y + area.h, area.w, 0}, OverlayBox::kAbove, KeyLines(language)});
  if (const auto& box = editor.Box()) {
    const size_t i = static_cast<size_t>(box->map - 1);
    console::Rect cell;
    if (box->field < 0) {
      // A negative field is the weight box, centred on w(½,½) = P + (A+B)/2, Q + (C+D)/2.
      cell = Around(m.ox + (m.p[i] + (m.a[i] + m.b[i]) / 2) * m.rx, m.oy - (m.q[i] + (m.c[i] + m.d[i]) / 2) * m.ry);
    } else {
      static constexpr int kColumnOf[] = {1, 8, 1, 8, 15, 15};
      // Fields 0, 1 and 4 (A, B, P) are on row 4·map−1 and the rest on 4·map. For example, map 2's
      // D (field 3) is on row 8, at cell column 8.
      const int row = box->field == 0 || box->field == 1 || box->field == 4 ? 4 * box->map - 1 : 4 * box->map;
      cell = {kColumnOf[box->field] * console::kCellWidth, row * console::kCellHeight, 7 * console::kCellWidth,
              console::kCellHeight};
    }
    const std::string name = box->field < 0 ? "W" : kSetLetters[box->field];
    overlay.boxes.push_back({cell, OverlayBox::kCentred, {name + std::to_string(box->map) + " " + box->typed + "_"}});
  }
  if (!editor.MapsShownNow()) return;
  overlay.shapeClip = area;
  // w(u,v) in screen pixels, the point of the unit square that map i sends there.
  const auto at = [&](size_t i, float u, float v) -> std::pair<float, float> {
    return {m.ox + (m.p[i] + m.a[i] * u + m.b[i] * v) * m.rx, m.oy - (m.q[i] + m.c[i] * u + m.d[i] * v) * m.ry};
  };
  // The chosen map last, over the others.
  std::vector<int> order;
  // The chosen map is pushed last, so its lines and handles are drawn over the others.
  for (int map = 1; map <= m.count; ++map)
    if (map != editor.Chosen()) order.push_back(map);
  order.push_back(editor.Chosen());
  for (int map : order) {
    const auto i = static_cast<size_t>(map - 1);
    const bool chosen = map == editor.Chosen();
    const int colour = MapColour(map);
    // The corners in order around the square, so that (n+1)%4 closes the outline back to w(0,0).
    const std::pair<float, float> corners[] = {at(i, 0, 0), at(i, 1, 0), at(i, 1, 1), at(i, 0, 1)};
    for (int n = 0; n < 4; ++n) {
      const auto& [x0, y0] = corners[n];
      const auto& [x1, y1] = corners[(n + 1) % 4];
      overlay.lines.push_back({x0, y0, x1, y1, colour, chosen});
    }
    // The w(0,0) handle is always bold; the two column handles turn colour 7 and bold only on the
    // chosen map, and w(1,1) has none.
    overlay.handles.push_back({corners[0].first, corners[0].second, colour, true});
    overlay.handles.push_back({corners[1].first, corners[1].second, chosen ? 7 : colour, chosen});
    overlay.handles.push_back({corners[3].first, corners[3].second, chosen ? 7 : colour, chosen});
  }
  // Weight labels are added only on a weighted set, after every other box, map 1's first.
  if (!m.weighted) return;
  for (int map = 1; map <= m.count; ++map) {
    const auto i = static_cast<size_t>(map - 1);
    const auto [x, y] = at(i, 0.5f, 0.5f);
    overlay.boxes.push_back({Around(x, y), OverlayBox::kCentred, {console::FormatSingle(m.weight[i])}});
  }
}

}  // namespace backends

namespace backends {

void AddNote(const std::string& note, Overlay& overlay) {
  // A zero-height rect at the very foot, so a box placed above it sits on the last row; it is
  // inserted before the boxes already there.
  const console::Rect bottom{0, console::kScreenHeight, console::kScreenWidth, 0};
  overlay.boxes.insert(overlay.boxes.begin(), OverlayBox{bottom, OverlayBox::kAbove, {note}});
}

}  // namespace backends
