#include "drawing/renderer_values.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// The renderer's steps (see renderer.cpp): a drawing begins with a check of
// its own, then the first pass from step 7 on; every later pass is steps 1
// to 16. Each step comes after its check.
constexpr int64_t kFirstPassChecks = 11;
constexpr int64_t kChecksPerPass = 16;

struct Position {
  bool firstPass;
  int step;  // the step this check comes before; 0 for the drawing's own first check
};

Position PositionOf(int64_t checks) {
  if (checks < kFirstPassChecks) return {true, checks <= 0 ? 0 : static_cast<int>(checks) + 6};
  return {false, static_cast<int>((checks - kFirstPassChecks) % kChecksPerPass) + 1};
}

int MapCount(const Globals& g) { return std::clamp(static_cast<int>(g.K), 0, kMaxMaps); }

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The current map's six coefficients, in the order steps 9 to 14 copy them.
std::array<float, 6> CurrentMap(const Globals& g) { return {g.map.A, g.map.B, g.map.C, g.map.D, g.map.P, g.map.Q}; }
std::array<float, 6> MapRow(const Globals& g, int map) {
  const auto r = static_cast<size_t>(map);
  return {g.A[r], g.B[r], g.C[r], g.D[r], g.P[r], g.Q[r]};
}
float ColourOf(int map) { return static_cast<float>((7 - map) * 2); }

// Whether coefficients [from, to) of the current map are those of `map`.
bool CopiedFrom(const Globals& g, int map, size_t from, size_t to) {
  const auto current = CurrentMap(g), row = MapRow(g, map);
  for (size_t i = from; i < to; ++i)
    if (!Same(current[i], row[i])) return false;
  return true;
}

}  // namespace

std::optional<console::Reason> RendererValuesProblem(const Globals& g, int64_t checksIntoDrawing) {
  const auto [firstPass, step] = PositionOf(checksIntoDrawing);
  const int count = MapCount(g);
  // From step 8 to step 7 of the next pass R is a map of the set; at step
  // 8's check it is still the random digit, and before the first pass has
  // chosen, whatever an earlier drawing left.
  const bool chosen = step >= 9 || (!firstPass && step <= 7);
  if (!chosen) {
    if (firstPass) return std::nullopt;
  } else if (!(g.R >= 1 && g.R <= static_cast<float>(count))) {
    return console::Refusal(console::ReasonCode::kMapNumberNotInSet,
                            {std::to_string(static_cast<int>(g.R)), std::to_string(count)});
  }
  const int r = static_cast<int>(g.R);
  // Steps 9 to 14 copy the chosen map's coefficients and step 15 its
  // colour; until then the current map and the colour are the previous
  // pass's map (unknown in the first pass).
  const size_t copied = step >= 9 ? static_cast<size_t>(std::min(step, 15) - 9) : (chosen ? 6 : 0);
  const bool coloured = chosen && (step == 16 || step <= 7);
  if (chosen && !CopiedFrom(g, r, 0, copied))
    return console::Refusal(console::ReasonCode::kCurrentMapNotMap, {std::to_string(r)});
  if (coloured && !Same(g.CO, ColourOf(r)))
    return console::Refusal(console::ReasonCode::kColourNotMap, {std::to_string(r)});
  if (!firstPass && !coloured) {
    bool previous = false;
    for (int map = 1; map <= count && !previous; ++map)
      previous = CopiedFrom(g, map, copied, 6) && Same(g.CO, ColourOf(map));
    if (!previous) return console::Refusal(console::ReasonCode::kCurrentMapNone);
  }
  // Steps 5 and 6 make the image point the current one, which stays so
  // until step 1 of the next pass has made the next image point.
  if (!firstPass && (step >= 6 || step == 1) && !Same(g.X, g.XD))
    return console::Refusal(console::ReasonCode::kPointNotImage);
  if (!firstPass && (step >= 7 || step == 1) && !Same(g.Y, g.YD))
    return console::Refusal(console::ReasonCode::kPointNotImage);
  return std::nullopt;
}
