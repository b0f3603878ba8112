#!/usr/bin/env bash
# Races every level headless with seeds 1..N (default 10) in the desktop build and in the Node
# build and compares their reports (wall time left out); prints identical / differing per
# level and exits 1 when any pair differs. Needs build/bin/velmora and
# build-web/velmora-node.js (scripts/build.sh, scripts/build-web.sh).
#   scripts/compare-builds.sh [--seeds N] [--keep DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=10
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="${2:?--seeds needs a number}"; shift 2 ;;
    --keep) keep="${2:?--keep needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "compare-builds.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$seeds" in ''|*[!0-9]*|0) echo "compare-builds.sh: --seeds: expected a whole number >= 1, got \"$seeds\"" >&2; exit 2 ;; esac
native=build/bin/velmora
node_game=build-web/velmora-node.js
for f in "$native" "$node_game"; do
  [ -f "$f" ] || { echo "compare-builds.sh: $f is missing; build it first (scripts/build.sh, scripts/build-web.sh)" >&2; exit 2; }
done
levels=$(find assets/levels -maxdepth 1 -regex '.*/level[0-9]+\.json' | wc -l)
out=${keep:-$(mktemp -d)}
mkdir -p "$out"
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT

one() {
  local level=$1 seed=$2 out=$3 native=$4 node_game=$5 tag="l$1-s$2"
  local args=(--headless --autoplay --level "$level" --levels 1 --seed "$seed" --report -)
  "$native" "${args[@]}" --save-dir "$out/save-native-$tag" 2>/dev/null |
    grep -v '"wall_seconds"' > "$out/native-$tag.json" || true
  node "$node_game" "${args[@]}" --save-dir "$out/save-node-$tag" 2>/dev/null |
    grep -v '"wall_seconds"' > "$out/node-$tag.json" || true
  rm -rf "$out/save-native-$tag" "$out/save-node-$tag"
  if [ -s "$out/native-$tag.json" ] && cmp -s "$out/native-$tag.json" "$out/node-$tag.json"; then
    echo "$level $seed identical"
  else
    echo "$level $seed differing"
  fi
}
export -f one
for l in $(seq 1 "$levels"); do for s in $(seq 1 "$seeds"); do echo "$l $s"; done; done |
  xargs -P "$(nproc)" -n 2 bash -c 'one "$3" "$4" "$0" "$1" "$2"' "$out" "$native" "$node_game" \
  > "$out/results.txt"
awk -v levels="$levels" '{ n[$1 " " $3]++ } END {
  for (l = 1; l <= levels; l++) printf "level %2d: identical %3d  differing %3d\n", l, n[l " identical"], n[l " differing"]
}' "$out/results.txt"
[ -n "$keep" ] && echo "reports kept in $out"
! grep -q differing "$out/results.txt"
