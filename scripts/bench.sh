#!/usr/bin/env bash
# Runs the performance benchmarks and prints one table of the targets, each with its
# measurement and whether it is met; --json FILE also writes the table as JSON.
# Medians of repeated runs; the windowed numbers want an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."
JSON=""
while [ $# -gt 0 ]; do
  case "$1" in
    --json) JSON="${2:?--json needs a file}"; shift 2 ;;
    -h|--help) echo "usage: scripts/bench.sh [--json FILE]"; exit 0 ;;
    *) echo "bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
bash scripts/build-game.sh velmora_app velmora_bench
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
BENCH=build/bin/velmora_bench
GAME=build/bin/velmora

echo "headless races (steady frames, floor ratio, start-up) ..." >&2
"$BENCH" --benchmark_filter='RaceSteadyFrames|RaceFloorRatio|RaceScale|HeadlessFirstFrame' \
  --benchmark_format=json > "$OUT/headless.json" 2> /dev/null

echo "process start to exit of a one-frame run ..." >&2
python3 - "$GAME" > "$OUT/process.json" <<'PY'
import json, shutil, statistics, subprocess, sys, tempfile, time
game = sys.argv[1]
runs = []
for _ in range(21):
    d = tempfile.mkdtemp(prefix="velmora_start_")
    t = time.perf_counter()
    subprocess.run([game, "--headless", "--race", "--level", "1", "--max-seconds", "0.01",
                    "--save-dir", d], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    runs.append((time.perf_counter() - t) * 1000)
    shutil.rmtree(d, ignore_errors=True)
print(json.dumps({"median_ms": statistics.median(runs), "min_ms": min(runs)}))
PY

echo "windowed (llvmpipe under Xvfb when there is no display) ..." >&2
WRAP=()
if [ -z "${DISPLAY:-}" ]; then WRAP=(xvfb-run -a -s "-screen 0 1080x1920x24"); fi
"${WRAP[@]}" "$BENCH" --benchmark_filter='WindowedLevelRace540x960' --benchmark_format=json \
  > "$OUT/windowed.json" 2> /dev/null || echo '{"benchmarks": []}' > "$OUT/windowed.json"
# The same on two cores (software GL told so too), where a 60 fps frame is hardest.
PIN=()
if command -v taskset > /dev/null && [ "$(nproc)" -ge 2 ]; then PIN=(taskset -c 0,1); fi
LP_NUM_THREADS=2 "${WRAP[@]}" "${PIN[@]}" "$BENCH" --benchmark_filter='WindowedLevelRace540x960' \
  --benchmark_format=json > "$OUT/windowed2.json" 2> /dev/null \
  || echo '{"benchmarks": []}' > "$OUT/windowed2.json"
python3 - "$GAME" "${WRAP[@]}" > "$OUT/shots.json" <<'PY'
import json, shutil, statistics, subprocess, sys, tempfile, time
game, wrap = sys.argv[1], sys.argv[2:]
def shot(at, n):
    runs = []
    for _ in range(n):
        d = tempfile.mkdtemp(prefix="velmora_shot_")
        # Timed inside the display wrapper, so Xvfb's own start-up is left out.
        cmd = wrap + ["python3", "-c",
            "import subprocess,sys,time;t=time.perf_counter();"
            "subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);"
            "print(time.perf_counter()-t)",
            game, "--level", "1", "--race", "--autoplay", "--save-dir", d,
            "--screenshot", d + "/shot.png", "--screenshot-at", str(at)]
        out = subprocess.run(cmd, capture_output=True, text=True).stdout.strip().splitlines()
        runs.append(float(out[-1]) if out else float("nan"))
        shutil.rmtree(d, ignore_errors=True)
    return statistics.median(runs)
print(json.dumps({"shot0_s": shot(0, 5), "shot30_s": shot(30, 3)}))
PY

# The browser build's rows, measured in headless Chromium (skipped with VELMORA_BENCH_NO_WEB=1).
if [ "${VELMORA_BENCH_NO_WEB:-0}" != 1 ]; then
  echo "web build in headless Chromium (transfer, first frame, frame against one quad) ..." >&2
  bash scripts/bench-web.sh --json "$OUT/web.json" > /dev/null
fi

python3 - "$OUT" "$JSON" <<'PY'
import json, os, re, statistics, sys
out, json_path = sys.argv[1], sys.argv[2]
def load(name):
    with open(os.path.join(out, name)) as f:
        return json.load(f).get("benchmarks", [])
headless, windowed, windowed2 = load("headless.json"), load("windowed.json"), load("windowed2.json")
process = json.load(open(os.path.join(out, "process.json")))
shots = json.load(open(os.path.join(out, "shots.json")))
def by(prefix):
    rows = {}
    for b in headless + windowed:
        m = re.match(prefix + r"/(\d+)", b["name"])
        if m:
            rows[int(m.group(1))] = b
    return rows
steady, floor, first = by("RaceSteadyFrames"), by("RaceFloorRatio"), by("BM_HeadlessFirstFrame")
win = by("BM_WindowedLevelRace540x960")
rows = []
def row(what, value, unit, target, ok):
    rows.append({"measure": what, "value": value, "unit": unit, "target": target,
                 "met": None if ok is None else bool(ok)})
for level in sorted(steady):
    s = steady[level]
    row(f"level {level} headless speed-up", s["times_real_time"], "x real time", ">= 600",
        s["times_real_time"] >= 600)
for level in sorted(floor):
    f = floor[level]
    row(f"level {level} frame cost / raw-Bullet floor", f["ratio_to_floor"], "ratio", "<= 1.25",
        f["ratio_to_floor"] <= 1.25)
    # Context, not targets: what the world costs with no game around it.
    if "floor_times_real_time" in f:
        row(f"  level {level} the floor itself (Bullet steps + its rays)", f["floor_times_real_time"],
            "x real time", "context", None)
    if "floor_steps_only_us_per_frame" in f:
        row(f"  level {level} Bullet's steps alone, per frame", f["floor_steps_only_us_per_frame"],
            "us", "context", None)
for level in sorted(steady):
    s = steady[level]
    row(f"level {level} allocations per steady frame", s["allocs_per_frame"],
        f"allocs ({s['bytes_per_frame']:.0f} B)", "0", s["allocs_per_frame"] == 0)
for level in sorted(first):
    ms = first[level]["real_time"]
    row(f"level {level} headless first frame in the program", ms, "ms", "<= 10", ms <= 10)
scale = [b for b in headless if b["name"].startswith("RaceScale")]
if scale:
    s = scale[0]
    row("level 4 course four times longer: frame cost ratio (4-28 s of racing)",
        s["course_x4_cost_ratio"], "ratio", "< 1.10", s["course_x4_cost_ratio"] < 1.10)
    if "course_x4_whole_race_cost_ratio" in s:
        row("  the same over whole races (countdown and results weigh less in the longer)",
            s["course_x4_whole_race_cost_ratio"], "ratio", "context", None)
    row("level 4 with a field of 16: headless speed-up", s["field_16_times_real_time"],
        "x real time", ">= 300", s["field_16_times_real_time"] >= 300)
row("process start to exit, one-frame run", process["median_ms"], "ms", "< 25",
    process["median_ms"] < 25)
for level in sorted(win):
    w = win[level]
    row(f"level {level} windowed 540x960 frame ({w.get('label', '?')}, {int(w['samples'])}x MSAA)",
        w["ms_per_frame"], "ms", "<= 16.7", w["ms_per_frame"] <= 16.7)
    row(f"level {level} windowed first frame (app start to drawn)", w["first_frame_ms"], "ms",
        "<= 400", w["first_frame_ms"] <= 400)
for b in windowed2:
    m = re.match(r"BM_WindowedLevelRace540x960/(\d+)", b["name"])
    if not m or "ms_per_frame" not in b:
        continue
    level = int(m.group(1))
    row(f"level {level} windowed frame on 2 cores ({b.get('label', '?')})", b["ms_per_frame"], "ms",
        "<= 16.7", b["ms_per_frame"] <= 16.7)
    # Game and quad drawn in turns in one run, so both see the same load: quote this one.
    row(f"  level {level} on 2 cores / one textured quad ({b['quad_ms_per_frame']:.1f} ms)",
        b["ratio_to_quad"], "ratio", "<= 6", b["ratio_to_quad"] <= 6)
row("windowed run to its first picture (--screenshot-at 0, process)", shots["shot0_s"] * 1000,
    "ms", "<= 400", shots["shot0_s"] * 1000 <= 400)
row("screenshot at 30 s (process)", shots["shot30_s"], "s", "about 1", shots["shot30_s"] <= 1.5)
speeds = [steady[l]["times_real_time"] for l in steady]
if speeds:
    row("median headless speed-up over levels", statistics.median(speeds), "x real time",
        ">= 600 (aim 1000)", min(speeds) >= 600)
web_file = os.path.join(out, "web.json")
if os.path.exists(web_file):
    rows.extend(json.load(open(web_file))["rows"])
width = max(len(r["measure"]) for r in rows)
print(f"{'measure':<{width}}  {'value':>10}  {'unit':<22} {'target':<18} met")
for r in rows:
    print(f"{r['measure']:<{width}}  {r['value']:>10.2f}  {r['unit']:<22} {r['target']:<18} "
          f"{'-' if r['met'] is None else 'yes' if r['met'] else 'NO'}")
print(f"load average while measuring: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
if json_path:
    with open(json_path, "w") as f:
        json.dump({"rows": rows, "load_average": os.getloadavg()[0]}, f, indent=2)
PY

# The race mix's loudness and true peak (one row).
scripts/bench-loudness.sh
