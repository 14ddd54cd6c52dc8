// Records every key the program takes, with the step at which it took
// effect, so that a key script can lead a fresh run to the very same
// screen. A step is counted by the event checks made before it: the program
// is deterministic, so equal checks mean equal states, whatever the clock
// did in between (a window that waits for a key polls a varying number of
// times; the script replays those polls as steps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/edit.h"

namespace console {

class KeyRecorder {
 public:
  // A longer recording is dropped: replays refuse scripts beyond this, and
  // the recording's memory stays bounded.
  static constexpr size_t kMaxKeys = 100000;

  // `key` took effect after `step` event checks: an ordinary key was given
  // to the program, a function key's command started. An edit (kKeyEdit)
  // comes with its arguments.
  void Record(int64_t step, int key, const Edit& edit = {});

  // The script from start-up to the state after `endStep` event checks, of
  // a run that follows `revision`, or nothing when the recording was
  // dropped. It names its revision; its check is the caller's to add.
  std::optional<std::string> Script(int64_t endStep, int revision) const;

  // Memory the recording holds: it grows with the keys, up to kMaxKeys.
  size_t Bytes() const { return keys_.capacity() * sizeof(Taken); }

 private:
  struct Taken {
    int64_t step;
    int key;
    Edit edit;
  };
  std::vector<Taken> keys_;
  bool dropped_ = false;
};

}  // namespace console
