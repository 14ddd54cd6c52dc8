# Sourced by the window benches: a private Xvfb, removed on exit with the
# program and the scratch folder $work, and open_window, which starts the
# program there and sets $app and $window.
work=$(mktemp -d)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 2>"$work/xvfb.log" &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

# open_window PROGRAM ARGS...: the program's stdout goes to $work/stats,
# its stderr to $work/log; returns once its window has the focus.
open_window() {
  "$@" >"$work/stats" 2>"$work/log" &
  app=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^ifsdraw$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "no window" >&2; cat "$work/log" >&2; exit 1; }
  xdotool windowfocus "$window"
  sleep 1
}
