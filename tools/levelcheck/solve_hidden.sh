#!/usr/bin/env bash
# solve_hidden.sh LEVELCHECK ASSETS WORK BUDGET N...: the solver finds a win on levels N... of a copy
# of ASSETS (in WORK) from which their LevelSolution has been taken out, so it cannot lean on it.
set -euo pipefail
levelcheck="$1" assets="$2" work="$3" budget="$4"
shift 4
rm -rf "$work"
mkdir -p "$work"
cp -r "$assets" "$work/assets"
args=()
for n in "$@"; do
  python3 - "$work/assets/StageLevel/Level_$n.json" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
before = len(level["components"])
level["components"] = [c for c in level["components"] if c.get("type") != "LevelSolution"]
assert len(level["components"]) == before - 1, path + ": no LevelSolution to hide"
json.dump(level, open(path, "w"), indent=1)
PY
  args+=(--level "$n")
done
exec "$levelcheck" --assets "$work/assets" --jobs 4 --no-golden --solve --budget "$budget" "${args[@]}"
