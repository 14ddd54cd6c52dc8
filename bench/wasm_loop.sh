#!/bin/bash
# The page's drawing code alone, without the page: the headless runner
# built with Emscripten, run by node with V8's optimising compiler from the
# start (as the page runs it once its first frames are past), against the
# native runner, for catalogue entries 1, 16 and 9. Figures are millions of
# points per second of processor time, the time of a run of 1 point taken
# off, so that a busy machine changes them little, unlike the page's.
# usage: bench/wasm_loop.sh WASM_RUNNER_JS NATIVE_RUNNER [POINTS]
set -eu
wasm=$1 native=$2 points=${3:-60000000}
TIMEFORMAT=%U

# Processor seconds (user) of a command, its output discarded.
cpu() { { time "$@" >/dev/null 2>&1; } 2>&1; }

for entry in 1 16 9; do
  # The grid holds three names a row.
  keys=1
  for ((i = 0; i < (entry - 1) / 3; i++)); do keys+='<Down>'; done
  for ((i = 0; i < (entry - 1) % 3; i++)); do keys+='<Right>'; done
  keys+='<Return>0,0<Return>'
  w0=$(cpu node --no-liftoff "$wasm" --keys "$keys" --points 1)
  w1=$(cpu node --no-liftoff "$wasm" --keys "$keys" --points "$points")
  n0=$(cpu "$native" --keys "$keys" --points 1)
  n1=$(cpu "$native" --keys "$keys" --points "$points")
  awk -v e="$entry" -v p="$points" -v w="$w1-$w0" -v n="$n1-$n0" 'BEGIN {
    split(w, a, "-"); split(n, b, "-"); ws = a[1] - a[2]; ns = b[1] - b[2]
    printf "entry=%s wasm_cpu_mpts=%.1f native_cpu_mpts=%.1f ratio=%.2f\n", e, p / ws / 1e6, p / ns / 1e6, ns / ws
  }'
done
