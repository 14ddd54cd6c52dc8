#include "backends/window/help_layer.h"

#include <string>

#include "console/screen.h"

namespace backends {
namespace {

constexpr const char* kLetters[kFieldsPerMap] = {"A", "B", "P", "C", "D", "Q"};

std::string FieldName(int map, const char* letter, console::Language language) {
  if (language == console::Language::kEnglish) return std::string(letter) + " of map " + std::to_string(map);
  return "変換 " + std::to_string(map) + " の " + letter;
}

}  // namespace

Overlay HelpOverlay(const ScreenAsks& asks, console::Language language) {
  Overlay overlay;
  if (asks.what != kAsksField) return overlay;
  const int map = asks.field / kFieldsPerMap + 1, letter = asks.field % kFieldsPerMap;
  const bool upper = letter < 3;
  // The label sits on the side away from the map's other row, so that the
  // values typed there stay in sight.
  const console::Rect field{asks.column * console::kCellWidth, asks.row * console::kCellHeight,
                            asks.width * console::kCellWidth, console::kCellHeight};
  overlay.boxes.push_back(
      OverlayBox{field, upper ? OverlayBox::kAbove : OverlayBox::kBelow, {FieldName(map, kLetters[letter], language)}});
  const int upperRow = upper ? asks.row : asks.row - 1;
  const console::Rect rows{0, upperRow * console::kCellHeight, (asks.besideForm + 1) * console::kCellWidth,
                           2 * console::kCellHeight};
  overlay.boxes.push_back(OverlayBox{rows, OverlayBox::kRightOf, {"x′ = A·x + B·y + P", "y′ = C·x + D·y + Q"}});
  return overlay;
}

}  // namespace backends
