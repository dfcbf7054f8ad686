#!/usr/bin/env bash
# Re-runs every asset generator listed in assets/GENERATORS.md, in its order, on a temporary copy of
# tools/assetgen, tools/sounds and assets/ (the generators write next to themselves), and fails
# unless the result is byte for byte the committed assets/: the files a row "writes" are removed
# from the copy first, so each must be made again from nothing; a row's "edits" are kept and
# rewritten; and a generator may touch no file outside its own row.
#   tools/assetgen/check_generators.sh [SOURCE_ROOT]
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
list="$src/assets/GENERATORS.md"
[ -f "$list" ] || { echo "no $list"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/skyhook-assetgen.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools"
cp -r "$src/tools/assetgen" "$src/tools/sounds" "$work/tools/"
cp -r "$src/assets" "$work/assets"
rm -rf "$work/tools/assetgen/__pycache__"
shopt -s nullglob
set -f  # patterns stay patterns; expanded only where matches() asks
status=0
fail() { echo "FAIL: $*"; status=1; }

# Rows of the table: | `generator` | `glob` ... | `glob` ... |
mapfile -t rows < <(grep -E '^\| `tools/' "$list")
[ ${#rows[@]} -gt 0 ] || { echo "no generator rows in $list"; exit 1; }
globs_of() { { grep -oE '`[^`]+`' <<<"$1" || true; } | tr -d '`'; }
declare -a gens writes edits
for row in "${rows[@]}"; do
  IFS='|' read -r _ g w e _ <<<"$row"
  gens+=("$(globs_of "$g")")
  writes+=("$(globs_of "$w" | paste -sd' ')")
  edits+=("$(globs_of "$e" | paste -sd' ')")
done

# matches DIR PATTERN: the files of DIR that PATTERN names, one a line.
matches() { set +f; local m=("$1/"$2); set -f; [ ${#m[@]} -eq 0 ] || printf '%s\n' "${m[@]}"; }

# Every listed pattern names committed files; the written ones are removed from the copy.
for i in "${!gens[@]}"; do
  [ -e "$src/${gens[$i]}" ] || fail "${gens[$i]} does not exist"
  for pat in ${writes[$i]} ${edits[$i]}; do
    [ -n "$(matches "$src/assets" "$pat")" ] || fail "${gens[$i]}: nothing in assets/ matches $pat"
  done
  for pat in ${writes[$i]}; do matches "$work/assets" "$pat" | xargs -r rm -f; done
done

# Run each generator; note what it touched.
for i in "${!gens[@]}"; do
  g="${gens[$i]}"
  touch "$work/stamp"
  start=$(date +%s%N)
  case "$g" in
    *.py) runner=(python3 "$work/$g") ;;
    *) runner=(bash "$work/$g") ;;
  esac
  if ! "${runner[@]}" >"$work/log" 2>&1; then
    fail "$g failed:"; tail -20 "$work/log"; continue
  fi
  echo "$g: $(( ($(date +%s%N) - start) / 1000000 )) ms"
  while IFS= read -r f; do
    rel="${f#"$work/assets/"}" ok=0
    for pat in ${writes[$i]} ${edits[$i]}; do
      # shellcheck disable=SC2053
      [[ "$rel" == $pat ]] && { ok=1; break; }
    done
    [ $ok -eq 1 ] || fail "$g wrote $rel, which its row in assets/GENERATORS.md does not list"
  done < <(find "$work/assets" -type f -newer "$work/stamp")
done
rm -f "$work/stamp" "$work/log"

# Speech synthesis is not bit-exact between machines with the same packages (a fresh Debian 12 made
# another VoiceDrawAPath.wav than the one committed), so a voice line must match in format and
# within 5 % in length; every other file must match byte for byte.
same_voice() {
  local a="$1" b="$2" fa fb la lb
  fa="$(soxi -r "$a") $(soxi -c "$a") $(soxi -b "$a")" || return 1
  fb="$(soxi -r "$b") $(soxi -c "$b") $(soxi -b "$b")" || return 1
  [ "$fa" = "$fb" ] || return 1
  la=$(soxi -s "$a") lb=$(soxi -s "$b")
  [ "$la" -gt 0 ] && [ $(( (la > lb ? la - lb : lb - la) * 20 )) -le "$la" ]
}
diff -rq "$src/assets" "$work/assets" >"$work/diff" 2>&1 || true
: >"$work/diff.strict"
while IFS= read -r line; do
  if [[ "$line" =~ ^Files\ (.+/assets/Sounds/Voice[^/]*\.wav)\ and\ (.+)\ differ$ ]] &&
     same_voice "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; then
    echo "note: ${BASH_REMATCH[1]#"$src/"} differs in its samples only (speech synthesis)"
  else
    echo "$line" >>"$work/diff.strict"
  fi
done <"$work/diff"
if [ -s "$work/diff.strict" ]; then
  fail "the generators' output differs from assets/:"; head -20 "$work/diff.strict"
fi
[ $status -eq 0 ] && echo "every generated asset is reproduced (byte for byte but the voice lines, see above)"
exit $status
