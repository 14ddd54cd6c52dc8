#!/bin/sh
# The program's drawing speed in two builds of the bench, measured side by
# side: the builds take turns, one repetition each, so that a busy machine
# slows both alike. Prints, for each entry, the median figure of each build
# and the second's over the first's.
# usage: bench/compilers.sh NAME=BENCH NAME=BENCH [ROUNDS] [POINTS]
# e.g.   bench/compilers.sh gcc=build/release/bench/ifsdraw-bench clang=build/clang/bench/ifsdraw-bench
set -eu
first=${1%%=*} firstBench=${1#*=} second=${2%%=*} secondBench=${2#*=}
rounds=${3:-5} points=${4:-30000000}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$rounds" ]; do
  "$firstBench" --reps 1 --points "$points" | sed 's/^/1 /' >>"$out"
  "$secondBench" --reps 1 --points "$points" | sed 's/^/2 /' >>"$out"
  i=$((i + 1))
done
awk -v first="$first" -v second="$second" '
  function median(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++)
      for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  # The drawing lines only: the bench also prints poster lines per entry.
  $2 ~ /^entry=/ && $3 ~ /^program_mpts=/ {
    entry = substr($2, 7); split($3, p, "=")
    if (!(entry in seen)) { seen[entry] = 1; order[++count] = entry }
    figures[$1, entry] = figures[$1, entry] " " p[2]
  }
  END {
    for (k = 1; k <= count; k++) {
      e = order[k]; a = median(figures[1, e]); b = median(figures[2, e])
      printf "entry=%s %s_mpts=%.1f %s_mpts=%.1f %s_over_%s=%.2f\n", e, first, a, second, b, second, first, b / a
    }
  }' "$out"
