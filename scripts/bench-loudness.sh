#!/usr/bin/env bash
# Records the mixed sound of one race (the built-in player, headless: the game's own mix
# through OpenAL's loopback device, the mix a sound card gets) and prints one row: its
# integrated loudness (BS.1770, LUFS) and true peak against the targets.
#   scripts/bench-loudness.sh [--level N] [--seed S] [--keep FILE.wav] [--json FILE]
# --window plays the race in a real-time window instead (DISPLAY needed).
set -euo pipefail
cd "$(dirname "$0")/.."
LEVEL=1; SEED=1; KEEP=""; JSON=""; MODE=(--headless)
while [ $# -gt 0 ]; do
  case "$1" in
    --level) LEVEL="${2:?--level needs a number}"; shift 2 ;;
    --seed) SEED="${2:?--seed needs a number}"; shift 2 ;;
    --keep) KEEP="${2:?--keep needs a file}"; shift 2 ;;
    --json) JSON="${2:?--json needs a file}"; shift 2 ;;
    --window) MODE=(--window 540x960); shift ;;
    -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench-loudness.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
bash scripts/build-game.sh velmora_app velmora_loudness
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
WAV="${KEEP:-$OUT/race.wav}"
# No sound card is used: the loopback device mixes on its own.
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy build/bin/velmora "${MODE[@]}" --race --autoplay \
  --level "$LEVEL" --levels 1 --seed "$SEED" --save-dir "$OUT/save" --record-audio "$WAV" \
  > "$OUT/run.log" 2>&1 || { cat "$OUT/run.log" >&2; exit 1; }
build/bin/velmora-loudness "$WAV" --json > "$OUT/loudness.json"
python3 - "$OUT/loudness.json" "$LEVEL" "$SEED" "${MODE[0]#--}" "$JSON" <<'PY'
import json, sys
m = json.load(open(sys.argv[1]))
level, seed, mode, json_path = sys.argv[2:6]
lufs, peak = m["integrated_lufs"], m["true_peak_dbtp"]
met = lufs is not None and -17.0 <= lufs <= -15.0 and peak is not None and peak < -1.0
fmt = lambda v: "-inf" if v is None else f"{v:.2f}"
print(f"race mix, level {level} seed {seed} ({mode}, {m['seconds']:.0f} s): "
      f"{fmt(lufs)} LUFS (target -16 +-1), true peak {fmt(peak)} dBTP (target < -1), "
      f"sample peak {fmt(m['sample_peak_dbfs'])} dBFS  met {'yes' if met else 'NO'}")
if json_path:
    json.dump({**m, "level": int(level), "seed": int(seed), "mode": mode, "met": met},
              open(json_path, "w"), indent=2)
PY
