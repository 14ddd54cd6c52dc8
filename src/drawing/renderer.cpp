// The random-iteration renderer: apply a randomly chosen map to the current
// point, plot the image in that map's colour, and repeat for ever. It is
// left only through a function-key command or an arithmetic error.
//
// One pass is sixteen steps, each after an event check:
//   1. XD = (A·X + B·Y) + P             7. R = int(Random()·10)
//   2. YD = (C·X + D·Y) + Q             8. R = (R mod K) + 1
//   3. plot (OX + XD·RX, OY − YD·RY)    9–14. A, B, C, D, P, Q = map R's
//      in colour CO                     15. CO = (7 − R)·2
//   4. arm the overflow trap            16. back to step 1
//   5. X = XD
//   6. Y = YD
// The first pass starts at step 7, so the start point is never plotted and
// each point has the colour of the map that produced it.
//
// A set with weights (G.weighted: one opened from a .ifs file) chooses its
// maps by their shares instead: step 7 takes R as the place, 0 to K - 1,
// where Random() falls among the running sums of the shares, and step 8's
// R mod K + 1 is then that map. Sets without weights never take this path,
// so they draw the same points as they always have.
//
// This is the loop a user waits on, so its variables live in registers
// while it runs and go to G whenever anything else could look at them (see
// console::FastLoop): before an event is served, before the console hears
// that the plot budget is spent, and before an arithmetic error is raised.
// Every step is still preceded by its event check, and every overflow is
// still raised at the step where it happens.
//
// Where the time goes: the arithmetic of a pass is one chain of dependent
// multiplies and adds from X, Y to the next X, Y, about ten cycles a point;
// the rest of a pass (the random digit, the plot) runs beside that chain
// as long as the processor can issue it meanwhile, some 60 instructions.
// A test at each of the sixteen event checks, the plot budget's test, the
// random digit's overflow test and copies of the variables kept alive for
// the rare paths made a pass some 90 instructions, issued in about 15
// cycles. So a pass that lies wholly within the console's budgets, as
// nearly all do, runs with its checks only counted (see Pass). No value of
// the chain passes through memory, and the plane bounds test and the
// conversions to whole numbers are the same as in a bare loop.
#include <algorithm>
#include <array>
#include <cstdint>

#include "console/fast_loop.h"
#include "program/arithmetic.h"
#include "program/globals.h"
#include "program/states.h"

// GCC's straight-line vectoriser packs the renderer's variables into vector
// registers for the few places that load or store them together, and then
// unpacks them at every use in the loop, which costs a third of its speed.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-tree-slp-vectorize")
#endif

namespace {

// Step 15's colour (7 - R)·2 of each map R that step 8 can choose. Whole
// numbers in and out: there is nothing to overflow.
constexpr std::array<int8_t, 16> kColourOfMap = [] {
  std::array<int8_t, 16> colours{};
  for (int map = 0; map < 16; ++map) colours[static_cast<size_t>(map)] = static_cast<int8_t>((7 - map) * 2);
  return colours;
}();

using console::Checks;

struct Coefficients {
  float A, B, C, D, P, Q;
};

// Map R of the transform set as the renderer reads it: what steps 9 to 15
// copy into the current map when step 8 has chosen R.
struct MapRow {
  Coefficients map;
  int colour;
  unsigned number;
};

// The rows of the set, and the row step 8's R mod K + 1 chooses for each
// of the ten digits (none when K is 0). They live outside the renderer:
// a pointer into the renderer, or an array in it read at a varying index,
// would make the compiler keep all of the renderer's variables in memory.
struct MapTable {
  std::array<MapRow, kMaxMaps + 1> rows;
  std::array<const MapRow*, 10> rowOfDigit;
  // With weights: the running sums of the shares of maps 1 to j + 1 (2,
  // out of reach, from map K on). A draw at or past threshold j falls
  // beyond map j + 1, so the count of those it reaches is the map's place.
  std::array<float, kMaxMaps - 1> threshold;
};

class Renderer : public console::FastLoop<Renderer> {
 public:
  static constexpr int kChecksPerPass = 16;

