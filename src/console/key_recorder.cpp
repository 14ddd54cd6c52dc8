/*
 * Appends each taken key with its step until the limit is reached, then drops everything for good;
 * Script writes what is kept as a revision token, key or edit tokens and step holds.
 */
#include "console/key_recorder.h"

#include "console/key_script.h"
#include "console/keys.h"

namespace console {

void KeyRecorder::Record(int64_t step, int key, const Edit& edit) {
  if (dropped_) return;
  if (keys_.size() >= kMaxKeys) {
    dropped_ = true;
    keys_.clear();
    keys_.shrink_to_fit();
    return;
  }
  keys_.push_back({step, key, edit});
}

std::optional<std::string> KeyRecorder::Script(int64_t endStep, int revision) const {
  if (dropped_) return std::nullopt;
  std::string script = RevisionToken(revision);
  int64_t at = 0;
  // A hold is written only for a gap: keys taken at steps 5, 5 and 9 give <steps 5>, two keys,
  // <steps 4>, then the rest up to endStep.
  const auto holdUntil = [&](int64_t step) {
    if (step > at) script += "<steps " + std::to_string(step - at) + ">";
    at = step;
  };
  for (const Taken& taken : keys_) {
    holdUntil(taken.step);
    script += taken.key == kKeyEdit ? EditToken(taken.edit) : KeyToken(taken.key);
  }
  holdUntil(endStep);
  return script;
}

}  // namespace console
