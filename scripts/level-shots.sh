#!/usr/bin/env bash
# One picture of each level's race 10 s in (540x960), as the built-in player races it, to
# tell the levels' looks apart: OUT/levelN.png (default OUT: shots/levels/).
#   bash scripts/level-shots.sh [OUT] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots/levels}"
seed="${2:-1}"
bash scripts/build-game.sh velmora_app
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run=()
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a)
levels="$(python3 -c 'import json; print(len(json.load(open("assets/levels/levels.json"))["levels"]))')"
for n in $(seq 1 "$levels"); do
    "${run[@]}" ./build/bin/velmora --level "$n" --race --autoplay --seed "$seed" \
        --save-dir "$work/$n" --screenshot "$out/level$n.png" --screenshot-at 10 2>/dev/null
    echo "$out/level$n.png"
done