  Renderer(console::Console& c, MapTable& table) : FastLoop(c), table_(table) { LoadVariables(); }

  // Steps 1 to 16, each after its event check. A pass with its checks only
  // counted (Checks::kCount) also holds the current map, its number and its
  // colour as one pointer to their row of the table, and steps 9 to 15 only
  // move the pointer: nothing outside runs during such a pass to tell the
  // difference, and an arithmetic error writes the variables out first
  // (TakeRow). Copies of the six coefficients, R and CO, kept in registers
  // for the rare paths, had pushed the viewport and the plane's address out
  // to the stack.
  template <Checks kChecks, bool kWeighted>
  [[gnu::always_inline]] void Pass() {
    MapCurrentPoint<kChecks>();
    ChooseNextMap<kChecks, kWeighted>();
    CheckEvents<kChecks>();  // step 16: back to the first step
    EndCountedRound(kChecksPerPass);
  }

  // Between a pass that ran steps 9 to 15 and clear passes, and back.
  // The pass has also made XD and YD the new X and Y.
  [[gnu::always_inline]] void EnterClearPasses() {
    row_ = &table_.rows[R_];
    XD_ = X_, YD_ = Y_;
  }
  [[gnu::always_inline]] void LeaveClearPasses() { TakeRow(*row_); }

  // Steps 1 to 6: map the current point and plot its image. The results of
  // steps 1 and 2 are tested with step 3's (see PlotImage), or at once when
  // an event check lets anything else run in between.
  template <Checks kChecks>
  [[gnu::always_inline]] void MapCurrentPoint() {
    const Coefficients& m = CurrentMap<kChecks>();
    CheckEvents<kChecks>();
    // Served events may set the variables (a moment arrived at), so the
    // results held from step to step are taken again from them.
    float xd = (m.A * X_ + m.B * Y_) + m.P;
    CheckEvents<kChecks>(
        [&]() __attribute__((always_inline)) { XD_ = Checked<kChecks>(xd); }, [&]() __attribute__((
                                                                                  always_inline)) { xd = XD_; });
    float yd = (m.C * X_ + m.D * Y_) + m.Q;
    CheckEvents<kChecks>(
        [&]() __attribute__((always_inline)) {
          XD_ = Checked<kChecks>(xd);
          YD_ = Checked<kChecks>(yd);
        },
        [&]() __attribute__((always_inline)) { xd = XD_, yd = YD_; });
    PlotImage<kChecks>(xd, yd);
    CheckEvents<kChecks>(); if constexpr (kChecks == Checks::kServe) G.trapArmed = true;
    CheckEvents<kChecks>(); X_ = XD_;
    CheckEvents<kChecks>(); Y_ = YD_;
  }

  // Steps 7 to 15: choose the next map and the colour of its point. The map
  // chosen here colours the point of the next pass.
  template <Checks kChecks, bool kWeighted>
  [[gnu::always_inline]] void ChooseNextMap() {
    CheckEvents<kChecks>();
    // Random() is below 1, so the product is finite and below 10: this test
    // is the overflow test, and it also keeps the digit inside the table of
    // step 8.
    unsigned digit;
    if constexpr (kWeighted) {
      // The same draw, placed among the shares; nothing to overflow.
      const float draw = Random();
      const auto& t = table_.threshold;
      digit = unsigned{draw >= t[0]} + unsigned{draw >= t[1]} + unsigned{draw >= t[2]} + unsigned{draw >= t[3]};
    } else if constexpr (kChecks == Checks::kServe) {
      const float scaled = Random() * 10.0f;
      if (!(scaled < 10.0f)) [[unlikely]]
        RaiseArithmeticError<kChecks>();
      digit = static_cast<unsigned>(static_cast<int>(scaled));
    } else {
      // The same digit, in whole numbers in the page (see Rng::NextDigit):
      // there the conversion from single precision waited on the plot's
      // conversions, and so on the point's arithmetic, which made the
      // choice of the next map (and its coefficients) a chain of some 45
      // cycles a pass instead of 10.
      digit = RandomDigit();
    }
    if constexpr (kChecks == Checks::kServe) R_ = digit;
    CheckEvents<kChecks>([] {}, [&]() __attribute__((always_inline)) { digit = R_; });
    const MapRow* const next = table_.rowOfDigit[digit];
    if constexpr (kChecks == Checks::kCount) {
      for (int step = 9; step <= 15; ++step) CheckEvents<kChecks>();
      row_ = next;
    } else {
      if (next == nullptr) [[unlikely]] {
        R_ = digit;
        RaiseArithmeticError<kChecks>();  // K is 0: division by zero
      }
      R_ = next->number;
      CheckEvents(); map_.A = G.A[R_];
      CheckEvents(); map_.B = G.B[R_];
      CheckEvents(); map_.C = G.C[R_];
      CheckEvents(); map_.D = G.D[R_];
      CheckEvents(); map_.P = G.P[R_];
      CheckEvents(); map_.Q = G.Q[R_];
      CheckEvents(); CO_ = kColourOfMap[R_];
    }
  }

