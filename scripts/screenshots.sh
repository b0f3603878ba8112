#!/usr/bin/env bash
# Pictures of the level loop as a player sees it: plays a few levels headless to learn when
# each step happens, then replays the same seed in a window (under xvfb-run when there is
# no display) and writes a PNG at each chosen moment into OUT (default: shots/). TIMES
# ("T1,T2,...", simulated seconds) picks the moments instead; one past the run's end fails.
#   bash scripts/screenshots.sh [OUT] [SEED] [TIMES]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-shots}"
seed="${2:-4}"
asked="${3:-}"
levels=6
bash scripts/build-game.sh velmora_app
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
./build/bin/velmora --headless --autoplay --levels "$levels" --seed "$seed" --save-dir "$work/headless" \
    --report "$work/report.json" 2>/dev/null
# Moments from the report's timeline: the first level's opening fade half-way, its menu,
# the countdown's "2", the race, the stage panel, the full leaderboard, and the first
# interstitial once its close button is up.
times="$(python3 - "$work/report.json" "$asked" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
if sys.argv[2]:
    try:
        asked = sorted(float(t) for t in sys.argv[2].split(","))
    except ValueError:
        sys.exit(f"screenshots.sh: TIMES must be seconds like 2.5,10 (got {sys.argv[2]!r})")
    end = r["simulated_seconds"]
    late = [t for t in asked if t > end]
    if late:
        sys.exit(f"screenshots.sh: no picture at {late[0]:g} s: the run ends at {end:.2f} s")
    print(",".join(f"{t:.2f}" for t in asked))
    sys.exit(0)
first = {s["step"]: s["t"] for s in r["levels"][0]["timeline"]}
picks = [first["uncovered"] / 2, first["start"] - 0.3, first["start"] + 1.2,
         (first["countdown_done"] + first["player_scored"]) / 2, first["player_scored"] + 1.6,
         first["stage_panel_closed"] + 3.0]
for level in r["levels"]:
    steps = {s["step"]: s["t"] for s in level["timeline"]}
    if "interstitial_shown" in steps:
        picks.append(steps["interstitial_shown"] + 5.02)
        break
print(",".join(f"{t:.2f}" for t in sorted(picks)))
PY
)"
echo "screenshots at $times"
run=(./build/bin/velmora --autoplay --levels "$levels" --seed "$seed" --save-dir "$work/window"
     --screenshot "$out/loop.png" --screenshot-at "$times")
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a "${run[@]}"); fi
# The game fails, naming the time, when a picture falls after its run's end.
"${run[@]}" > "$work/window.log" 2>&1 || { grep -i -e screenshot -e error "$work/window.log" >&2; exit 1; }
grep -i screenshot "$work/window.log" || true
