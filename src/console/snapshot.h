// The snapshot's access: what saving a moment reads from a run and what
// opening one puts back into it (app/moment.h). Neither the program nor a
// back end needs these; they reach into the run's counters, its generator
// and its recording of the keys, so they are kept apart from Console's
// own faces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "console/console.h"

namespace console {

class Snapshot {
 public:
  static std::optional<std::string> KeysToHere(const Console& run) {
    return run.recorder_.Script(run.StepsTaken() + (run.stepFinished_ ? 1 : 0), run.revision_);
  }
  // The key script that leads a fresh run to this very screen, or nothing
  // when the run took too many keys to keep them all. It starts with the
  // run's revision; it has no check (see app/moment.h).

  static size_t RecordingBytes(const Console& run) { return run.recorder_.Bytes(); }
  // Memory that the recording of the keys holds (bounded).

  static bool RunningCommand(const Console& run) { return run.RunningCommand(); }
  // A function key's command is running: the run is not at a moment that
  // a picture can keep (see Console::RunningCommand).

  static uint64_t RandomState(const Console& run) { return run.rng_.State(); }
  static void SetRandomState(Console& run, uint64_t state) { run.rng_.SetState(state); }
  // Where the sequence of Random stands.

  static void SetPointsPlotted(Console& run, int64_t points) { run.pointsCounted_ += points - run.PointsPlotted(); }
  // PointsPlotted() says `points` from now on.

  static void SetPlane(Console& run, std::span<const uint8_t, kPlaneWidth * kPlaneHeight> plane) {
    std::copy(plane.begin(), plane.end(), run.screen_.plane.begin());
  }
  // The graphics layer holds `plane` (palette indices, row by row).
};

}  // namespace console
