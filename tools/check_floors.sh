#!/usr/bin/env bash
# Checks that no include in src/ runs back up a floor. From the bottom:
# console, picture, the states, poster, the back ends, and the mains in app
# on top. The states' four folders are built as one library and are one
# floor; inside it program lies below drawing, and drawing below catalogue
# and entry. A folder may include from its own folder and from the floors
# (or, among the states, the folders) below it; back ends do not include
# one another (they share only what lies in src/backends itself).
set -euo pipefail
cd "$(dirname "$0")/../src"

# A folder's place: tens for its floor, units for its place among the states.
rank() {
  case "$1" in
    console) echo 10 ;; picture) echo 20 ;;
    program) echo 30 ;; drawing) echo 31 ;; catalogue | entry) echo 32 ;;
    poster) echo 40 ;; backends) echo 50 ;; app) echo 60 ;; *) echo -1 ;;
  esac
}

faults=0
while IFS=: read -r file _ include; do
  from=${file%%/*}
  target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
  to=${target%%/*}
  [ "$to" = "$target" ] && continue  # a generated header or one beside the file
  from_rank=$(rank "$from") to_rank=$(rank "$to")
  [ "$to_rank" -lt 0 ] && continue  # outside src (generated files)
  if [ "$from" = backends ] && [ "$to" = backends ]; then
    from_room=$(cut -d/ -f2 <<<"$file") to_room=$(cut -d/ -f2 <<<"$target")
    if [ -d "backends/$from_room" ] && [ -d "backends/$to_room" ] && [ "$from_room" != "$to_room" ]; then
      echo "$file includes another back end: $target"; faults=$((faults + 1))
    fi
    continue
  fi
  if [ "$from" != "$to" ] && [ "$to_rank" -ge "$from_rank" ]; then
    echo "$file includes $target, which is not below it"; faults=$((faults + 1))
  fi
done < <(grep -rn '#include "' --include='*.h' --include='*.cpp' .  | sed 's#^\./##')

if [ "$faults" -gt 0 ]; then
  echo "$faults includes run up or across a floor"
  exit 1
fi
echo "every include runs down a floor"
