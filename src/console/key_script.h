// The key scripts of the headless console: plain characters typed as they
// are, and <Return>, <Up>, <Down>, <Left>, <Right>, <Backspace>, <F1>, <F2>,
// <F3>, <lt> (the character '<'), <points N> (hold the following keys until
// N more points) and <steps N> (hold them until the program has taken N
// more steps, that is made N more event checks). A recorded script starts
// with <revision N> (the behaviour it follows, see revision.h; only as the
// first item) and ends with <check HEX16> (a digest of where its run ends,
// compared where the steps before it end; a script that goes on from a
// recording's keys keeps it on the way). A recording of a run that the
// program was started on something for (a file it opened) names it next, as
// <opened TEXT>: the program's own text, base64url characters and dots,
// which the console carries and does not read.
// From revision 2 on, edits (edit.h) are items too: <set M F V> (F one of
// A B C D P Q), <move M P Q>, <ac M A C>, <bd M B D>, <add M>, <remove M>,
// <undo>, <redo>, <zoom-in X Y>, <zoom-out X Y> (X, Y a pixel of the
// plane), <pan DX DY> and <fit>; and the form's keys <Tab> and <BackTab>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/edit.h"
#include "console/expected.h"

namespace console {

struct ScriptItem {
  int key = 0;                                   // a key code, or 0 for a hold or a mark
  int64_t holdPoints = 0;                        // with key 0: points to wait for
  int64_t holdSteps = 0;                         // with key 0: event checks to wait for
  int revision = 0;                              // with key 0, when not 0: <revision N>, the script's first item
  std::optional<uint64_t> check = std::nullopt;  // with key 0: <check HEX16>
  std::string opened = {};                       // with key 0, when not empty: <opened TEXT>
  Edit edit = {};                                // with key kKeyEdit: the edit
};

// The longest TEXT of <opened TEXT>: a recording carries at most this much
// of what its run was started on.
inline constexpr size_t kMaxOpenedText = 64 * 1024;

// The items of `script`, or why it does not parse. A script of a revision
// above kBehaviourRevision is refused with ReasonCode::kNewerRevision.
Expected<std::vector<ScriptItem>> ParseKeyScript(std::string_view script);

// The revision a script follows: its <revision N>, else kFirstRevision.
int RevisionOf(const std::vector<ScriptItem>& script);

// Why a whole script a user gives is refused when it names no revision and
// holds edits: it runs as revision 1, which ignores every edit, and would
// end as if it had worked. (Parts of scripts, which go on from a run of
// their own revision, are not asked.)
std::optional<Reason> EditsIgnored(const std::vector<ScriptItem>& script);

// The items that write a script's revision and its check.
std::string RevisionToken(int revision);
std::string CheckToken(uint64_t check);
std::string OpenedToken(std::string_view text);

// How `key` is written in a script: the character itself, or its <name>.
std::string KeyToken(int key);

// How `edit` is written in a script; its numbers read back exactly.
std::string EditToken(const Edit& edit);

}  // namespace console
