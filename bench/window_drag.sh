#!/usr/bin/env bash
# The window's frames while a drag edits the maps, under a private Xvfb: the
# gasket is drawn, map 1 is dragged round in circles for a while (each move
# clears the plane and starts the drawing again), and the program's --stats
# give the time from one frame to the next meanwhile, median and worst.
#   bench/window_drag.sh [path/to/ifsdraw] [seconds]
set -euo pipefail

program=${1:-build/release/ifsdraw}
seconds=${2:-10}
[ -x "$program" ] || { echo "no program at $program (make release builds it)" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "window drag: no Xvfb or xdotool" >&2; exit 0; }

source "$(dirname "$0")/window_under_xvfb.sh"
open_window "$program" --stats --no-help-layer
# The gasket (entry 16) from (0, 0), drawn for a moment.
xdotool key 1 Down Down Down Down Down Return
xdotool type 0,0
xdotool key Return
sleep 2

# Map 1's square runs from window pixel (790, 450) to (890, 350) at the
# default zoom of two: held inside it, the pointer circles 20 pixels round,
# a move every 5 ms, as fast as a hand.
moves=()
for step in $(seq 0 71); do
  read -r x y < <(awk -v s="$step" 'BEGIN { a = s * 3.14159265 / 36; printf "%d %d\n", 830 + 20 * cos(a), 410 + 20 * sin(a) }')
  moves+=(mousemove --window "$window" "$x" "$y" sleep 0.005)
done
xdotool mousemove --window "$window" 850 410 mousedown 1
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do xdotool "${moves[@]}"; done
xdotool mouseup 1
sleep 0.5
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
app=
echo "window, dragging map 1 of the gasket for $seconds s:"
grep -E "dragging|frames per second" "$work/stats" | sed 's/^/  /'