  // The renderer's variables as G holds them; the viewport and the
  // transform set are only read. R and CO are whole numbers, held here as
  // ints and in G as the same single-precision values.
  [[gnu::always_inline]] void SaveVariables() {
    G.X = X_, G.Y = Y_, G.XD = XD_, G.YD = YD_;
    G.map.A = map_.A, G.map.B = map_.B, G.map.C = map_.C;
    G.map.D = map_.D, G.map.P = map_.P, G.map.Q = map_.Q;
    G.R = static_cast<float>(R_), G.CO = static_cast<float>(CO_);
  }
  [[gnu::always_inline]] void LoadVariables() {
    X_ = G.X, Y_ = G.Y, XD_ = G.XD, YD_ = G.YD;
    map_.A = G.map.A, map_.B = G.map.B, map_.C = G.map.C;
    map_.D = G.map.D, map_.P = G.map.P, map_.Q = G.map.Q;
    R_ = static_cast<unsigned>(G.R), CO_ = static_cast<int>(G.CO);
    OX_ = G.OX, OY_ = G.OY, RX_ = G.RX, RY_ = G.RY;
    FillTable(table_);
  }

 private:
  // The set stays as it is while the renderer runs. Not inlined: the
  // renderer takes its variables again after every service, at each of its
  // steps.
  [[gnu::noinline]] static void FillTable(MapTable& table) {
    const int count = std::clamp(static_cast<int>(G.K), 0, kMaxMaps);
    for (int map = 1; map <= count; ++map) {
      const auto r = static_cast<size_t>(map);
      table.rows[r] = {{G.A[r], G.B[r], G.C[r], G.D[r], G.P[r], G.Q[r]}, kColourOfMap[r], static_cast<unsigned>(map)};
    }
    for (size_t digit = 0; digit < 10; ++digit)
      table.rowOfDigit[digit] = count == 0 ? nullptr : &table.rows[digit % static_cast<size_t>(count) + 1];
    {
      double total = 0;
      for (int map = 1; map <= count; ++map) total += G.W[static_cast<size_t>(map)];
      double sum = 0;
      for (int j = 0; j < kMaxMaps - 1; ++j) {
        sum += G.W[static_cast<size_t>(j + 1)];
        table.threshold[static_cast<size_t>(j)] = j + 1 < count && total > 0 ? static_cast<float>(sum / total) : 2.0f;
      }
    }
  }

  template <Checks kChecks>
  [[gnu::always_inline]] const Coefficients& CurrentMap() const {
    if constexpr (kChecks == Checks::kCount) return row_->map;
    return map_;
  }
  template <Checks kChecks>
  [[gnu::always_inline]] int CurrentColour() const {
    if constexpr (kChecks == Checks::kCount) return row_->colour;
    return CO_;
  }
  // What steps 8 to 15 store for the map of `row`, read from G and not
  // from the row, so that the compiler does not keep the coefficients the
  // pass has read in registers for this rare use.
  [[gnu::always_inline]] void TakeRow(const MapRow& row) {
    R_ = row.number;
    map_ = {G.A[R_], G.B[R_], G.C[R_], G.D[R_], G.P[R_], G.Q[R_]};
    CO_ = kColourOfMap[R_];
  }

