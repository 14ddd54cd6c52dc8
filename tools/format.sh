#!/usr/bin/env bash
# Formats the C++ sources: clang-format, and then the one rule of the house
# that clang-format cannot say. A state's steps are counted by its event
# checks (keys are recorded at step counts), so an event check and the step
# it comes before stay on one line, "CheckEvents(); G.X = 1;", and a state
# reads as the numbered lines it counts. clang-format puts each statement on
# a line of its own; the rule joins an event check alone on its line to the
# next line when that line is a whole statement (it ends the statement and
# neither opens nor closes a block). A check before a block or a comment
# stays alone. The rule holds in the states' folders; elsewhere clang-format
# alone.
#   tools/format.sh [FILE...]          formats the files in place (default: every tracked C++ file)
#   tools/format.sh --check [FILE...]  names the files that differ and fails
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
if [ $# -eq 0 ]; then mapfile -t files < <(git ls-files '*.cpp' '*.h'); else files=("$@"); fi

# clang-format's output, in the states with each lone event check joined to
# its step.
formatted() {
  case "$1" in
    src/program/* | src/drawing/* | src/entry/* | src/catalogue/*) clang-format --style=file "$1" | join_steps ;;
    *) clang-format --style=file "$1" ;;
  esac
}

join_steps() {
  awk '
    function lone_check(line) { return line ~ /^[ \t]*([A-Za-z_][A-Za-z_0-9]*\.)?CheckEvents(<[^>]*>)?\(\);$/ }
    function whole_step(line) {
      return line ~ /;([ \t]+\/\/.*)?$/ && line !~ /^[ \t]*(\/\/|\})/ && line !~ /\{([ \t]+\/\/.*)?$/
    }
    held != "" {
      if (whole_step($0)) { sub(/^[ \t]+/, ""); print held " " $0; held = ""; next }
      print held; held = ""
    }
    lone_check($0) { held = $0; next }
    { print }
    END { if (held != "") print held }'
}

faults=0
for file in "${files[@]}"; do
  if $check; then
    if ! formatted "$file" | cmp -s - "$file"; then
      echo "$file is not formatted (tools/format.sh $file)"
      faults=$((faults + 1))
    fi
  else
    out=$(formatted "$file")
    [ "$out" = "$(cat "$file")" ] || printf '%s\n' "$out" >"$file"
  fi
done
if [ "$faults" -gt 0 ]; then
  echo "$faults files differ from their formatting"
  exit 1
fi
