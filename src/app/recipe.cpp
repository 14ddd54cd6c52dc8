#include "app/recipe.h"

#include <cstdio>
#include <string>

#include "program/globals.h"
#include "app/version.h"
#include "catalogue/catalogue.h"
#include "picture/recipe_reader.h"

namespace {

std::string Number(float value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

// K, each map's six coefficients, the scale and the start point, in the
// names the coefficient table uses.
std::string Description() {
  std::string text = "K=" + Number(G.K) + "\n";
  const int maps = static_cast<int>(G.K);
  for (int i = 1; i <= maps && i <= kMaxMaps; ++i) {
    const auto at = static_cast<size_t>(i);
    text += "写像" + std::to_string(i) + ": A=" + Number(G.A[at]) + " B=" + Number(G.B[at]) + " P=" + Number(G.P[at]) +
            " C=" + Number(G.C[at]) + " D=" + Number(G.D[at]) + " Q=" + Number(G.Q[at]) + "\n";
  }
  text += "倍率: RX=" + Number(G.RX) + " RY=" + Number(G.RY) + "\n";
  if (G.startPointTyped) text += "初期値: (X,Y)=(" + Number(G.startX) + "," + Number(G.startY) + ")\n";
  return text;
}

}  // namespace

std::vector<console::TextChunk> PictureChunks(const console::Console& runConsole) {
  std::vector<console::TextChunk> chunks;
  chunks.push_back({"Software", std::string("ifsdraw ") + kVersion});
  const int entry = static_cast<int>(G.KK);
  if (G.DE == 1 && entry >= 1 && entry <= kCatalogueSize)
    chunks.push_back({"Title", std::string(kCatalogue[static_cast<size_t>(entry - 1)].name)});
  if (G.K >= 1) chunks.push_back({"Description", Description()});
  if (auto keys = runConsole.KeysToHere()) chunks.push_back({std::string(console::kKeysKeyword), std::move(*keys)});
  return chunks;
}
