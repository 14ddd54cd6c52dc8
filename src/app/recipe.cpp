#include "app/recipe.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/moment.h"
#include "app/version.h"
#include "catalogue/catalogue.h"
#include "console/number_format.h"
#include "picture/recipe_reader.h"
#include "program/globals.h"
#include "program/opened_file.h"

namespace {

// The transform set's numbers as the program shows them (no 0 before the
// point), in the shortest form that reads back to the same value.
std::string Number(float value) { return console::FormatShortest(value); }

// Map i's coefficients, as far as the form has them: all six once typed or
// loaded; while the form is being filled in, those typed in this round.
std::string MapLine(int i, int typed) {
  const auto at = static_cast<size_t>(i);
  const std::pair<const char*, float> fields[] = {{"A", G.A[at]}, {"B", G.B[at]}, {"P", G.P[at]},
                                                  {"C", G.C[at]}, {"D", G.D[at]}, {"Q", G.Q[at]}};
  std::string line = "写像" + std::to_string(i) + ":";
  for (int f = 0; f < 6 && f < typed; ++f) line += std::string(" ") + fields[f].first + "=" + Number(fields[f].second);
  // A set drawn by weights: the map's share of the points.
  if (G.weighted && typed >= 6) line += " p=" + Number(G.W[at]);
  return line + "\n";
}

// K, each map's six coefficients, the scale and the start point, in the
// names the coefficient table uses.
std::string Description() {
  std::string text = "K=" + Number(G.K) + "\n";
  const int maps = static_cast<int>(G.K);
  const bool filling = G.state == State::kCoefficientEntry;
  for (int i = 1; i <= maps && i <= kMaxMaps; ++i) {
    const int typed = filling ? G.fieldsTyped - 6 * (i - 1) : 6;
    if (typed <= 0) break;
    text += MapLine(i, typed);
  }
  if (filling) return text;
  text += "倍率: RX=" + Number(G.RX) + " RY=" + Number(G.RY) + "\n";
  if (G.startPointTyped) text += "初期値: (X,Y)=(" + Number(G.startX) + "," + Number(G.startY) + ")\n";
  return text;
}

// A catalogue entry's name without the full-width spaces that pad it on the
// selection screen.
std::string Title(std::string_view name) {
  constexpr std::string_view kWideSpace = "　";
  while (name.ends_with(kWideSpace)) name.remove_suffix(kWideSpace.size());
  while (name.ends_with(' ')) name.remove_suffix(1);
  return std::string(name);
}

}  // namespace

bool ShowsTransformSet(State state) {
  switch (state) {
    case State::kStartUp:
    case State::kMainMenu:
    case State::kDemoSelection:
    case State::kCatalogueLoading:
    case State::kCountPrompt:
    case State::kFileSelection:
    case State::kFileLoading: return false;
    default: return G.K >= 1;
  }
}

std::vector<picture::TextChunk> PictureChunks(const console::Console& runConsole) {
  std::vector<picture::TextChunk> chunks;
  chunks.push_back({"Software", std::string("ifsdraw ") + kVersion});
  const int entry = static_cast<int>(G.KK);
  if (ShowsTransformSet(G.state)) {
    const auto& opened = Opened().sets;
    if (G.fileSet >= 1 && G.fileSet <= static_cast<int>(opened.size()))
      chunks.push_back({"Title", opened[static_cast<size_t>(G.fileSet) - 1].name});
    else if (G.DE == 1 && entry >= 1 && entry <= kCatalogueSize)
      chunks.push_back({"Title", Title(kCatalogue[static_cast<size_t>(entry - 1)].name)});
    chunks.push_back({"Description", Description()});
  }
  if (auto moment = MomentNow(runConsole, true)) {
    chunks.push_back({std::string(picture::kKeysKeyword), moment->keys});
    chunks.push_back({std::string(picture::kMomentKeyword), picture::MomentText(*moment)});
  }
  return chunks;
}