  // Step 3. A position on the plane is finite, and so then is every result
  // of steps 1 to 3 that led to it: an overflow leaves an infinity or a NaN
  // that later additions and multiplications carry on. Only a point off the
  // plane needs the tests, which raise the error at the step that
  // overflowed, with what that step would have stored unstored.
  template <Checks kChecks>
  [[gnu::always_inline]] void PlotImage(float xd, float yd) {
    const float x = OX_ + xd * RX_;
    const float y = OY_ - yd * RY_;
    if (!console::OnPlane(x, y)) [[unlikely]] {
      XD_ = Checked<kChecks>(xd);
      YD_ = Checked<kChecks>(yd);
      Checked<kChecks>(x);
      Checked<kChecks>(y);
    }
    XD_ = xd, YD_ = yd;
    PlotPoint<kChecks>(x, y, CurrentColour<kChecks>());
  }

  // As Checked (arithmetic.h), but handing the variables back before the error is raised.
  template <Checks kChecks>
  [[gnu::always_inline]] float Checked(float value) {
    if (Overflowed(value)) [[unlikely]]
      RaiseArithmeticError<kChecks>();
    return value;
  }

  template <Checks kChecks>
  [[noreturn, gnu::always_inline]] void RaiseArithmeticError() {
    if constexpr (kChecks == Checks::kCount) TakeRow(*row_);
    Leave();
    throw ArithmeticError{};
  }

  float X_, Y_, XD_, YD_;
  Coefficients map_;
  unsigned R_;
  int CO_;
  const MapRow* row_ = nullptr;  // the current map in a clear pass
  float OX_, OY_, RX_, RY_;
  MapTable& table_;
};

// Runs the renderer's rounds until the console asks for the loop's
// boundary, then leaves its variables in G. The first pass of a drawing
// chooses a map before anything is computed or plotted: the start point
// itself is never plotted. The loop then starts at the first step, so that
// a pass reads in the order of the steps and the compiler sees one straight
// round from the top of the loop to its end.
//
// Most passes fall wholly within the console's budgets and run with their
// checks only counted (see console::FastLoop::ClearRounds); the pass in
// which a check serves events, or in which the plot budget is spent, runs
// with every check tested. The boundary is asked for only while events are
// served, so the clear passes need not look at it.
template <bool kWeighted>
[[gnu::noinline]] void DrawUntilBoundary(bool firstPass) {
  MapTable table{};
  Renderer renderer(*con, table);
  if (firstPass) {
    renderer.CheckEvents(); renderer.ChooseNextMap<Checks::kServe, kWeighted>();
    renderer.CheckEvents();  // step 16: back to the first step
    renderer.EndRound();
  }
  while (!renderer.BoundaryWanted()) {
    renderer.Pass<Checks::kServe, kWeighted>();
    int64_t clear = renderer.ClearRounds(Renderer::kChecksPerPass);
    if (renderer.BoundaryWanted() || clear == 0) continue;
    renderer.EnterClearPasses();
    for (; clear > 0; --clear) renderer.Pass<Checks::kCount, kWeighted>();
    renderer.LeaveClearPasses();
  }
  renderer.Leave();
}

// Weights hold only for a set of 1 to kMaxMaps maps whose shares add up
// to more than nothing; any other set is drawn evenly.
bool Weighted() {
  if (!G.weighted || !(G.K >= 1 && G.K <= kMaxMaps)) return false;
  float total = 0;
  for (int map = 1; map <= static_cast<int>(G.K); ++map) {
    const float share = G.W[static_cast<size_t>(map)];
    if (!(share >= 0 && share <= 1)) return false;
    total += share;
  }
  return total > 0;
}

void DrawUntilBoundary(bool firstPass) {
  if (Weighted())
    DrawUntilBoundary<true>(firstPass);
  else
    DrawUntilBoundary<false>(firstPass);
}

}  // namespace

State Drawing() {
  DrawUntilBoundary(true);
  for (;;) {
    con->AtLoopBoundary();
    DrawUntilBoundary(false);
  }
}
