#include "app/moment.h"

#include <cstring>

#include "app/opened_recipe.h"
#include "console/snapshot.h"
#include "drawing/renderer_values.h"
#include "program/globals.h"

using picture::Moment;

namespace {

void AddSketch(picture::Fnv64& hash, const Sketch& sketch) {
  hash.Add(sketch.K);
  for (const MapArray* array : {&sketch.A, &sketch.B, &sketch.P, &sketch.C, &sketch.D, &sketch.Q, &sketch.W})
    hash.Add(*array);
  hash.Add(sketch.weighted);
  for (float value : {sketch.OX, sketch.OY, sketch.RX, sketch.RY}) hash.Add(value);
}

// What else the keys decide and the program reads, which revisions before
// 4 left out of the digest: the weights the renderer chooses maps by, and
// the steps undo and redo go back to. (Which set of a file was taken is
// left out: a recording carries the taken set alone, as set 1, and the
// screen shows what the selection shows.)
void AddKeysOnlyValues(picture::Fnv64& hash) {
  hash.Add(G.W);
  hash.Add(G.weighted);
  for (const std::vector<Sketch>* steps : {&G.undo, &G.redo}) {
    hash.Add(static_cast<uint64_t>(steps->size()));
    for (const Sketch& sketch : *steps) AddSketch(hash, sketch);
  }
  hash.Add(G.formBefore.has_value());
  if (G.formBefore) AddSketch(hash, *G.formBefore);
}

// The screen's text and everything the keys alone decide: what a run that
// skips steps must make again exactly.
uint64_t DigestNow(const console::Console& console) {
  picture::Fnv64 hash;
  const console::Screen& screen = console.screen();
  for (const console::Cell& cell : screen.text) {
    hash.Add(cell.ch);
    hash.Add(cell.colour);
    hash.Add(cell.half);
  }
  // Not whether the cursor shows: a run that ends while an answer is typed
  // hides it on the way out, after its moment was taken.
  for (int value : {screen.cursorColumn, screen.cursorRow, screen.colour, screen.windowFirst, screen.windowLast,
                    screen.cursorColour, int{screen.wrapPending}})
    hash.Add(value);
  for (int n = 1; n <= console::kFunctionKeys; ++n) hash.Add(console.FunctionKeyArmed(n));
  hash.Add(G.K);
  for (const MapArray* array : {&G.A, &G.B, &G.P, &G.C, &G.D, &G.Q}) hash.Add(*array);
  for (float value :
       {G.KK, G.DE, G.LX, G.LY, G.J, G.I, G.H, G.OX, G.OY, G.RX, G.RY, G.HA, G.HST, G.HLS, G.startX, G.startY})
    hash.Add(value);
  for (const std::string& name : G.AS) hash.Add(name);
  hash.Add(G.IS);
  hash.Add(G.state);
  hash.Add(G.stateStep);
  hash.Add(G.fieldsTyped);
  hash.Add(G.startPointTyped);
  hash.Add(G.trapArmed);
  if (console::WeightsDigested(console.Revision())) AddKeysOnlyValues(hash);
  return hash.value;
}

std::array<float, 12> DrawingNow() {
  return {G.X, G.Y, G.XD, G.YD, G.map.A, G.map.B, G.map.C, G.map.D, G.map.P, G.map.Q, G.R, G.CO};
}

void PutDrawing(Globals& g, const std::array<float, 12>& v) {
  g.X = v[0], g.Y = v[1], g.XD = v[2], g.YD = v[3];
  g.map = {v[4], v[5], v[6], v[7], v[8], v[9]};
  g.R = v[10], g.CO = v[11];
}

console::Expected<Moment> Checked(console::Expected<Moment> moment) {
  if (moment && moment->state > static_cast<uint8_t>(State::kLastState))
    return console::Refusal(console::ReasonCode::kMomentUnknownState, {std::to_string(moment->state)});
  // The sets it carries are read as the run starts: they are checked now.
  if (moment) {
    const auto prelude = picture::PreludeOfKeys(*moment);
    if (prelude && !prelude->opened.empty()) {
      if (auto file = OpenedFromText(prelude->opened); !file) return file.reason();
    }
  }
  return moment;
}

// What is wrong with the moment's values beside the globals its keys made,
// which the codec could not tell alone: R and CO must suit the transform
// set wherever the drawing stands.
std::optional<console::Reason> ProblemAtArrival(const console::Console& console, const Moment& moment) {
  // A function key's command that interrupted the drawing leaves it for
  // good: the renderer does not read its variables again.
  if (moment.state != static_cast<uint8_t>(State::kDrawing) || console::Snapshot::RunningCommand(console))
    return std::nullopt;
  Globals drawn = G;
  PutDrawing(drawn, moment.drawing);
  // The state's first check is the step after the one it began at.
  return RendererValuesProblem(drawn, moment.endStep - moment.stateStep - 1);
}

}  // namespace

