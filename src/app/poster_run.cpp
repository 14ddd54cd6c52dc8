/*
 * Turns the program's globals into the poster engine's input, and adds and finds the
 * poster-settings text chunk. PosterChunks writes the chunk that PosterSettingsOf looks for when a
 * poster is read back.
 */
#include "app/poster_run.h"

#include "drawing/frame.h"
#include "poster/poster_file.h"
#include "program/globals.h"

console::Expected<poster::Input> PosterOfMoment(const poster::Settings& settings) {
  const int maps = static_cast<int>(G.K);
  // The view below divides by RX and RY, so a scale that is not positive is refused along with a
  // map count outside 1 to kMaxMaps.
  if (maps < 1 || maps > kMaxMaps || G.RX <= 0 || G.RY <= 0)
    return console::Refusal(console::ReasonCode::kSystem, {"the program holds no drawing to make a poster of"});
  poster::Input input;
  for (int i = 1; i <= maps; ++i) {
    const auto at = static_cast<size_t>(i);
    input.maps.push_back({G.A[at], G.B[at], G.P[at], G.C[at], G.D[at], G.Q[at], (7 - i) * 2});
    if (G.weighted) input.weights.push_back(G.W[at]);
  }
  // Pixel (OX + x·RX, OY − y·RY) shows the plane point (x, y); the area's
  // right and bottom bounds are the far edges of its last pixels.
  const double ox = G.OX, oy = G.OY, rx = G.RX, ry = G.RY;
  // Inverting the pixel mapping gives x = (px − OX)/RX and y = (OY − py)/RY; since pixel rows grow
  // downward, the bottom edge gives the lower y bound.
  input.view = {(kDrawingAreaLeft - ox) / rx, (kDrawingAreaRight - ox) / rx, (oy - kDrawingAreaBottom) / ry,
                (oy - kDrawingAreaTop) / ry};
  input.settings = settings;
  return input;
}

std::vector<picture::TextChunk> PosterChunks(std::vector<picture::TextChunk> chunks, const poster::Settings& settings,
                                             const poster::Plan& plan) {
  chunks.push_back({std::string(poster::kSettingsKeyword), poster::SettingsText(settings, plan)});
  return chunks;
}

// The first chunk with the settings keyword wins.
std::optional<std::string> PosterSettingsOf(const std::vector<picture::TextChunk>& chunks) {
  for (const picture::TextChunk& chunk : chunks)
    if (chunk.keyword == poster::kSettingsKeyword) return chunk.text;
  return std::nullopt;
}
