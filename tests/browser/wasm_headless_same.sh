#!/usr/bin/env bash
# The headless runner compiled to wasm and run under node writes, byte for
# byte, what the native one writes: a cheap check of the browser's build of
# the whole program (arithmetic, overflow trap, glyphs, number format).
#   wasm_headless_same.sh NATIVE_RUNNER WASM_RUNNER_JS
set -euo pipefail
native=$1
wasm=$2
if [ ! -f "$wasm" ]; then
  echo "no $wasm: build it with make web" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

gasket='1<Down><Down><Down><Down><Down><Return>0,0<Return>'
scripts=(
  ''
  '1<Down><Right><Right><Up><Left>'
  "$gasket"
  "$gasket<points 5000><F2><points 5000><F1>.5<Return>-.25<Return>1e-2<Return>"
  '21<Return>2<Return>0<Return>0<Return>0<Return>2<Return>0<Return>1,1<Return>'
  '23<Return>.5<Return>0<Return>0<Return>0<Return>.5<Return>0<Return>.5<Return>0<Return>.5<Return>0<Return>.5<Return>0<Return>.5<Return>0<Return>.25<Return>0<Return>.5<Return>.433<Return>x<Return>0,0<Return>'
)
status=0
for script in "${scripts[@]}"; do
  for runner in native wasm; do
    mkdir -p "$out/$runner"
    args=(--keys "$script" --points 300000 --png "$out/$runner/screen.png" --text "$out/$runner/text"
          --colors "$out/$runner/colours" --state "$out/$runner/state")
    if [ $runner = native ]; then "$native" "${args[@]}"; else node "$wasm" "${args[@]}"; fi
  done
  for file in screen.png text colours state; do
    if ! cmp -s "$out/native/$file" "$out/wasm/$file"; then
      echo "FAIL: $file differs after keys '$script'"
      status=1
    fi
  done
done
[ $status = 0 ] && echo "all ${#scripts[@]} scripts alike"
exit $status
