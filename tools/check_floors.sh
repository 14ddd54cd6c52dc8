#!/usr/bin/env bash
# Checks that no include in src/ runs back up a floor. From the bottom:
# console, picture, program, drawing, then catalogue and entry, the back ends,
# and the mains in app on top. A folder may include from its own floor's
# folder and from the floors below; back ends do not include one another
# (they share only what lies in src/backends itself).
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
  case "$1" in
    console) echo 0 ;; picture) echo 1 ;; program) echo 2 ;; drawing) echo 3 ;;
    catalogue | entry) echo 4 ;; backends) echo 5 ;; app) echo 6 ;; *) echo -1 ;;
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