uint64_t EndCheckNow(const console::Console& console) {
  picture::Fnv64 hash;
  hash.Add(DigestNow(console));
  hash.Add(console.PointsPlotted());
  hash.Add(console::Snapshot::RandomState(console));
  hash.Add(console.screen().plane.data(), console.screen().plane.size());
  return hash.value;
}

std::optional<Moment> MomentNow(const console::Console& console, bool withPlane) {
  auto recorded = console::Snapshot::KeysToHere(console);
  if (!recorded) return std::nullopt;
  // A run opened on a file carries its sets, to replay without it.
  auto keys = WithOpenedFile(std::move(*recorded));
  if (!keys) return std::nullopt;
  *keys += console::CheckToken(EndCheckNow(console));
  const auto script = console::ParseKeyScript(*keys);
  auto prelude = script ? console::PreludeOfScript(*script) : std::nullopt;
  if (!prelude) return std::nullopt;
  Moment moment;
  moment.endStep = prelude->endStep;
  moment.parsed = std::make_shared<const picture::ParsedKeys>(picture::ParsedKeys{*keys, std::move(*prelude)});
  moment.keys = std::move(*keys);
  moment.points = console.PointsPlotted();
  moment.randomState = console::Snapshot::RandomState(console);
  moment.stateStep = G.stateStep;
  moment.state = static_cast<uint8_t>(G.state);
  moment.digest = DigestNow(console);
  moment.drawing = DrawingNow();
  if (withPlane) moment.plane.assign(console.screen().plane.begin(), console.screen().plane.end());
  return moment;
}

console::Expected<Moment> ReadMomentText(std::string_view text, std::string keys,
                                         const std::vector<console::ScriptItem>* script) {
  return Checked(picture::DecodeMomentText(text, std::move(keys), script));
}

console::Expected<Moment> ReadLink(std::string_view link) { return Checked(picture::DecodeLink(link)); }

console::Prelude PreludeTo(const Moment& moment, Return how) {
  // The sets it carries were checked when it was read (Checked).
  auto started = StartingOnItsFile(picture::PreludeOfKeys(moment).value());
  if (!started) throw MomentRefused{started.reason()};
  console::Prelude prelude = std::move(*started);
  prelude.runShort = how != Return::kRerun;
  prelude.arrive = [moment, how, check = prelude.check](console::Console& console) {
    if (static_cast<uint8_t>(G.state) != moment.state || G.stateStep != moment.stateStep ||
        DigestNow(console) != moment.digest)
      return false;
    if (auto problem = ProblemAtArrival(console, moment)) throw MomentRefused{std::move(*problem)};
    if (how == Return::kRerun) {
      // Every step was run again: the keys' own check applies. A run cut
      // short has no plane of its own to check; the digest checks it.
      if (check && EndCheckNow(console) != *check) return false;
      const bool planeMatches =
          moment.plane.empty() || std::equal(moment.plane.begin(), moment.plane.end(), console.screen().plane.begin());
      const auto drawing = DrawingNow();
      return std::memcmp(drawing.data(), moment.drawing.data(), sizeof drawing) == 0 &&
             console::Snapshot::RandomState(console) == moment.randomState &&
             console.PointsPlotted() == moment.points && planeMatches;
    }
    PutDrawing(G, moment.drawing);
    console::Snapshot::SetRandomState(console, moment.randomState);
    console::Snapshot::SetPointsPlotted(console, moment.points);
    if (how == Return::kRestore && !moment.plane.empty())
      console::Snapshot::SetPlane(console, std::span<const uint8_t, console::kPlaneWidth * console::kPlaneHeight>(
                                               moment.plane.data(), moment.plane.size()));
    return true;
  };
  return prelude;
}
